#include "UI/returns/frmSettingSPT.h"

#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "Platform/ResumeNext.h"
#include "Platform/Twips.h"
#include "core/returns/ReturnChoice.h"
#include "UI/forms/Pictures.h"
#include "UI/mdlLIRNQEL.h"
#include "UI/returns/frmKonfirmasi.h"
#include "UI/shell/frmMain.h"

namespace mb = Platform::mb;
namespace choice = Core::returnChoice;
using namespace mdlLIRNQEL;

namespace {

constexpr double kWidth = 5700;
constexpr double kHeight = 3870;
constexpr double kClientWidth = 5610;

}  // namespace

frmSettingSPT::frmSettingSPT() : Form(QStringLiteral("frmSettingSPT"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::FixedSingle;
    design_.minButton = false;
    design_.maxButton = false;
    design_.showInTaskbar = false;
    design_.caption = choice::kChooserCaption;
    design_.width = kWidth;
    design_.height = kHeight;
    setDesignFont(Forms::font(QStringLiteral("Tahoma"), 8.25));
}

void frmSettingSPT::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::font(QStringLiteral("Tahoma"), 8.25);

    lblHeading = Forms::headingBand(me, choice::kChooserHeading, kClientWidth);
    // The long heading in the size of the other dialogs' headings, whole in the window.
    lblHeading->setFont(Forms::font(QStringLiteral("Verdana"), 9, true));

    imgLogo = new Forms::PictureBox(me);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    Forms::place(imgLogo, 120, 600, 615, 615);
    imgLogo->setPicture(Pictures::emblem(QSize(Platform::twipsToPixels(615), Platform::twipsToPixels(615))));
    Label14 = new QLabel(choice::kChooserInstruction, me);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label14->setFont(plain);
    Label14->setWordWrap(true);
    Forms::place(Label14, 855, 600, 4635, 615);

    fraInput = new QFrame(me);
    fraInput->setFrameShape(QFrame::Box);
    fraInput->setFrameShadow(QFrame::Sunken);
    Forms::place(fraInput, 120, 1320, 5370, 1215);

    // One row of the frame: its caption and ":".
    auto row = [&](const QString &caption, double top) {
        auto *label = new QLabel(caption, fraInput);
        label->setFont(plain);
        Forms::place(label, 240, top + 30, 1530, 255);
        auto *colon = new QLabel(QStringLiteral(":"), fraInput);
        colon->setFont(plain);
        Forms::place(colon, 1800, top + 30, 120, 255);
    };
    row(QStringLiteral("Masa Pajak"), 120);
    cboMsPjk = new QComboBox(fraInput);
    cboMsPjk->setObjectName(QStringLiteral("cboMsPjk"));
    cboMsPjk->setFont(plain);
    cboMsPjk->setEditable(false);
    Forms::place(cboMsPjk, 1980, 120, 1800, 315);

    row(QStringLiteral("Tahun Pajak"), 450);
    dtThPjk = new QDateEdit(fraInput);
    dtThPjk->setObjectName(QStringLiteral("dtThPjk"));
    dtThPjk->setFont(plain);
    dtThPjk->setDisplayFormat(QStringLiteral(" yyyy"));
    dtThPjk->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    Forms::place(dtThPjk, 1980, 450, 1035, 315);

    row(QStringLiteral("Pembetulan Ke"), 780);
    txtCorrSeq = new QLineEdit(QStringLiteral("0"), fraInput);
    txtCorrSeq->setObjectName(QStringLiteral("txtCorrSeq"));
    txtCorrSeq->setFont(plain);
    txtCorrSeq->setAlignment(Qt::AlignCenter);
    txtCorrSeq->setMaxLength(2);
    Forms::place(txtCorrSeq, 1980, 780, 495, 315);

    auto button = [&](const QString &caption, const QString &name, double left) {
        auto *b = new QPushButton(caption, me);
        b->setObjectName(name);
        b->setFont(plain);
        Forms::place(b, left, 2760, 1200, 375);
        return b;
    };
    cmdOpen = button(QStringLiteral("&Buka"), QStringLiteral("cmdOpen"), 1770);
    cmdCancel = button(QStringLiteral("Ba&tal"), QStringLiteral("cmdCancel"), 3030);
    cmdHelp = button(QStringLiteral("&Help"), QStringLiteral("cmdHelp"), 4290);

    QWidget::setTabOrder(cboMsPjk, dtThPjk);
    QWidget::setTabOrder(dtThPjk, txtCorrSeq);
    QWidget::setTabOrder(txtCorrSeq, cmdOpen);
    QWidget::setTabOrder(cmdOpen, cmdCancel);
    QWidget::setTabOrder(cmdCancel, cmdHelp);

    // An input window: Enter moves on as Tab does; the correction box takes
    // any key (the open command judges what was typed).
    box(cboMsPjk, Forms::EnterMovesOn);
    box(dtThPjk, Forms::EnterMovesOn);
    box(txtCorrSeq, Forms::RuledBox);
    onClick(cmdOpen, [this] { cmdOpen_Click(); });
    onClick(cmdCancel, [this] { cmdCancel_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
}

void frmSettingSPT::SetHelpContext()
{
    HelpContextID = choice::kHelp;
    for (QWidget *w : {static_cast<QWidget *>(cboMsPjk), static_cast<QWidget *>(dtThPjk),
                       static_cast<QWidget *>(txtCorrSeq), static_cast<QWidget *>(cmdOpen),
                       static_cast<QWidget *>(cmdCancel), static_cast<QWidget *>(cmdHelp)})
        Forms::setHelpContext(w, choice::kHelp);
}

void frmSettingSPT::IsiMasaPajak()
{
    for (int month = 1; month <= 12; ++month)
        cboMsPjk->addItem(Platform::Regional::monthName(month));
    cboMsPjk->setCurrentIndex(0);
}

// Opens only for a taxpayer on file: what it stores belongs to one.
bool frmSettingSPT::mayOpen() { return mdlLIRNQEL::TaxpayerOnFile(); }

void frmSettingSPT::Form_Load()
{
    // Each step on its own: a failing one is skipped.
    Platform::resumeNext([this] { SetHelpContext(); });
    Platform::resumeNext([this] { CenterForm(*this); });
    Platform::resumeNext([this] { IsiMasaPajak(); });
    Platform::resumeNext([this] { dtThPjk->setDate(Platform::Regional::today()); });
}

void frmSettingSPT::cmdOpen_Click()
{
    if (!isLoaded())
        return;
    const int month = cboMsPjk->currentIndex() + 1;
    const int year = dtThPjk->date().year();
    const QString corr = txtCorrSeq->text();
    const Platform::Result<choice::Lookup> found = choice::findMainSheet(gCon, *gLib, gNPWP, month, year, corr);
    if (!found.ok()) {
        found.show();
        return;
    }
    switch (*found) {
    case choice::Lookup::Missing:
        Platform::MsgBox(choice::notFoundMessage(cboMsPjk->currentText(), year, corr), mb::Information,
                         choice::kChooserCaption);
        return;
    case choice::Lookup::Found:
        break;
    }
    frmKonfirmasi &confirmation = frmKonfirmasi::instance();
    confirmation.Tag = choice::tagText(month, year, corr);
    confirmation.ShowModal();
    // Also after Cancel: the return opened before (if any) can be worked on.
    frmMain::instance().ShowReturnChosen();
    Unload();
}

void frmSettingSPT::cmdCancel_Click() { Unload(); }

void frmSettingSPT::cmdHelp_Click() { ShowHelpContext(1, choice::kHelp); }
