/*
 * Builds and runs the posting dialog. build asks the shared count form for two count captions, the
 * progress bar and the post button. Form_Load fills the month and year while their signals are
 * blocked, then counts once through RefreshForm. RefreshForm gets an offer from
 * Core::postingDialogs::postingOffer and shows its messages; only when the offer is good and the
 * window is still loaded does it pass the shown counts and the enabled state to showOffer.
 * cmdEkspor_Click posts the chosen period in mode 1 and resets the bar afterwards.
 */
#include "UI/returns/frmPosting.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "core/returns/PostingDialogs.h"
#include "UI/forms/DialogDesign.h"
#include "UI/mdlLIRNQEL.h"

#include <QSignalBlocker>

namespace mb = Platform::mb;
namespace dialogs = Core::postingDialogs;
using namespace mdlLIRNQEL;

frmPosting::frmPosting() : CountForm(QStringLiteral("frmPosting"))
{
    Forms::dialog::fixed(design_, dialogs::kPostingCaption, 4680, 4110);
}

void frmPosting::build(Forms::FormWindow *me)
{
    pbStatus = buildCountForm(me, {dialogs::kPostingHeading,
                                   4350,
                                   1680,
                                   {QStringLiteral("Faktur KOVA QEL 1"), QStringLiteral("Faktur KOVA QEL 2")},
                                   QStringLiteral("pbStatus"),
                                   QStringLiteral("&Posting SPT")});
    onClick(cmdEkspor, [this] { cmdEkspor_Click(); });
}

void frmPosting::SetHelpContext()
{
    HelpContextID = dialogs::kPostingHelp;
    for (QWidget *w : {static_cast<QWidget *>(cboMsPjk), static_cast<QWidget *>(dtThPjk),
                       static_cast<QWidget *>(txtCorrSeq), static_cast<QWidget *>(cmdEkspor),
                       static_cast<QWidget *>(cmdClose)})
        Forms::setHelpContext(w, dialogs::kPostingHelp);
}

void frmPosting::IsiMasaPajak()
{
    for (int month = 1; month <= 12; ++month)
        cboMsPjk->addItem(Platform::Regional::monthName(month));
    // Items start with January at index 0, so the current month's index is its number less one.
    cboMsPjk->setCurrentIndex(Platform::Regional::today().month() - 1);
}

// Opens only for a taxpayer on file: what it stores belongs to one.
bool frmPosting::mayOpen() { return mdlLIRNQEL::TaxpayerOnFile(); }

void frmPosting::Form_Load()
{
    SetHelpContext();
    CenterForm(*this);
    {
        // Filled quietly: one count follows below.
        const QSignalBlocker month(cboMsPjk);
        const QSignalBlocker year(dtThPjk);
        IsiMasaPajak();
        dtThPjk->setDate(Platform::Regional::today());
    }
    RefreshForm();
}

void frmPosting::RefreshForm()
{
    if (!isLoaded())
        return;
    // The offer covers the taxpayer in gNPWP and the period the three inputs show.
    const Platform::Result<dialogs::Offer> offer = dialogs::postingOffer(gCon, *gLib, gNPWP, period());
    offer.show();
    if (offer.ok())
        offer->told.show();
    // Being loaded is checked again after the messages have been shown, so showOffer only ever
    // touches a window that is still loaded.
    if (!offer.ok() || !isLoaded())
        return;  // what was shown stays
    showOffer(offer->shown, offer->enabled);
}

void frmPosting::cmdEkspor_Click()
{
    if (!isLoaded())
        return;
    const Platform::Period p = period();
    // The success message is built from the inputs before PostingSPT runs, so it names the period
    // that was asked for.
    const QString message = dialogs::postedMessage(p.monthOfYear(), txtCorrSeq->text());
    const bool posted = PostingSPT(p, *this, 1);
    if (posted)
        Platform::MsgBox(message, mb::Information, dialogs::kInfoTitle);
    // The bar is cleared for the next run only if the window is still loaded.
    if (isLoaded())
        pbStatus->setValue(0);
}
