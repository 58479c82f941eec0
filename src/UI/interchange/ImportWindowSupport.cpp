#include "UI/interchange/ImportWindowSupport.h"

#include "UI/forms/Forms.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace ImportWindow {

QFont plainFont() { return Forms::font(QStringLiteral("Tahoma"), 8.25); }

QPushButton *button(QWidget *parent, const char *name, const char *caption, double left, double top)
{
    auto *b = make<QPushButton>(parent, name, left, top, 1095, 375);
    b->setText(QString::fromLatin1(caption));
    return b;
}

QPlainTextEdit *fileNameBox(QWidget *parent, double left, double top)
{
    auto *box = make<QPlainTextEdit>(parent, "txtFileName", left, top, 3870, 600);
    box->setReadOnly(true);
    box->setFrameShape(QFrame::NoFrame);
    Forms::setReadOnlyLook(box, true);
    Forms::setForeColor(box, QColor(0, 0, 255));
    return box;
}

QGroupBox *listFrame(QWidget *parent, const char *name, const QString &title, double top, double height,
                     QTreeWidget *list)
{
    auto *frame = make<QGroupBox>(parent, name, 45, top, 11040, height);
    frame->setTitle(title);
    frame->setFont(Forms::font(QStringLiteral("Tahoma"), 8.25, true));
    list->setParent(frame);
    Forms::place(list, 120, 240, 10800, height - 360);
    list->show();
    return frame;
}

std::optional<QString> showOpenDialog(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void prepareOpenDialog(QFileDialog &dialog)
{
    dialog.setWindowTitle(kDialogTitle);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name of a file that does not exist is taken: the runs report it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(kDialogFilters);
    dialog.selectNameFilter(kDialogFilters.first());
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.selectFile(QString());
}

BusyPointer::BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }

BusyPointer::~BusyPointer() { QApplication::restoreOverrideCursor(); }

QTreeWidget *reportList(const char *name, const std::vector<Forms::ListColumn> &columns)
{
    auto *list = new QTreeWidget();
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    Forms::setColumns(list, columns);
    return list;
}

void fillValid(QTreeWidget *list, const std::vector<QStringList> &rows)
{
    std::vector<Core::ListRow> made;
    made.reserve(rows.size());
    for (const QStringList &fields : rows)
        made.push_back({QStringList{QString::number(made.size() + 1)} + fields, QString()});
    Forms::fillList(list, made, false);
}

void fillRefused(QTreeWidget *list, const std::vector<Core::importRuns::RefusedLine> &rows)
{
    std::vector<Core::ListRow> made;
    made.reserve(rows.size());
    for (const Core::importRuns::RefusedLine &r : rows)
        made.push_back({{QString::number(made.size() + 1), QString::number(r.line), r.reason}, QString()});
    Forms::fillList(list, made, false);
}

const std::vector<Forms::ListColumn> &refusedColumns()
{
    static const std::vector<Forms::ListColumn> columns = {{"No.", 600}, {"Baris Ke", 900}, {"Deskripsi Error", 9000}};
    return columns;
}

void digitsOnly(int &keyAscii)
{
    if (keyAscii != 13 && keyAscii != 8 && (keyAscii < '0' || keyAscii > '9'))
        keyAscii = 0;
}

}  // namespace ImportWindow
