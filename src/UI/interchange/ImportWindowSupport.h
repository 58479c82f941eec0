#pragma once

// What the two import windows share: the open dialog of their file choice,
// the busy pointer of a run, their report lists and how a run's rows fill
// them, and the digit-only typing of their number boxes.

#include "UI/core/interchange/ImportRuns.h"
#include "UI/forms/Forms.h"
#include "UI/forms/ListView.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QFileDialog;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace ImportWindow {

// The windows' font: Tahoma 8.25.
QFont plainFont();

// A control of a window: named, in the windows' font, placed in twips.
template <class T>
T *make(QWidget *parent, const char *name, double left, double top, double width, double height)
{
    auto *c = new T(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setFont(plainFont());
    Forms::place(c, left, top, width, height);
    return c;
}

// A command button of the windows' size.
QPushButton *button(QWidget *parent, const char *name, const char *caption, double left, double top);
// The locked box of several lines that shows the chosen file: blue text on
// the pale yellow of a locked box, no border.
QPlainTextEdit *fileNameBox(QWidget *parent, double left, double top);
// A frame with its bold title holding a report list, the list placed inside.
QGroupBox *listFrame(QWidget *parent, const char *name, const QString &title, double top, double height,
                     QTreeWidget *list);

// Shows the open dialog, set up, and gives the chosen file name: an empty
// text when the dialog came back without one, nothing after Cancel. The
// program shows it modally; tests answer in its place.
using OpenDialogRunner = std::function<std::optional<QString>(QFileDialog &cdgImpor)>;
std::optional<QString> showOpenDialog(QFileDialog &dialog);

// Sets the dialog up as both windows show it: the title "Pilih File Yang
// Akan Di Impor", the filters of CSV and text files with the first chosen,
// no read-only box, no file name.
void prepareOpenDialog(QFileDialog &dialog);
inline const QString kDialogTitle = QStringLiteral("Pilih File Yang Akan Di Impor");
inline const QStringList kDialogFilters = {QStringLiteral("Ms. Excel CSV File (*.csv)"),
                                           QStringLiteral("Text File (*.txt)")};

// The hourglass over the whole program for the life of the object.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

// A report-view list, named, with its columns (listFrame gives it its place).
QTreeWidget *reportList(const char *name, const std::vector<Forms::ListColumn> &columns);

// The valid rows: the running number, then the fields.
void fillValid(QTreeWidget *list, const std::vector<QStringList> &rows);
// The refused rows: the running number, the line's number, the reason.
void fillRefused(QTreeWidget *list, const std::vector<Core::importRuns::RefusedLine> &rows);
// The refused list's columns.
const std::vector<Forms::ListColumn> &refusedColumns();

// The typing of a number box: digits and Backspace; Enter moves on; every
// other key is dropped.
void digitsOnly(int &keyAscii);

}  // namespace ImportWindow
