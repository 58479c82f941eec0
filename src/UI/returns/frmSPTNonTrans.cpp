/*
 * Builds and runs the empty-return dialog. build lays out the heading, the month, year and
 * correction inputs, the progress caption and bar, and three buttons, and sets the tab order.
 * Form_Load fills the months and the year, and period() reads the three inputs back as one
 * Platform::Period. cmdCreate_Click asks Core::postingDialogs::isPeriodEmpty about that period and
 * refuses unless the answer is a successful true. Otherwise it runs the posting engine with mode
 * 0, reports success and resets the progress bar while the window is still loaded.
 */
#include "UI/returns/frmSPTNonTrans.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "core/returns/PostingDialogs.h"
#include "UI/forms/DialogDesign.h"
#include "UI/forms/PeriodInputsUi.h"
#include "UI/mdlLIRNQEL.h"

namespace mb = Platform::mb;
namespace dialogs = Core::postingDialogs;
using namespace mdlLIRNQEL;

frmSPTNonTrans::frmSPTNonTrans() : Form(QStringLiteral("frmSPTNonTrans"))
{
    Forms::dialog::fixed(design_, dialogs::kNonTransCaption, 4680, 3570);
}

void frmSPTNonTrans::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::dialog::plainFont();

    lblHeading = Forms::headingBand(me, dialogs::kNonTransHeading, 4590);

    // Month, year and correction take rows at tops 720, 1080 and 1440, which are 360 twips apart;
    // the correction box becomes read-only straight after, so only month and year can be chosen.
    const PeriodInputsUi::Inputs inputs = PeriodInputsUi::make(me, plain, 240, 1680, {720, 1080, 1440});
    cboMsPjk = inputs.month;
    dtThPjk = inputs.year;
    txtCorrSeq = inputs.corr;
    txtCorrSeq->setReadOnly(true);
    Forms::setReadOnlyLook(txtCorrSeq, true);

    // The progress caption and bar sit below the inputs and are driven by PostingSPT through this
    // window while it posts.
    const PeriodInputsUi::Progress progress = PeriodInputsUi::progress(me, 240, 1890, 4170);
    lblProgress = progress.caption;
    pbStatus = progress.bar;

    const auto button = [me](const QString &caption, const QString &name, double left) {
        return Forms::dialog::button(me, caption, name, left, 2610);
    };
    cmdCreate = button(QStringLiteral("&Buat SPT"), QStringLiteral("cmdCreate"), 240);
    cmdClose = button(QStringLiteral("&Keluar"), QStringLiteral("cmdClose"), 2070);
    cmdHelp = button(QStringLiteral("&Help"), QStringLiteral("cmdHelp"), 3270);

    // Focus moves through the inputs in the order they stand, then through the buttons from left
    // to right.
    const std::vector<QWidget *> order = {cboMsPjk, dtThPjk, txtCorrSeq, cmdCreate, cmdClose, cmdHelp};
    Forms::dialog::tabOrder(order);

    // Enter moves on only from the three inputs, so on a button Enter keeps its usual effect.
    for (QWidget *w : {static_cast<QWidget *>(cboMsPjk), static_cast<QWidget *>(dtThPjk),
                       static_cast<QWidget *>(txtCorrSeq)})
        box(w, Forms::EnterMovesOn);
    onClick(cmdCreate, [this] { cmdCreate_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
}

void frmSPTNonTrans::SetHelpContext()
{
    HelpContextID = dialogs::kNonTransHelp;
    for (QWidget *w : {static_cast<QWidget *>(dtThPjk), static_cast<QWidget *>(cboMsPjk),
                       static_cast<QWidget *>(txtCorrSeq), static_cast<QWidget *>(cmdCreate),
                       static_cast<QWidget *>(cmdClose), static_cast<QWidget *>(cmdHelp)})
        Forms::setHelpContext(w, dialogs::kNonTransHelp);
}

void frmSPTNonTrans::IsiMasaPajak()
{
    for (int month = 1; month <= 12; ++month)
        cboMsPjk->addItem(Platform::Regional::monthName(month));
    // Items start with January at index 0, so the current month's index is its number less one,
    // for example March gives index 2.
    cboMsPjk->setCurrentIndex(Platform::Regional::today().month() - 1);
}

// Opens only for a taxpayer on file: what it stores belongs to one.
bool frmSPTNonTrans::mayOpen() { return mdlLIRNQEL::TaxpayerOnFile(); }

void frmSPTNonTrans::Form_Load()
{
    SetHelpContext();
    CenterForm(*this);
    IsiMasaPajak();
    // Only the year of this date is read back by period().
    dtThPjk->setDate(Platform::Regional::today());
}

Platform::Period frmSPTNonTrans::period() const
{
    // The index is turned back into the month number with +1, and the correction box text is read
    // through correctionOf rather than used as it stands.
    return {cboMsPjk->currentIndex() + 1, dtThPjk->date().year(), dialogs::correctionOf(txtCorrSeq->text())};
}

void frmSPTNonTrans::cmdCreate_Click()
{
    if (!isLoaded())
        return;
    const Platform::Period p = period();
    const QString corr = txtCorrSeq->text();
    // A failed check is first reported by show(); valueOr(false) then counts it as not empty, so a
    // failure refuses the creation just as a period with invoices does.
    const Platform::Result<bool> empty = dialogs::isPeriodEmpty(gCon, *gLib, p);
    empty.show();
    if (!empty.valueOr(false)) {
        // The refusal names the month and the correction text as shown, and nothing is posted.
        Platform::MsgBox(dialogs::nonTransRefusedMessage(p.monthOfYear(), corr), mb::Exclamation, dialogs::kInfoTitle);
        return;
    }
    // Mode 0 runs the engine for a return without transactions; the posting dialog passes 1 for
    // the same call.
    const bool posted = PostingSPT(p, *this, 0);
    if (posted)
        Platform::MsgBox(dialogs::nonTransDoneMessage(p.monthOfYear(), corr), mb::Information, dialogs::kInfoTitle);
    // The bar is cleared for the next run only if the window is still loaded.
    if (isLoaded())
        pbStatus->setValue(0);
}

void frmSPTNonTrans::cmdClose_Click() { Unload(); }

void frmSPTNonTrans::cmdHelp_Click() { ShowHelpContext(1, static_cast<qint32>(dialogs::kNonTransHelp)); }
