#include "UI/returns/frmKonfirmasi.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "Platform/ResumeNext.h"
#include "core/returns/ReturnChoice.h"
#include "UI/forms/ControlTable.h"
#include "UI/forms/CounterpartySupport.h"
#include "UI/forms/DialogDesign.h"
#include "UI/mdlLIRNQEL.h"
#include "UI/returns/frmSettingSPT.h"
#include "UI/shell/frmMain.h"

namespace choice = Core::returnChoice;
using Platform::Period;
using namespace mdlLIRNQEL;

namespace {

// The busy pointer over a window while it lives; the normal one again
// afterwards, however the work ends.
class BusyPointer {
public:
    explicit BusyPointer(QWidget *w) : w_(w)
    {
        if (w_)
            w_->setCursor(Qt::WaitCursor);
    }
    ~BusyPointer()
    {
        if (w_)
            w_->unsetCursor();
    }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    QPointer<QWidget> w_;
};

using namespace Forms;  // the control table's row, kinds and styles

// The heading, the two options (the first chosen at load), the progress bar
// (hidden until the work runs) and the commands.
const ControlRow kControls[] = {
    {"lblHeading", -1, Kind::Label, 120, 120, 4590, 255, 0, "SPT TELAH DIBUAT :", Bold},
    {"optSPT_0", -1, Kind::Option, 360, 480, 4350, 315, 0, "BU&KA SPT UNTUK DIEDIT KEMBALI / REVISI", Plain},
    {"optSPT_1", -1, Kind::Option, 360, 840, 4350, 315, 0, "BU&AT SPT PEMBETULAN (N+1)", Plain},
    {"pbStatus", -1, Kind::Progress, 120, 1275, 4590, 255, 0, "", Hidden | ParentFont},
    {"cmdOK", -1, Kind::Button, 2250, 1680, 1200, 375, 0, "&OK", Plain},
    {"cmdCancel", -1, Kind::Button, 3510, 1680, 1200, 375, 0, "&Cancel", Plain},
};

}  // namespace

frmKonfirmasi::frmKonfirmasi() : Form(QStringLiteral("frmKonfirmasi"))
{
    Forms::dialog::modal(design_, choice::kConfirmCaption, kWidth, kHeight);
    design_.controlBox = false;  // it closes only through its two buttons
}

void frmKonfirmasi::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::dialog::plainFont();

    Forms::makeControls(kControls, me, &plain);
    FORMS_BIND(me, lblHeading);
    for (std::size_t i = 0; i < optSPT.size(); ++i)
        Forms::bind(me, optSPT[i], QStringLiteral("optSPT_%1").arg(i));
    FORMS_BIND(me, pbStatus);
    FORMS_BIND(me, cmdOK);
    FORMS_BIND(me, cmdCancel);
    optSPT[0]->setChecked(true);
    pbStatus->setValue(0);

    onClick(cmdOK, [this] { cmdOK_Click(); });
    onClick(cmdCancel, [this] { cmdCancel_Click(); });
    setDefaultButton(cmdOK);  // Enter on an option too
}

void frmKonfirmasi::SetHelpContext()
{
    HelpContextID = choice::kHelp;
    for (QWidget *w : {static_cast<QWidget *>(cmdOK), static_cast<QWidget *>(cmdCancel),
                       static_cast<QWidget *>(optSPT[0]), static_cast<QWidget *>(optSPT[1])})
        Platform::resumeNext([w] { Forms::setHelpContext(w, choice::kHelp); });
}

// Opens only for a taxpayer on file: what it stores belongs to one.
bool frmKonfirmasi::mayOpen() { return mdlLIRNQEL::TaxpayerOnFile(); }

void frmKonfirmasi::Form_Load()
{
    placed_ = false;
    SetHelpContext();
}

void frmKonfirmasi::Form_Activate()
{
    // Once per showing, when its frame is known: in the middle of the screen.
    if (placed_)
        return;
    placed_ = true;
    Platform::resumeNext([this] { CounterpartyUi::placeOnScreen(*this, kWidth, kHeight); });
}

void frmKonfirmasi::cmdOK_Click()
{
    if (!isLoaded())
        return;
    // The chooser hands over a period whose correction reads as a number.
    const std::optional<Period> chosen = choice::parseTag(Tag);
    if (!chosen)
        return;
    const choice::Option option = optSPT[1]->isChecked() ? choice::Option::NewCorrection : choice::Option::Reopen;
    // A look-up that failed would let an older correction pass for the latest: it is shown, and nothing is
    // decided.
    const Platform::Result<int> latest = choice::latestCorrection(gCon, *gLib, gNPWP, *chosen);
    if (!latest.ok()) {
        latest.show();
        return;
    }
    const choice::Decision decision = choice::decide(option, *chosen, *latest);
    if (decision.notice)
        decision.notice->show();
    switch (decision.action) {
    case choice::Decision::Open:
        openReturn(*chosen, decision.editable);
        break;
    case choice::Decision::Refuse:
        // The return open before may no longer be saved.
        gSPTEditable = decision.editable;
        break;
    case choice::Decision::MakeNext:
        makeNextCorrection(*chosen);
        break;
    }
}

void frmKonfirmasi::openReturn(const Period &period, bool editable)
{
    gSPTEditable = editable;
    gMsPjk = static_cast<qint16>(period.month);
    gThPjk = static_cast<qint16>(period.year);
    gCorrSeq = static_cast<qint16>(period.corr);
    frmMain::instance().ShowReturnChosen();
    Unload();
    frmSettingSPT::instance().Unload();
}

void frmKonfirmasi::makeNextCorrection(const Period &from)
{
    Platform::Told<bool> made;
    {
        const BusyPointer busy(frame());
        pbStatus->setValue(0);
        pbStatus->setVisible(true);
        QPointer<QProgressBar> bar = pbStatus;
        made = choice::makeNextCorrection(gCon, *gLib, gNPWP, from, [bar](int value) {
            if (bar)
                bar->setValue(value);
        });
        Platform::showInTurn(made.told);  // while the bar still shows how far it came
        if (isLoaded())
            pbStatus->setVisible(false);
    }
    if (!made.value)
        return;  // undone and shown; the open return is as it was, and OK can be pressed again
    const Period next{from.month, from.year, from.corr + 1};
    openReturn(next, true);
    choice::createdNotice(next).show();
}

void frmKonfirmasi::cmdCancel_Click() { Unload(); }
