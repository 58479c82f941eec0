/*
 * Builds the invoice import window on ImportForm from control tables: the period inputs, the file
 * name and the line range in fraExcel, then a valid list with a paging row, a refused list and the
 * commands. The View and Impor commands need a loaded file and a range that passes
 * runs::checkRange. Impor also needs an existing return when the correction is above 0. Each run
 * goes through run(): the last check's text is kept when the result reports cleared, and shown()
 * lowers "Data Akhir" from the first result that carries a last line.
 */
#include "UI/interchange/frmImporFile.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/ClsLoadText.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "UI/forms/ControlTable.h"
#include "UI/forms/DialogDesign.h"
#include "UI/mdlLIRNQEL.h"

#include <QRegularExpressionValidator>

namespace runs = Core::importRuns;
using namespace mdlLIRNQEL;

namespace {

// Back colour of the title band Label1.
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

using namespace Forms;  // the control table's row, kinds and styles

// The period, in fraExcel; the file's name follows it.
const ControlRow kPeriod[] = {
    {"", -1, Kind::Label, 120, 150, 1200, 255, 0, "Masa Pajak", Plain},
    {"cboMsPjk", -1, Kind::Combo, 1440, 120, 1800, 315, 0, "", Plain},
    {"", -1, Kind::Label, 120, 510, 1200, 255, 0, "Tahun Pajak", Plain},
    {"dtThPjk", -1, Kind::Date, 1440, 480, 1035, 315, 0, " yyyy", Plain},
    {"", -1, Kind::Label, 120, 870, 1200, 255, 0, "Pembetulan Ke", Plain},
    {"txtPemb", -1, Kind::Box, 1440, 840, 495, 315, 2, "0", Centred},
};

// The file's choice, the range of lines read and the runs, in fraExcel.
const ControlRow kRange[] = {
    {"cmdSearch", -1, Kind::Button, 7560, 120, 1095, 375, 0, "C&ari", Plain},
    {"", -1, Kind::Label, 3600, 870, 900, 255, 0, "Data Awal :", Plain},
    {"txtAwal", -1, Kind::Box, 4560, 840, 900, 315, 0, "1", Plain},
    {"", -1, Kind::Label, 5580, 870, 900, 255, 0, "Data Akhir :", Plain},
    {"txtAkhir", -1, Kind::Box, 6540, 840, 900, 315, 0, "10000", Plain},
    {"cmdView", -1, Kind::Button, 8760, 840, 1095, 375, 0, "&View Data", Plain},
    {"cmdImpor", -1, Kind::Button, 9900, 840, 1095, 375, 0, "&Impor", Plain},
};

// The paging row under the valid list, in fraValid; Label13 frames the page label.
const ControlRow kPaging[] = {
    {"cmdFirstLast", 0, Kind::PageFirst, 7300, 2700, 360, 330, 0, "", Suffixed | ParentFont},
    {"cmdNextPrevPg", 0, Kind::PagePrevious, 7690, 2700, 360, 330, 0, "", Suffixed | ParentFont},
    {"Label13", -1, Kind::Label, 8080, 2715, 2190, 315, 0, "", Plain},
    {"lblPg", -1, Kind::Label, 8110, 2745, 2130, 255, 0, "Halaman :      ", Centred},
    {"cmdNextPrevPg", 1, Kind::PageNext, 10300, 2700, 360, 330, 0, "", Suffixed | ParentFont},
    {"cmdFirstLast", 1, Kind::PageLast, 10660, 2700, 360, 330, 0, "", Suffixed | ParentFont},
};

}  // namespace

// The design size 11220 by 9435 is also the size that AturLayout passes to registerLayout. 1066 is
// this window's help context.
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
    // One plain font is shared by both control tables.
    const QFont plain = ImportWindow::plainFont();
    Forms::makeControls(kPeriod, fraExcel, &plain);
    txtFileName = ImportWindow::fileNameBox(fraExcel, 3600, 120);
    Forms::makeControls(kRange, fraExcel, &plain);
    // Each FORMS_BIND comes after makeControls, because the tables create the controls that are
    // bound here.
    FORMS_BIND(fraExcel, cboMsPjk);
    FORMS_BIND(fraExcel, dtThPjk);
    FORMS_BIND(fraExcel, txtPemb);
    FORMS_BIND(fraExcel, cmdSearch);
    FORMS_BIND(fraExcel, txtAwal);
    FORMS_BIND(fraExcel, txtAkhir);
    FORMS_BIND(fraExcel, cmdView);
    FORMS_BIND(fraExcel, cmdImpor);
    // The table shows the date in the format " yyyy", and chosen() reads only its year, so the day
    // and month of this date never reach a run.
    dtThPjk->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    dtThPjk->setDate(QDate(2005, 3, 1));
    // Digits only, also when pasted.
    for (QLineEdit *b : {txtPemb.data(), txtAwal.data(), txtAkhir.data()})
        b->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), b));
    // The runs start disabled because no file has been chosen yet.
    setRunsEnabled(false);

    Forms::dialog::tabOrder({cboMsPjk, dtThPjk, txtPemb, cmdSearch, txtAwal, txtAkhir, cmdView, cmdImpor});

    box(cboMsPjk, Forms::EnterMovesOn);
    box(dtThPjk, Forms::EnterMovesOn);
    // Digits are kept both ways: the validator also covers pasted text, and digitsOnly filters
    // typed keys.
    for (QLineEdit *b : {txtPemb.data(), txtAwal.data(), txtAkhir.data()}) {
        box(b, Forms::RuledBox);
        onKeyPress(b, ImportWindow::digitsOnly);
    }
}

void frmImporFile::buildPaging()
{
    // A height of 2400 ends the list above the paging row, whose top is 2700.
    Forms::setHeight(lvValid, 2400);  // the page controls below it
    const QFont plain = ImportWindow::plainFont();
    Forms::makeControls(kPaging, fraValid, &plain);
    FORMS_BIND_ARRAY(fraValid, cmdFirstLast);
    FORMS_BIND_ARRAY(fraValid, cmdNextPrevPg);
    FORMS_BIND(fraValid, Label13);
    FORMS_BIND(fraValid, lblPg);
    // The box around Label13 frames lblPg, which sits 30 units inside it: left 8110 against 8080,
    // top 2745 against 2715.
    Label13->setFrameShape(QFrame::Box);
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
    // chosen() adds one to the index. Index 0 is month 1, index 11 is month 12.
    for (int month = 1; month <= 12; ++month)
        cboMsPjk->addItem(Platform::Regional::monthName(month));
    cboMsPjk->setCurrentIndex(0);
}

// ------------------------------------------------------------------ loading

void frmImporFile::Form_Load()
{
    // The last check's text is cleared on every load, before the base load runs.
    sHasilValidasi_.clear();
    ImportForm::Form_Load();
}

Core::importChecks::LineContext frmImporFile::chosen() const
{
    // Example: the third month, year 2005 and "2" typed give {{3, 2005}, lineNumber("2"), gOptKPS
    // != 0}. The correction can be empty, and an empty correction skips the return check in
    // cmdImpor_Click.
    return {{cboMsPjk->currentIndex() + 1, dtThPjk->date().year()}, runs::lineNumber(txtPemb->text()), gOptKPS != 0};
}

// ------------------------------------------------------------------ the commands

void frmImporFile::cmdSearch_Click()
{
    const std::optional<QString> chosenFile = chooseFile();
    if (!chosenFile || chosenFile->isEmpty())
        return;  // the window stays as it was
    if (!loadFile(*chosenFile))
        return;  // closed while the file was read
    // "Data Akhir" is set to one less than the loader's line count: a file with 101 lines gives
    // 100.
    txtAkhir->setText(QString::number(loader()->Lines() - 1));
}

std::optional<runs::Range> frmImporFile::checkedRange()
{
    const Platform::Result<runs::Range> range = runs::checkRange(txtAwal->text(), txtAkhir->text());
    // When refuse reports the range as failed, no run starts and the refused list keeps its lines.
    if (refuse(range))
        return std::nullopt;
    lvInvalid->clear();
    return *range;
}

// Only runs::kFocusLast maps to a control (txtAkhir); every other index gives none.
QWidget *frmImporFile::control(int index) const { return index == runs::kFocusLast ? txtAkhir : nullptr; }

void frmImporFile::show(const std::optional<runs::RunResult> &result)
{
    if (!result)
        return;
    // Without cleared, the previous check text stays.
    if (result->cleared)
        sHasilValidasi_ = result->lastCheck;
}

void frmImporFile::shown(const runs::RunResult &result, std::size_t index)
{
    // Only the result at index 0 can lower "Data Akhir", and only when it carries a last line.
    if (index == 0 && result.lastLine)
        txtAkhir->setText(QString::number(*result.lastLine));
}

void frmImporFile::cmdView_Click()
{
    if (!loader())
        return;
    const std::optional<runs::Range> range = checkedRange();
    if (!range)
        return;
    // chosen() is read inside the run, at the time the view starts.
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
        const Platform::Period period{c.taxMonth.month, c.taxMonth.year, *c.correction};
        // A failed lookup is refused and nothing is imported.
        const Platform::Result<bool> exists = runs::returnExists(gCon, *gLib, gNPWP, period);
        if (refuse(exists))
            return;
        // A correction above 0 with no stored return shows the missing-return message. The import
        // stops when refuse reports it.
        if (!*exists && refuse(runs::missingReturn(period)))
            return;
    }
    // The import uses the same context c that the return check used, so both see one period and
    // correction.
    show(run([&] { return runs::importInvoices(gCon, *gLib, gNPWP, *loader(), *range, c); }));
}
