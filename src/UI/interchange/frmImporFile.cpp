#include "UI/interchange/frmImporFile.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/ClsLoadText.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "UI/forms/CounterpartySupport.h"
#include "UI/forms/DialogDesign.h"
#include "UI/mdlLIRNQEL.h"

#include <QRegularExpressionValidator>

namespace runs = Core::importRuns;
using ImportWindow::button;
using ImportWindow::make;
using namespace mdlLIRNQEL;

namespace {

const QColor kBand(0, 0, 128);

// The valid list: the running number, then one column per field, each wide
// enough for its title.
const std::vector<Forms::ListColumn> kValidColumns = {
    {"No.", 600},           {"Kode Lampiran", 1320},       {"Kode Transaksi", 1320}, {"Kode Status", 1200},
    {"Kode Dokumen", 1320}, {"NPWP Lawan Transaksi", 1980}, {"Nama Lawan Transaksi", 2400},
    {"Kode Cabang", 1200},  {"Digit Tahun", 1080},          {"No Seri", 1300},        {"Tanggal Faktur", 1300},
    {"Masa Pajak", 1080},   {"Tahun Pajak", 1080},          {"Pembetulan", 1080},     {"Tanggal Tagih", 1300},
    {"Tanggal Setor PPN", 1620}, {"Tanggal Setor PPn BM", 1920}, {"Jumlah DPP", 1400}, {"Jumlah PPN", 1400},
    {"Jumlah PPn BM", 1440},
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

frmImporFile::frmImporFile() : ImportForm(QStringLiteral("frmImporFile"), 11220, 9435, kHelpContext) {}

frmImporFile::~frmImporFile() = default;

// ------------------------------------------------------------------ the controls

void frmImporFile::build(Forms::FormWindow *me)
{
    buildTitle(me, QStringLiteral("IMPOR FILE FAKTUR KE DATABASE SPT"));
    Forms::setBackColor(Label1, kBand);
    Forms::setForeColor(Label2, Qt::white);
    Label9 = buildInputFrame(me, "Label9");
    buildInputs();
    buildValidList(me, kValidColumns);
    buildPaging();
    buildRefusedList(me, 3000);
    buildCommands(me, 8760, 8490);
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
    setRunsEnabled(false);

    Forms::dialog::tabOrder({cboMsPjk, dtThPjk, txtPemb, cmdSearch, txtAwal, txtAkhir, cmdView, cmdImpor});

    box(cboMsPjk, Forms::EnterMovesOn);
    box(dtThPjk, Forms::EnterMovesOn);
    for (QLineEdit *b : {txtPemb.data(), txtAwal.data(), txtAkhir.data()}) {
        box(b, Forms::RuledBox);
        onKeyPress(b, ImportWindow::digitsOnly);
    }
}

void frmImporFile::buildPaging()
{
    Forms::setHeight(lvValid, 2400);  // the page controls below it
    using CounterpartyUi::PageButton;
    const auto page = [this](PageButton which, const char *name, double left) {
        return CounterpartyUi::pageButton(fraValid, which, QString::fromLatin1(name), left, 2700);
    };
    cmdFirstLast[0] = page(PageButton::First, "cmdFirstLast0", 7300);
    cmdNextPrevPg[0] = page(PageButton::Previous, "cmdNextPrevPg0", 7690);
    Label13 = make<QLabel>(fraValid, "Label13", 8080, 2715, 2190, 315);
    Label13->setFrameShape(QFrame::Box);
    lblPg = make<QLabel>(fraValid, "lblPg", 8110, 2745, 2130, 255);
    lblPg->setText(QStringLiteral("Halaman :      "));
    lblPg->setAlignment(Qt::AlignCenter);
    cmdNextPrevPg[1] = page(PageButton::Next, "cmdNextPrevPg1", 10300);
    cmdFirstLast[1] = page(PageButton::Last, "cmdFirstLast1", 10660);
    // The list is not paged: the page buttons do nothing.
}

void frmImporFile::SetHelpContext() { setHelpContexts({cboMsPjk, dtThPjk, txtPemb, txtAkhir, txtAwal}); }

void frmImporFile::AturLayout()
{
    registerLayout(11220, 9435, Label9,
                   {Label13, lblPg, cmdNextPrevPg[0], cmdFirstLast[0], cmdNextPrevPg[1], cmdFirstLast[1]});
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
    sHasilValidasi_.clear();
    ImportForm::Form_Load();
}

Core::importChecks::LineContext frmImporFile::chosen() const
{
    return {cboMsPjk->currentIndex() + 1, dtThPjk->date().year(), runs::lineNumber(txtPemb->text()), gOptKPS != 0};
}

// ------------------------------------------------------------------ the commands

void frmImporFile::cmdSearch_Click()
{
    const std::optional<QString> chosenFile = chooseFile();
    if (!chosenFile || chosenFile->isEmpty())
        return;  // the window stays as it was
    if (!loadFile(*chosenFile))
        return;  // closed while the file was read
    txtAkhir->setText(QString::number(loader()->Lines() - 1));
}

std::optional<runs::Range> frmImporFile::checkedRange()
{
    const runs::RangeCheck check = runs::checkRange(txtAwal->text(), txtAkhir->text());
    if (!check.refusal.ok()) {
        check.refusal.show();
        if (isLoaded())
            SetFocus(txtAkhir);
        return std::nullopt;
    }
    lvInvalid->clear();
    return check.range;
}

void frmImporFile::show(const std::optional<runs::RunResult> &result)
{
    if (!result)
        return;
    if (result->cleared)
        sHasilValidasi_ = result->lastCheck;
    if (result->lastLine)
        txtAkhir->setText(QString::number(*result->lastLine));
}

void frmImporFile::cmdView_Click()
{
    if (!loader())
        return;
    const std::optional<runs::Range> range = checkedRange();
    if (!range)
        return;
    show(run([&] { return runs::viewInvoices(*loader(), *range, chosen()); }));
}

void frmImporFile::cmdImpor_Click()
{
    if (!loader())
        return;
    const std::optional<runs::Range> range = checkedRange();
    if (!range)
        return;
    const Core::importChecks::LineContext c = chosen();
    if (c.correction && *c.correction > 0) {
        // Correction 0 needs no return; a later one must exist.
        const Platform::Result<bool> exists = runs::returnExists(gCon, *gLib, gNPWP, {c.month, c.year, *c.correction});
        if (!exists.ok()) {
            exists.show();
            return;
        }
        if (!*exists) {
            const Core::Refusal m = runs::missingReturn(cboMsPjk->currentText(), c.year, *c.correction);
            Platform::MsgBox(m.text, m.style, m.title);
            return;
        }
    }
    show(run([&] { return runs::importInvoices(gCon, *gLib, gNPWP, *loader(), *range, c); }));
}
