#include "UI/interchange/frmImporFile.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/ClsLoadText.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "UI/lists/CounterpartySupport.h"
#include "UI/mdlLIRNQEL.h"
#include "UI/shell/clsLayoutManager.h"

#include <QFileDialog>
#include <QRegularExpressionValidator>

namespace runs = Core::importRuns;
using ImportWindow::button;
using ImportWindow::make;
using ImportWindow::plainFont;
using namespace mdlLIRNQEL;

namespace {

const QColor kBand(0, 0, 128);
const QColor kPanel(212, 208, 200);

// The valid list: the running number, then one column per field.
const std::vector<Forms::ListColumn> kValidColumns = {
    {"No.", 600},           {"Kode Lampiran", 1200},       {"Kode Transaksi", 1200}, {"Kode Status", 1100},
    {"Kode Dokumen", 1200}, {"NPWP Lawan Transaksi", 1800}, {"Nama Lawan Transaksi", 2400},
    {"Kode Cabang", 1100},  {"Digit Tahun", 1000},          {"No Seri", 1300},        {"Tanggal Faktur", 1300},
    {"Masa Pajak", 1000},   {"Tahun Pajak", 1000},          {"Pembetulan", 1000},     {"Tanggal Tagih", 1300},
    {"Tanggal Setor PPN", 1500}, {"Tanggal Setor PPn BM", 1700}, {"Jumlah DPP", 1400}, {"Jumlah PPN", 1400},
    {"Jumlah PPn BM", 1400},
};

QLabel *label(QWidget *parent, const QString &text, double left, double top, double width)
{
    auto *l = make<QLabel>(parent, "", left, top, width, 255);
    l->setText(text);
    return l;
}

// A number box: digits only, also when pasted.
QLineEdit *numberBox(QWidget *parent, const char *name, const char *text, double left, double top, double width)
{
    auto *b = make<QLineEdit>(parent, name, left, top, width, 315);
    b->setText(QString::fromLatin1(text));
    b->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), b));
    return b;
}

}  // namespace

frmImporFile::frmImporFile() : Form(QStringLiteral("frmImporFile"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::Sizable;
    design_.minButton = false;
    design_.maxButton = true;
    design_.maximized = true;
    design_.caption = QStringLiteral("IMPOR FILE");
    design_.width = 11220;
    design_.height = 9435;
    setDesignFont(plainFont());
}

frmImporFile::~frmImporFile() = default;

// ------------------------------------------------------------------ the controls

void frmImporFile::build(Forms::FormWindow *me)
{
    Label1 = make<QLabel>(me, "Label1", 0, 0, 11085, 510);
    Forms::setBackColor(Label1, kBand);
    Label2 = make<QLabel>(me, "Label2", 0, 120, 11085, 300);
    Label2->setText(QStringLiteral("IMPOR FILE FAKTUR KE DATABASE SPT"));
    Label2->setFont(Forms::font(QStringLiteral("Verdana"), 9, true));
    Label2->setAlignment(Qt::AlignCenter);
    Forms::setForeColor(Label2, Qt::white);

    fraExcel = make<QGroupBox>(me, "fraExcel", 0, 540, 11085, 1635);
    Label9 = make<QLabel>(fraExcel, "Label9", 0, 0, 11085, 1635);
    Forms::setBackColor(Label9, kPanel);
    buildInputs();
    buildLists(me);

    cmdClose = button(me, "cmdClose", "&Keluar", 8760, 8490);
    cmdHelp = button(me, "cmdHelp", "&Help", 9960, 8490);
    onClick(cmdClose, [this] { cmdClose_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
}

void frmImporFile::buildInputs()
{
    QWidget *f = fraExcel;
    label(f, QStringLiteral("Masa Pajak"), 120, 150, 1200);
    cboMsPjk = make<QComboBox>(f, "cboMsPjk", 1440, 120, 1800, 315);
    cboMsPjk->setEditable(false);
    label(f, QStringLiteral("Tahun Pajak"), 120, 510, 1200);
    dtThPjk = make<QDateEdit>(f, "dtThPjk", 1440, 480, 1035, 315);
    dtThPjk->setDisplayFormat(QStringLiteral(" yyyy"));
    dtThPjk->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    dtThPjk->setDate(QDate(2005, 3, 1));
    label(f, QStringLiteral("Pembetulan Ke"), 120, 870, 1200);
    txtPemb = numberBox(f, "txtPemb", "0", 1440, 840, 495);
    txtPemb->setMaxLength(2);
    txtPemb->setAlignment(Qt::AlignCenter);

    txtFileName = ImportWindow::fileNameBox(f, 3600, 120);
    cmdSearch = button(f, "cmdSearch", "C&ari", 7560, 120);

    label(f, QStringLiteral("Data Awal :"), 3600, 870, 900);
    txtAwal = numberBox(f, "txtAwal", "1", 4560, 840, 900);
    label(f, QStringLiteral("Data Akhir :"), 5580, 870, 900);
    txtAkhir = numberBox(f, "txtAkhir", "10000", 6540, 840, 900);
    cmdView = button(f, "cmdView", "&View Data", 8760, 840);
    cmdImpor = button(f, "cmdImpor", "&Impor", 9900, 840);
    cmdView->setEnabled(false);
    cmdImpor->setEnabled(false);

    QWidget::setTabOrder(cboMsPjk, dtThPjk);
    QWidget::setTabOrder(dtThPjk, txtPemb);
    QWidget::setTabOrder(txtPemb, cmdSearch);
    QWidget::setTabOrder(cmdSearch, txtAwal);
    QWidget::setTabOrder(txtAwal, txtAkhir);
    QWidget::setTabOrder(txtAkhir, cmdView);
    QWidget::setTabOrder(cmdView, cmdImpor);

    box(cboMsPjk, Forms::EnterMovesOn);
    box(dtThPjk, Forms::EnterMovesOn);
    for (QLineEdit *b : {txtPemb.data(), txtAwal.data(), txtAkhir.data()}) {
        box(b, Forms::RuledBox);
        onKeyPress(b, ImportWindow::digitsOnly);
    }
    onClick(cmdSearch, [this] { cmdSearch_Click(); });
    onClick(cmdView, [this] { cmdView_Click(); });
    onClick(cmdImpor, [this] { cmdImpor_Click(); });
}

void frmImporFile::buildLists(Forms::FormWindow *me)
{
    lvValid = ImportWindow::reportList("lvValid", kValidColumns);
    fraValid = ImportWindow::listFrame(me, "fraValid", QStringLiteral("DAFTAR DATA HASIL LOAD YANG VALID"), 2205, 3120,
                                       lvValid);
    Forms::setHeight(lvValid, 2400);  // the page controls below it

    using CounterpartyUi::PageButton;
    cmdFirstLast[0] = CounterpartyUi::pageButton(fraValid, PageButton::First, QStringLiteral("cmdFirstLast0"), 7300, 2700);
    cmdNextPrevPg[0] = CounterpartyUi::pageButton(fraValid, PageButton::Previous, QStringLiteral("cmdNextPrevPg0"), 7690, 2700);
    Label13 = make<QLabel>(fraValid, "Label13", 8080, 2715, 2190, 315);
    Label13->setFrameShape(QFrame::Box);
    lblPg = make<QLabel>(fraValid, "lblPg", 8110, 2745, 2130, 255);
    lblPg->setText(QStringLiteral("Halaman :      "));
    lblPg->setAlignment(Qt::AlignCenter);
    cmdNextPrevPg[1] = CounterpartyUi::pageButton(fraValid, PageButton::Next, QStringLiteral("cmdNextPrevPg1"), 10300, 2700);
    cmdFirstLast[1] = CounterpartyUi::pageButton(fraValid, PageButton::Last, QStringLiteral("cmdFirstLast1"), 10660, 2700);
    // The list is not paged: the page buttons do nothing.

    lvInvalid = ImportWindow::reportList("lvInvalid", ImportWindow::refusedColumns());
    Frame1 = ImportWindow::listFrame(me, "Frame1", QStringLiteral("DAFTAR DATA HASIL LOAD YANG SALAH (ERROR)"), 5400,
                                     3000, lvInvalid);
}

void frmImporFile::SetHelpContext()
{
    HelpContextID = kHelpContext;
    for (QWidget *w : std::initializer_list<QWidget *>{lvValid, lvInvalid, cboMsPjk, dtThPjk, txtPemb, cmdSearch,
                                                       txtAkhir, txtAwal, cmdView, cmdImpor, cmdClose, cmdHelp})
        Forms::setHelpContext(w, kHelpContext);
}

void frmImporFile::AturLayout()
{
    setWidth(11220);
    setHeight(9435);
    layout_->setForm(this);
    layout_->setMDIAdjustment(true);
    // The manager measures every control against the window. A control in a
    // frame that stretches as the window does follows the window's edges as
    // it would the frame's; the paging controls keep to the valid frame's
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
    add(Label9, true, true, true, false);
    add(lvValid, true, true, true, false);
    for (QWidget *w : std::initializer_list<QWidget *>{Label13, lblPg, cmdNextPrevPg[0], cmdFirstLast[0],
                                                       cmdNextPrevPg[1], cmdFirstLast[1]})
        add(w, false, true, true, false);
    add(lvInvalid, true, true, true, true);
}

void frmImporFile::IsiMasaPajak()
{
    for (int month = 1; month <= 12; ++month)
        cboMsPjk->addItem(Platform::Regional::monthName(month));
    cboMsPjk->setCurrentIndex(0);
}

// ------------------------------------------------------------------ loading

void frmImporFile::Form_Load()
{
    text_.reset();
    sHasilValidasi_.clear();
    try {
        SetHelpContext();
        layout_ = std::make_unique<clsLayoutManager>();
        AturLayout();
        CenterForm(*this);
        IsiMasaPajak();
    } catch (...) {
        // The loading steps end silently.
    }
}

void frmImporFile::Form_Unload(bool &)
{
    text_.reset();
    layout_.reset();
}

Core::importChecks::LineContext frmImporFile::chosen() const
{
    return {cboMsPjk->currentIndex() + 1, dtThPjk->date().year(), runs::lineNumber(txtPemb->text()), gOptKPS != 0};
}

// ------------------------------------------------------------------ the commands

void frmImporFile::cmdSearch_Click()
{
    QFileDialog cdgImpor(me());
    ImportWindow::prepareOpenDialog(cdgImpor);
    const std::optional<QString> chosenFile = runOpenDialog(cdgImpor);
    if (!chosenFile || chosenFile->isEmpty() || !isLoaded())
        return;  // the window stays as it was
    txtFileName->setPlainText(*chosenFile);
    text_ = std::make_unique<ClsLoadText>();
    text_->LoadFR(*chosenFile);
    txtAkhir->setText(QString::number(text_->Lines() - 1));
    cmdView->setEnabled(true);
    cmdImpor->setEnabled(true);
}

std::optional<runs::Range> frmImporFile::checkedRange()
{
    const runs::RangeCheck check = runs::checkRange(txtAwal->text(), txtAkhir->text());
    if (check.refusal) {
        Platform::MsgBox(check.refusal->text, check.refusal->style, check.refusal->title);
        if (isLoaded())
            SetFocus(txtAkhir);
        return std::nullopt;
    }
    lvInvalid->clear();
    return check.range;
}

void frmImporFile::show(const runs::RunResult &result)
{
    if (!isLoaded())
        return;
    if (result.cleared) {
        ImportWindow::fillValid(lvValid, result.valid);
        ImportWindow::fillRefused(lvInvalid, result.refused);
        sHasilValidasi_ = result.lastCheck;
    }
    if (result.lastLine)
        txtAkhir->setText(QString::number(*result.lastLine));
}

void frmImporFile::cmdView_Click()
{
    if (!text_)
        return;
    const std::optional<runs::Range> range = checkedRange();
    if (!range)
        return;
    const ImportWindow::BusyPointer busy;
    show(runs::viewInvoices(*text_, *range, chosen()));
}

void frmImporFile::cmdImpor_Click()
{
    if (!text_)
        return;
    const std::optional<runs::Range> range = checkedRange();
    if (!range)
        return;
    const Core::importChecks::LineContext c = chosen();
    if (c.correction && *c.correction > 0) {
        // Correction 0 needs no return; a later one must exist.
        const std::optional<bool> exists = runs::returnExists(gCon, *gLib, gNPWP, c.month, c.year, *c.correction);
        if (!exists)
            return;  // the library has shown why
        if (!*exists) {
            const Core::Refusal m = runs::missingReturn(cboMsPjk->currentText(), c.year, *c.correction);
            Platform::MsgBox(m.text, m.style, m.title);
            return;
        }
    }
    const ImportWindow::BusyPointer busy;
    show(runs::importInvoices(gCon, *gLib, gNPWP, *text_, *range, c));
}

void frmImporFile::cmdClose_Click() { Unload(); }

void frmImporFile::cmdHelp_Click() { ShowHelpContext(1, kHelpContext); }
