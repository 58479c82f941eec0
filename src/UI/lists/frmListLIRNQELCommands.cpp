// The invoice list's commands: delete across corrections, edit and new
// through the entry dialog, the hand-over to posting, close and help.

#include "UI/lists/frmListLIRNQEL.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "core/lists/InvoiceListDelete.h"
#include "UI/entry/frmInputDASKA.h"
#include "UI/mdlLIRNQEL.h"
#include "UI/returns/frmPosting.h"

#include <QCoreApplication>

namespace mb = Platform::mb;
namespace il = Core::invoiceList;
using namespace mdlLIRNQEL;

namespace {

// Marks the window busy for the life of the object.
class Busy {
public:
    // Sets the flag and clears it again in the destructor, so every way out of the scope clears
    // busy_, including the returns from inside the deletion loop after a refused confirmation or a
    // closed window.
    explicit Busy(bool &flag) : flag_(flag) { flag_ = true; }
    ~Busy() { flag_ = false; }

private:
    // Refers to the caller's flag, so a Busy must not outlive the form whose busy_ it marks.
    bool &flag_;
};

}  // namespace

// ------------------------------------------------------------------ delete

void frmListLIRNQEL::cmdDel_Click()
{
    // The busy_ check stops a second deletion from starting while processEvents below lets clicks
    // through. An empty shown_ means no rows have been read yet, so there is nothing to delete.
    if (!isLoaded() || busy_ || !shown_)
        return;
    // The rows and their correction as the page was read; ticks as they stand.
    const il::Criteria shown = *shown_;
    // The correction comes from the criteria of the rows shown, not from the box as it stands now.
    // It is empty when the period criterion was off for that read.
    const std::optional<int> corr = shown.period ? std::optional<int>(shown.period->corr) : std::nullopt;
    // The loop works on copies of the rows and ticks, so its indices stay paired even if events
    // let through during the run change rows_ or the list.
    const std::vector<il::InvoiceRow> rows = rows_;
    std::vector<bool> ticked;
    for (int i = 0; i < lvListDASK->topLevelItemCount(); ++i)
        ticked.push_back(lvListDASK->topLevelItem(i)->checkState(0) == Qt::Checked);

    int deleted = 0, failed = 0;
    // tickedMet separates "nothing ticked" from a run whose ticked rows were all refused.
    // confirmed makes the question come once, at the first row that may be deleted, so if every
    // ticked row is refused no question is asked.
    bool tickedMet = false, confirmed = false;
    {
        const Busy busy(busy_);
        // The bar advances on every row, ticked or not. With 50 rows, index 9 shows 10 of 50, and
        // the last row fills the bar.
        pbDelete->setMaximum(static_cast<int>(rows.size()));
        for (std::size_t i = 0; i < rows.size() && i < ticked.size(); ++i) {
            pbDelete->setValue(static_cast<int>(i) + 1);
            if (ticked[i]) {
                tickedMet = true;
                if (il::deletionRefused(rows[i], corr)) {
                    ++failed;
                } else {
                    if (!confirmed) {
                        // Answering No ends the run before anything is deleted, with no summary.
                        // The Busy destructor clears busy_.
                        if (Platform::MsgBox(il::kAskDelete, mb::YesNo + mb::Question, il::kDeleteQuestionTitle) != mb::Yes)
                            return;
                        confirmed = true;
                        // The window can close while the question is open.
                        if (!isLoaded())
                            return;
                        fraDel->show();
                    }
                    // Each row is deleted with the correction of the rows shown. An error shown by
                    // d.show() counts as a failure through valueOr(false).
                    const il::Erasure d = il::deleteRow(gCon, *gLib, gNPWP, *corr, rows[i]);
                    d.show();
                    if (d.valueOr(false))
                        ++deleted;
                    else
                        ++failed;
                }
            }
            // Lets the window repaint the bar between rows. It can also close the window, hence
            // the check that follows.
            QCoreApplication::processEvents();
            if (!isLoaded())
                return;  // the window was closed meanwhile
        }
    }
    if (!tickedMet) {
        Platform::MsgBox(il::kPickToDelete, mb::Information, il::kInformasi);
        return;
    }
    // busy_ is already clear here, since the Busy scope has ended.
    fraDel->hide();
    if (failed == 0)
        Platform::MsgBox(il::kDeletedAll, mb::Information, il::kNoticeTitle);
    else
        Platform::MsgBox(il::deletionSummary(deleted, failed), mb::Critical, il::kNoticeTitle);
    if (!isLoaded())
        return;
    // Reads the page again with the criteria as the controls hold them now, which also drops the
    // ticks.
    cmdView_Click();
    // Only after a deletion in correction 0 is the return without invoices of that month and year
    // removed. shown.period is set whenever corr is.
    if (corr && *corr == 0)
        il::removeReturnWithoutInvoices(gCon, *gLib, gNPWP, {shown.period->month, shown.period->year, 0}).show();
}

// ------------------------------------------------------------------ edit and new

void frmListLIRNQEL::cmdEdit_Click()
{
    if (!isLoaded() || busy_)
        return;
    const int first = firstTickedRow();
    // With no tick (-1), or a tick past the rows read, the row is null, and decideEdit receives it
    // that way.
    const il::InvoiceRow *row = first >= 0 && first < static_cast<int>(rows_.size()) ? &rows_[first] : nullptr;
    const Platform::Result<Core::entry::HandOver> handOver = il::decideEdit(gCon, *gLib, gNPWP, row);
    if (!handOver.ok()) {
        handOver.show();
        return;
    }
    // The list may be closed by the time this returns, hence the check.
    frmInputDASKA::Enter(*handOver);
    if (!isLoaded())
        return;
    cmdView_Click();  // a new page: no row ticked
    if (isLoaded() && frame())
        frame()->showMaximized();
}

void frmListLIRNQEL::cmdNew_Click()
{
    if (!isLoaded() || busy_)
        return;
    // Uses the period and correction as the controls hold them now, not those of the rows shown.
    // An empty result opens nothing.
    if (const std::optional<Core::entry::HandOver> h = il::newEntry(dtThPjk->date(), txtCorrSeq->text()))
        frmInputDASKA::Enter(*h);
}

// ------------------------------------------------------------------ posting, close, help

void frmListLIRNQEL::cmdGenSPT_Click()
{
    if (!isLoaded() || busy_)
        return;
    const QDate period = dtThPjk->date();
    const QString corr = txtCorrSeq->text();
    frmPosting &posting = frmPosting::instance();
    posting.Load();
    if (!posting.isLoaded())
        return;
    // The combo index is the month minus one, so March sets index 2.
    posting.cboMsPjk->setCurrentIndex(period.month() - 1);
    posting.dtThPjk->setDate(QDate(period.year(), 1, 1));  // the picker shows the year alone
    posting.txtCorrSeq->setText(corr);
    // The posting window is filled and refreshed before it is shown. The list then unloads itself.
    posting.RefreshForm();
    posting.Show();
    Unload();
}

void frmListLIRNQEL::cmdClose_Click() { Unload(); }

void frmListLIRNQEL::cmdHelp_Click() { ShowHelpContext(1, static_cast<qint32>(il::kHelpContext)); }
