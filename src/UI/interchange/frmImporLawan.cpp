#include "UI/interchange/frmImporLawan.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/ClsLoadText.h"
#include "Platform/MessageService.h"
#include "UI/mdlLIRNQEL.h"
#include "UI/shell/clsLayoutManager.h"

#include <QFileDialog>

namespace runs = Core::importRuns;
using ImportWindow::button;
using ImportWindow::make;
using ImportWindow::plainFont;
using namespace mdlLIRNQEL;

namespace {

const std::vector<Forms::ListColumn> kValidColumns = {
    {"No.", 600},    {"N.P.W.P Lawan Transaksi", 1900}, {"Nama Lawan Transaksi", 2600}, {"Alamat", 3000},
    {"Kode Faktur", 1200}, {"Telepon", 1200},           {"Kode Pos", 900},
};

}  // namespace

frmImporLawan::frmImporLawan() : Form(QStringLiteral("frmImporLawan"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::Sizable;
    design_.minButton = false;
    design_.maxButton = true;
    design_.maximized = true;
    design_.caption = QStringLiteral("IMPOR FILE");
    design_.width = 11100;
    design_.height = 9000;
    setDesignFont(plainFont());
}

frmImporLawan::~frmImporLawan() = default;

void frmImporLawan::build(Forms::FormWindow *me)
{
    Label1 = make<QLabel>(me, "Label1", 0, 0, 11085, 510);
    Forms::setBackColor(Label1, me->palette().color(QPalette::HighlightedText));
    Label2 = make<QLabel>(me, "Label2", 0, 120, 11085, 300);
    Label2->setText(QStringLiteral("IMPOR FILE LAWAN TRANSAKSI KE DATABASE SPT"));
    Label2->setFont(Forms::font(QStringLiteral("Verdana"), 9, true));
    Label2->setAlignment(Qt::AlignCenter);

    fraExcel = make<QGroupBox>(me, "fraExcel", 0, 540, 11085, 1635);
    Label3 = make<QLabel>(fraExcel, "Label3", 0, 0, 11085, 1635);
    Forms::setBackColor(Label3, QColor(212, 208, 200));
    txtFileName = ImportWindow::fileNameBox(fraExcel, 240, 240);
    cmdSearch = button(fraExcel, "cmdSearch", "C&ari", 4230, 240);
    cmdView = button(fraExcel, "cmdView", "&View Data", 5430, 240);
    cmdImpor = button(fraExcel, "cmdImpor", "&Impor", 6630, 240);
    cmdView->setEnabled(false);
    cmdImpor->setEnabled(false);
    pbImpor = make<QProgressBar>(fraExcel, "pbImpor", 240, 1080, 6480, 255);
    pbImpor->hide();
    lblRefresh = make<QLabel>(fraExcel, "lblRefresh", 240, 1380, 3000, 255);
    lblRefresh->setText(QStringLiteral("Refresh"));
    lblRefresh->setFont(Forms::font(QStringLiteral("Tahoma"), 9, false, true));
    Forms::setForeColor(lblRefresh, QColor(0, 0, 128));

    lvValid = ImportWindow::reportList("lvValid", kValidColumns);
    fraValid = ImportWindow::listFrame(me, "fraValid", QStringLiteral("DAFTAR DATA HASIL LOAD YANG VALID"), 2205, 3120,
                                       lvValid);
    lvInvalid = ImportWindow::reportList("lvInvalid", ImportWindow::refusedColumns());
    Frame1 = ImportWindow::listFrame(me, "Frame1", QStringLiteral("DAFTAR DATA HASIL LOAD YANG SALAH (ERROR)"), 5400,
                                     3120, lvInvalid);

    cmdClose = button(me, "cmdClose", "&Keluar", 8640, 8580);
    cmdHelp = button(me, "cmdHelp", "&Help", 9840, 8580);

    setDefaultButton(cmdSearch);
    onClick(cmdSearch, [this] { cmdSearch_Click(); });
    onClick(cmdView, [this] { cmdView_Click(); });
    onClick(cmdImpor, [this] { cmdImpor_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
}

void frmImporLawan::SetHelpContext()
{
    HelpContextID = kHelpContext;
    for (QWidget *w : std::initializer_list<QWidget *>{lvValid, lvInvalid, cmdView, cmdImpor, cmdSearch, cmdClose,
                                                       cmdHelp})
        Forms::setHelpContext(w, kHelpContext);
}

void frmImporLawan::AturLayout()
{
    setWidth(11190);
    setHeight(9375);
    layout_->setForm(this);
    layout_->setMDIAdjustment(true);
    // Measured against the window: a control in a frame that stretches as
    // the window does follows the window's edges as it would the frame's.
    const auto add = [this](QWidget *w, bool l, bool t, bool r, bool b) { layout_->Add(this, w, l, t, r, b); };
    add(fraExcel, true, true, true, false);
    add(Label1, true, true, true, false);
    add(Label2, true, true, true, false);
    add(fraValid, true, true, true, false);
    add(Frame1, true, true, true, true);
    add(cmdClose, false, false, true, true);
    add(cmdHelp, false, false, true, true);
    add(Label3, true, true, true, false);
    add(lvValid, true, true, true, false);
    add(lvInvalid, true, true, true, true);
}

void frmImporLawan::Form_Load()
{
    fileName_.clear();
    text_.reset();
    try {
        SetHelpContext();
        layout_ = std::make_unique<clsLayoutManager>();
        AturLayout();
        CenterForm(*this);
        lblRefresh->clear();
    } catch (...) {
        // The loading steps end silently.
    }
}

void frmImporLawan::Form_Unload(bool &)
{
    text_.reset();
    layout_.reset();
}

void frmImporLawan::cmdSearch_Click()
{
    QFileDialog cdgImpor(me());
    ImportWindow::prepareOpenDialog(cdgImpor);
    const std::optional<QString> chosen = runOpenDialog(cdgImpor);
    if (!chosen || !isLoaded())
        return;  // cancelled: file, lines and lists stay
    if (chosen->isEmpty()) {
        if (txtFileName->toPlainText().isEmpty())
            Platform::MsgBox(QStringLiteral("Nama File Masih Kosong"), Platform::mb::Information,
                             QStringLiteral("INFORMASI"));
        cmdView->setEnabled(false);
        cmdImpor->setEnabled(false);
        return;
    }
    fileName_ = *chosen;
    txtFileName->setPlainText(fileName_);
    text_ = std::make_unique<ClsLoadText>();
    text_->LoadFR(fileName_);
    cmdView->setEnabled(true);
    cmdImpor->setEnabled(true);
}

void frmImporLawan::show(const runs::RunResult &result)
{
    if (!isLoaded() || !result.cleared)
        return;
    ImportWindow::fillValid(lvValid, result.valid);
    ImportWindow::fillRefused(lvInvalid, result.refused);
}

void frmImporLawan::TampilData()
{
    const ImportWindow::BusyPointer busy;
    show(runs::viewCounterparties(*text_));
}

void frmImporLawan::ImporData()
{
    const ImportWindow::BusyPointer busy;
    show(runs::importCounterparties(gCon, *gLib, *text_));
}

void frmImporLawan::cmdView_Click()
{
    pbImpor->hide();
    if (text_)
        TampilData();
}

void frmImporLawan::cmdImpor_Click()
{
    pbImpor->hide();
    lvInvalid->clear();
    if (text_)
        ImporData();
}

void frmImporLawan::cmdClose_Click() { Unload(); }

void frmImporLawan::cmdHelp_Click() { ShowHelpContext(1, kHelpContext); }
