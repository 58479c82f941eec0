/*
 * Builds the counterparty import window on ImportForm: a file name box, Cari, View Data and Impor
 * in fraExcel, a hidden progress bar and a "Refresh" label, then the valid and refused lists and
 * the commands. Cari loads the chosen file. View Data lists its counterparties, and Impor stores
 * them through gCon. Both commands hide the progress bar first and run only while a file is
 * loaded.
 */
#include "UI/interchange/frmImporLawan.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/ClsLoadText.h"
#include "Platform/MessageService.h"
#include "UI/mdlLIRNQEL.h"

namespace runs = Core::importRuns;
using ImportWindow::button;
using ImportWindow::make;
using namespace mdlLIRNQEL;

namespace {

const std::vector<Forms::ListColumn> kValidColumns = {
    {"No.", 600},    {"N.P.W.P Lawan Transaksi", 2160}, {"Nama Lawan Transaksi", 2600}, {"Alamat", 3000},
    {"Kode Faktur", 1200}, {"Telepon", 1200},           {"Kode Pos", 900},
};

}  // namespace

frmImporLawan::frmImporLawan() : ImportForm(QStringLiteral("frmImporLawan"), 11100, 9000, kHelpContext) {}

frmImporLawan::~frmImporLawan() = default;

void frmImporLawan::build(Forms::FormWindow *me)
{
    buildTitle(me, QStringLiteral("IMPOR FILE LAWAN TRANSAKSI KE DATABASE SPT"));
    // The band's back colour comes from the window palette's highlighted-text colour, not from a
    // fixed value.
    Forms::setBackColor(Label1, me->palette().color(QPalette::HighlightedText));
    Label3 = buildInputFrame(me, "Label3");
    txtFileName = ImportWindow::fileNameBox(fraExcel, 240, 240);
    cmdSearch = button(fraExcel, "cmdSearch", "C&ari", 4230, 240);
    cmdView = button(fraExcel, "cmdView", "&View Data", 5430, 240);
    cmdImpor = button(fraExcel, "cmdImpor", "&Impor", 6630, 240);
    // View Data and Impor stay disabled until a file is loaded.
    setRunsEnabled(false);
    pbImpor = make<QProgressBar>(fraExcel, "pbImpor", 240, 1080, 6480, 255);
    // The bar starts hidden, and each command hides it again before it runs.
    pbImpor->hide();
    lblRefresh = make<QLabel>(fraExcel, "lblRefresh", 240, 1380, 3000, 255);
    lblRefresh->setText(QStringLiteral("Refresh"));
    lblRefresh->setFont(Forms::font(QStringLiteral("Tahoma"), 9, false, true));
    Forms::setForeColor(lblRefresh, QColor(0, 0, 128));

    buildValidList(me, kValidColumns);
    buildRefusedList(me, 3120);
    buildCommands(me, 8640, 8580);
    setDefaultButton(cmdSearch);
}

void frmImporLawan::SetHelpContext() { setHelpContexts({}); }

void frmImporLawan::AturLayout() { registerLayout(11190, 9375, Label3); }

void frmImporLawan::cmdSearch_Click()
{
    const std::optional<QString> chosen = chooseFile();
    if (!chosen)
        return;  // cancelled: file, lines and lists stay
    // An empty choice shows "Nama File Masih Kosong" only while the name box is empty, and it
    // disables the runs either way.
    if (chosen->isEmpty()) {
        if (txtFileName->toPlainText().isEmpty())
            Platform::MsgBox(QStringLiteral("Nama File Masih Kosong"), Platform::mb::Information,
                             QStringLiteral("INFORMASI"));
        setRunsEnabled(false);
        return;
    }
    loadFile(*chosen);
}

void frmImporLawan::TampilData()
{
    run([this] { return runs::viewCounterparties(*loader()); });
}

void frmImporLawan::ImporData()
{
    run([this] { return runs::importCounterparties(gCon, *gLib, *loader()); });
}

void frmImporLawan::cmdView_Click()
{
    pbImpor->hide();
    if (loader())
        TampilData();
}

void frmImporLawan::cmdImpor_Click()
{
    pbImpor->hide();
    // Only Impor empties the refused list beforehand. View Data leaves it to the run.
    lvInvalid->clear();
    if (loader())
        ImporData();
}
