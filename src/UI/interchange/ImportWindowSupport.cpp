#include "UI/interchange/ImportWindowSupport.h"

#include "CLibKOVAQEL/ClsLoadText.h"
#include "Platform/DialogFolders.h"
#include "Platform/Messages.h"
#include "UI/forms/Forms.h"
#include "UI/forms/clsLayoutManager.h"
#include "UI/mdlLIRNQEL.h"

#include <QApplication>
#include <QFileDialog>
#include <QSignalBlocker>

#include <cstddef>

namespace runs = Core::importRuns;

namespace ImportWindow {

namespace {

const QString kDialogTitle = QStringLiteral("Pilih File Yang Akan Di Impor");
const QStringList kDialogFilters = {QStringLiteral("Ms. Excel CSV File (*.csv)"), QStringLiteral("Text File (*.txt)")};

// The refused list: the running number, the line's number, the reason.
const std::vector<Forms::ListColumn> kRefusedColumns = {{"No.", 600}, {"Baris Ke", 900}, {"Deskripsi Error", 9000}};

// The hourglass over the whole program for the life of the object.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

// Sets the dialog up as both windows show it: the title, the filters of CSV
// and text files with the first chosen, no read-only box, no file name.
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

// A report-view list, named, with its columns (listFrame gives it its place).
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

// A frame with its bold title holding a report list, the list placed inside.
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

// Adds to the list the rows from `from` on that the run listed before its
// message `told`, each after its running number; gives the row after the
// last one added.
template <class Line, class Texts>
std::size_t listRows(QTreeWidget *list, const std::vector<Line> &rows, std::size_t from, std::size_t told,
                     const Texts &texts)
{
    QList<QTreeWidgetItem *> items;
    std::size_t next = from;
    for (; next < rows.size() && rows[next].toldBefore <= told; ++next)
        items.push_back(new QTreeWidgetItem(QStringList{QString::number(next + 1)} + texts(rows[next])));
    const QSignalBlocker quiet(list);
    list->addTopLevelItems(items);
    return next;
}

// The valid rows: the running number, then the fields.
QStringList validTexts(const runs::ValidLine &r) { return r.fields; }

// The refused rows: the running number, the line's number, the reason.
QStringList refusedTexts(const runs::RefusedLine &r) { return {QString::number(r.line), r.reason}; }

}  // namespace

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

std::optional<QString> showOpenDialog(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void digitsOnly(int &keyAscii)
{
    if (keyAscii != 13 && keyAscii != 8 && (keyAscii < '0' || keyAscii > '9'))
        keyAscii = 0;
}

// ------------------------------------------------------------------ the window

ImportForm::ImportForm(const QString &name, double width, double height, long helpContext)
    : Form(name), helpContext_(helpContext)
{
    design_.mdiChild = true;
    design_.border = Forms::Border::Sizable;
    design_.minButton = false;
    design_.maxButton = true;
    design_.maximized = true;
    design_.caption = QStringLiteral("IMPOR FILE");
    design_.width = width;
    design_.height = height;
    setDesignFont(plainFont());
}

ImportForm::~ImportForm() = default;

void ImportForm::buildTitle(Forms::FormWindow *me, const QString &title)
{
    Label1 = make<QLabel>(me, "Label1", 0, 0, 11085, 510);
    Label2 = make<QLabel>(me, "Label2", 0, 120, 11085, 300);
    Label2->setText(title);
    Label2->setFont(Forms::font(QStringLiteral("Verdana"), 9, true));
    Label2->setAlignment(Qt::AlignCenter);
}

QLabel *ImportForm::buildInputFrame(Forms::FormWindow *me, const char *panelName)
{
    fraExcel = make<QGroupBox>(me, "fraExcel", 0, 540, 11085, 1635);
    auto *panel = make<QLabel>(fraExcel, panelName, 0, 0, 11085, 1635);
    Forms::setBackColor(panel, QColor(212, 208, 200));
    return panel;
}

void ImportForm::buildValidList(Forms::FormWindow *me, const std::vector<Forms::ListColumn> &columns)
{
    lvValid = reportList("lvValid", columns);
    fraValid = listFrame(me, "fraValid", QStringLiteral("DAFTAR DATA HASIL LOAD YANG VALID"), 2205, 3120, lvValid);
}

void ImportForm::buildRefusedList(Forms::FormWindow *me, double height)
{
    lvInvalid = reportList("lvInvalid", kRefusedColumns);
    Frame1 = listFrame(me, "Frame1", QStringLiteral("DAFTAR DATA HASIL LOAD YANG SALAH (ERROR)"), 5400, height,
                       lvInvalid);
}

void ImportForm::buildCommands(Forms::FormWindow *me, double left, double top)
{
    cmdClose = button(me, "cmdClose", "&Keluar", left, top);
    cmdHelp = button(me, "cmdHelp", "&Help", left + 1200, top);
    onClick(cmdSearch, [this] { cmdSearch_Click(); });
    onClick(cmdView, [this] { cmdView_Click(); });
    onClick(cmdImpor, [this] { cmdImpor_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
}

void ImportForm::setRunsEnabled(bool enabled)
{
    cmdView->setEnabled(enabled);
    cmdImpor->setEnabled(enabled);
}

void ImportForm::setHelpContexts(std::initializer_list<QWidget *> own)
{
    HelpContextID = helpContext_;
    std::vector<QWidget *> controls{lvValid, lvInvalid, cmdSearch, cmdView, cmdImpor, cmdClose, cmdHelp};
    controls.insert(controls.end(), own);
    for (QWidget *w : controls)
        Forms::setHelpContext(w, helpContext_);
}

void ImportForm::registerLayout(double width, double height, QWidget *panel,
                                std::initializer_list<QWidget *> pageControls)
{
    setWidth(width);
    setHeight(height);
    layout_->setForm(this);
    layout_->setMDIAdjustment(true);
    // The manager measures every control against the window. A control in a
    // frame that stretches as the window does follows the window's edges as
    // it would the frame's; the page controls keep to the valid frame's
    // lower right corner, and that frame does not grow in height, so they
    // follow the right edge alone.
    const auto add = [this](QWidget *w, bool l, bool t, bool r, bool b) { layout_->Add(this, w, l, t, r, b); };
    add(fraExcel, true, true, true, false);
    add(Label1, true, true, true, false);
    add(Label2, true, true, true, false);
    add(fraValid, true, true, true, false);
    add(Frame1, true, true, true, true);
    add(cmdClose, false, false, true, true);
    add(cmdHelp, false, false, true, true);
    add(panel, true, true, true, false);
    add(lvValid, true, true, true, false);
    for (QWidget *w : pageControls)
        add(w, false, true, true, false);
    add(lvInvalid, true, true, true, true);
}

std::optional<QString> ImportForm::chooseFile()
{
    QFileDialog cdgImpor(me());
    prepareOpenDialog(cdgImpor);
    cdgImpor.setDirectory(mdlLIRNQEL::DialogFolder(fileName_));
    const std::optional<QString> chosen = runOpenDialog(cdgImpor);
    if (chosen)
        Platform::noteDialogChoice(*chosen);
    if (!isLoaded())
        return std::nullopt;
    return chosen;
}

bool ImportForm::loadFile(const QString &name)
{
    fileName_ = name;
    txtFileName->setPlainText(fileName_);
    text_ = std::make_shared<ClsLoadText>();
    const std::shared_ptr<ClsLoadText> reading = text_;
    reading->LoadFR(fileName_);
    if (!isLoaded())
        return false;
    setRunsEnabled(true);
    return true;
}

std::optional<runs::RunResult> ImportForm::run(const std::function<runs::RunResult()> &runner)
{
    const BusyPointer busy;
    const runs::RunResult result = runner();
    // Past its opening checks the run starts both lists afresh; each of its
    // messages is shown with the rows it had listed by then, so that the
    // closing counts stand beside every refused line.
    std::size_t valid = 0;
    std::size_t refused = 0;
    const auto listUpTo = [&](std::size_t told) {
        if (!result.cleared || !isLoaded())
            return;
        valid = listRows(lvValid, result.valid, valid, told, validTexts);
        refused = listRows(lvInvalid, result.refused, refused, told, refusedTexts);
    };
    if (result.cleared) {
        for (QTreeWidget *list : {lvValid.data(), lvInvalid.data()}) {
            const QSignalBlocker quiet(list);
            list->clear();
        }
    }
    for (std::size_t told = 0; told < result.told.size(); ++told) {
        listUpTo(told);
        result.told[told].show();
        if (isLoaded())
            shown(result, told);
    }
    if (!isLoaded())
        return std::nullopt;
    listUpTo(result.told.size());
    return result;
}

// Opens only for a taxpayer on file: what it stores belongs to one.
bool ImportForm::mayOpen() { return mdlLIRNQEL::TaxpayerOnFile(); }

void ImportForm::Form_Load()
{
    fileName_.clear();
    text_.reset();
    try {
        SetHelpContext();
        layout_ = std::make_unique<clsLayoutManager>();
        AturLayout();
        mdlLIRNQEL::CenterForm(*this);
        lastLoadStep();
    } catch (...) {
        // The loading steps end silently.
    }
}

void ImportForm::Form_Unload(bool &)
{
    text_.reset();
    layout_.reset();
}

void ImportForm::cmdClose_Click() { Unload(); }

void ImportForm::cmdHelp_Click() { mdlLIRNQEL::ShowHelpContext(1, helpContext_); }

}  // namespace ImportWindow
