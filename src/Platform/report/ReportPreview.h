#pragma once

// The preview window of a composed report, from which the user prints (the
// print dialog also prints into a PDF file), and the hook by which tests
// and tools receive the documents instead of a window.

#include "Platform/report/ReportDocument.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPrintPreviewWidget;
class QPrinter;
class QLabel;

namespace Platform::report {

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(std::shared_ptr<const Document> document, QWidget *parent = nullptr);
    ~PreviewWindow() override;
    const Document &document() const { return *document_; }
    QPrintPreviewWidget *previewWidget() const { return preview_; }

    // The print command: the print dialog (see setPrintDialogRunner) on a
    // printer set up for the document's sheet, then printChosen(); true when
    // pages were sent.
    bool printDocument();

private:
    void paintRequested(QPrinter *printer);
    void showPageNumber();

    std::shared_ptr<const Document> document_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget *preview_;
    QLabel *pageLabel_;
};

// Shows a document: in a new preview window of its own (deleted when the
// user closes it; maximized when the document asks for it), or, while a
// hook is installed, hands it to the hook instead. Returns the window, or
// null when a hook took the document.
PreviewWindow *showDocument(std::shared_ptr<const Document> document);

// After the print dialog: prints the document on the printer as the user
// set it up, on the document's own sheet and orientation (the dialog may
// have turned the page or put its default paper in); a paper the sheet does
// not fit on is said so, and nothing is printed rather than a cut form.
// True when pages were sent.
bool printChosen(const Document &document, QPrinter &printer);

// The print dialog of the preview: true when the user chose to print. The
// default runs Qt's print dialog over the printer's page range.
using PrintDialogRunner = std::function<bool(QPrinter &printer, QWidget *parent)>;
bool runPrintDialog(QPrinter &printer, QWidget *parent);
// Installs the runner; returns the one it replaces (empty: runPrintDialog).
PrintDialogRunner setPrintDialogRunner(PrintDialogRunner runner);

using PreviewHook = std::function<void(std::shared_ptr<const Document>)>;
// Installs the hook; returns the one it replaces (empty: windows).
PreviewHook setPreviewHook(PreviewHook hook);

// Collects every document shown while it lives instead of opening windows.
class ScopedPreviewCapture {
public:
    ScopedPreviewCapture();
    ~ScopedPreviewCapture();
    ScopedPreviewCapture(const ScopedPreviewCapture &) = delete;
    ScopedPreviewCapture &operator=(const ScopedPreviewCapture &) = delete;
    const std::vector<std::shared_ptr<const Document>> &documents() const { return documents_; }

private:
    std::vector<std::shared_ptr<const Document>> documents_;
    PreviewHook previous_;
};

}  // namespace Platform::report
