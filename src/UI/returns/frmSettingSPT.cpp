#include "UI/returns/frmSettingSPT.h"

#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "Platform/ResumeNext.h"
#include "Platform/Twips.h"
#include "core/returns/ReturnChoice.h"
#include "UI/forms/ControlTable.h"
#include "UI/forms/DialogDesign.h"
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

using namespace Forms;  // the control table's row, kinds and styles

// The emblem, the instruction (its text the chooser's) and the frame.
const ControlRow kWindow[] = {
    {"imgLogo", -1, Kind::Picture, 120, 600, 615, 615, 0, "", ParentFont},
    {"Label14", -1, Kind::Label, 855, 600, 4635, 615, 0, "", Plain},
    {"fraInput", -1, Kind::Frame, 120, 1320, 5370, 1215, 0, "", ParentFont},
};

// The period, in fraInput: each caption and its colon 30 twips below its input's top.
const ControlRow kPeriod[] = {
    {"", -1, Kind::Label, 240, 150, 1530, 255, 0, "Masa Pajak", Plain},
    {"", -1, Kind::Label, 1800, 150, 120, 255, 0, ":", Plain},
    {"cboMsPjk", -1, Kind::Combo, 1980, 120, 1800, 315, 0, "", Plain, choice::kHelp},
    {"", -1, Kind::Label, 240, 480, 1530, 255, 0, "Tahun Pajak", Plain},
    {"", -1, Kind::Label, 1800, 480, 120, 255, 0, ":", Plain},
    {"dtThPjk", -1, Kind::Date, 1980, 450, 1035, 315, 0, " yyyy", Plain, choice::kHelp},
    {"", -1, Kind::Label, 240, 810, 1530, 255, 0, "Pembetulan Ke", Plain},
    {"", -1, Kind::Label, 1800, 810, 120, 255, 0, ":", Plain},
    {"txtCorrSeq", -1, Kind::Box, 1980, 780, 495, 315, 2, "0", Centred, choice::kHelp},
};

const ControlRow kCommands[] = {
    {"cmdOpen", -1, Kind::Button, 1770, 2760, 1200, 375, 0, "&Buka", Plain, choice::kHelp},
    {"cmdCancel", -1, Kind::Button, 3030, 2760, 1200, 375, 0, "Ba&tal", Plain, choice::kHelp},
    {"cmdHelp", -1, Kind::Button, 4290, 2760, 1200, 375, 0, "&Help", Plain, choice::kHelp},
};

}  // namespace

frmSettingSPT::frmSettingSPT() : Form(QStringLiteral("frmSettingSPT"))
{
    Forms::dialog::fixed(design_, choice::kChooserCaption, kWidth, kHeight);
}

void frmSettingSPT::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::dialog::plainFont();
    lblHeading = Forms::headingBand(me, choice::kChooserHeading, kClientWidth);
    // The long heading in the size of the other dialogs' headings, whole in the window.
    lblHeading->setFont(Forms::font(QStringLiteral("Verdana"), 9, true));

    Forms::makeControls(kWindow, me, &plain);
    FORMS_BIND(me, imgLogo);
    FORMS_BIND(me, Label14);
    FORMS_BIND(me, fraInput);
    Forms::makeControls(kPeriod, fraInput, &plain);
    Forms::makeControls(kCommands, me, &plain);
    FORMS_BIND(me, cboMsPjk);
    FORMS_BIND(me, dtThPjk);
    FORMS_BIND(me, txtCorrSeq);
    FORMS_BIND(me, cmdOpen);
    FORMS_BIND(me, cmdCancel);
    FORMS_BIND(me, cmdHelp);

    imgLogo->setPicture(Pictures::emblem(QSize(Platform::twipsToPixels(615), Platform::twipsToPixels(615))));
    Label14->setText(choice::kChooserInstruction);
    Label14->setWordWrap(true);
    dtThPjk->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));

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
    Forms::setHelpContexts(kPeriod, me());
    Forms::setHelpContexts(kCommands, me());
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
    const Platform::MonthOfYear taxMonth{cboMsPjk->currentIndex() + 1, dtThPjk->date().year()};
    const QString corr = txtCorrSeq->text();
    const Platform::Result<choice::Lookup> found = choice::findMainSheet(gCon, *gLib, gNPWP, taxMonth, corr);
    if (!found.ok()) {
        found.show();
        return;
    }
    switch (*found) {
    case choice::Lookup::Missing:
        Platform::MsgBox(choice::notFoundMessage(taxMonth, corr), mb::Information,
                         choice::kChooserCaption);
        return;
    case choice::Lookup::Found:
        break;
    }
    frmKonfirmasi &confirmation = frmKonfirmasi::instance();
    confirmation.Tag = choice::tagText(taxMonth, corr);
    confirmation.ShowModal();
    // Also after Cancel: the return opened before (if any) can be worked on.
    frmMain::instance().ShowReturnChosen();
    Unload();
}

void frmSettingSPT::cmdCancel_Click() { Unload(); }

void frmSettingSPT::cmdHelp_Click() { ShowHelpContext(1, choice::kHelp); }
