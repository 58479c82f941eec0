#pragma once

// Indonesian for the texts of Qt's own dialogs that the programs show: Qt
// ships no Indonesian translation, so a table of our own stands in for one.
// It covers the file dialog (its labels, buttons, tool tips, the columns of
// its list, its context menu and its questions), the print dialog (its main
// labels, the page range and copies, the page setup of its properties, its
// questions), the buttons OK, Cancel, Open, Save and Close, and the name of
// the forms' paper in the paper list. Every other text stays as Qt has it.

#include <QTranslator>

namespace Platform {

class DialogTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    // The Indonesian text of a source text of the context; the empty text
    // (Qt's own then) for any other.
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
};

// Installs the table on the application, once (the main programs do).
void installDialogTexts();

}  // namespace Platform
