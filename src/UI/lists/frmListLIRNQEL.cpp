/*
 * Lists the taxpayer's invoices in a resizable MDI child, filtered by the ticked criteria and read
 * one page at a time. Form_Load resets paging and tick state, builds a new layout manager, fills
 * the code and attachment boxes, and reads the latest correction for the chosen month.
 * cmdView_Click collects the criteria into shown_ and calls showPage, which reads one page through
 * il::readPage, keeps its rows in rows_ and fills the list. Page buttons, column clicks and the
 * page-size box all lead back to showPage or cmdView_Click. updateButtons passes the tick count,
 * the typed correction, iMaxCorr_ and rowsCurrent() to il::buttonsFor after each change.
 */
#include "UI/lists/frmListLIRNQEL.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "UI/forms/ListView.h"
#include "UI/forms/clsLayoutManager.h"
#include "UI/mdlLIRNQEL.h"

#include <QFocusEvent>
#include <QSignalBlocker>

namespace mb = Platform::mb;
namespace il = Core::invoiceList;
using namespace mdlLIRNQEL;

namespace {

// The rows' texts aligned as their columns are.
void alignColumns(QTreeWidget *list)
{
    // Signals are blocked so the alignment changes emit no item signals while the rows are walked.
    const QSignalBlocker quiet(list);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        for (const il::ColumnRow &c : il::kColumns) {
            // c.column counts from 1, so column 1 aligns item column 0. An alignment of zero
            // leaves the column's default alignment.
            if (c.alignment)
                item->setTextAlignment(c.column - 1, c.alignment);
        }
    }
}

}  // namespace

frmListLIRNQEL::frmListLIRNQEL() : Form(QStringLiteral("frmListLIRNQEL"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::Sizable;
    design_.minButton = false;
    design_.maxButton = true;
    design_.maximized = true;
    design_.caption = il::kCaption;
    design_.width = 11730;
    design_.height = 8610;
    setDesignFont(Forms::font(QStringLiteral("Tahoma"), 8.25));
}

frmListLIRNQEL::~frmListLIRNQEL() = default;

// ------------------------------------------------------------------ help and layout

void frmListLIRNQEL::SetHelpContext()
{
    HelpContextID = il::kHelpContext;
    // Every child control gets the same help number as the window.
    for (QWidget *w : me()->findChildren<QWidget *>())
        Forms::setHelpContext(w, il::kHelpContext);
}

void frmListLIRNQEL::AturLayout()
{
    // The window is set back to its design size before registration, so every control is measured
    // against the same size.
    setWidth(11730);
    setHeight(8610);
    layout_->setForm(this);
    layout_->setMDIAdjustment(true);
    // The manager measures every control against the window. The controls
    // that follow another control (the title against its band, the criteria
    // boxes and the progress frame against the list, the progress bar and its
    // labels against the frame) follow a reference that itself changes by the
    // window's change alone, so they are registered with the same flags
    // against the window, in the same order: the effect is the same.
    const auto add = [this](QWidget *w, bool l, bool t, bool r, bool b) { layout_->Add(this, w, l, t, r, b); };
    add(imgPjk, true, true, false, false);
    add(Label1, true, true, true, false);
    add(Label5, false, true, true, false);
    add(Label6, false, true, true, false);
    add(fraDASKA, true, true, true, false);
    add(lvListDASK, true, true, true, true);
    add(lblJmlRec, true, true, true, true);
    add(Label9, true, false, false, true);
    add(txtJmlData, true, false, false, true);
    for (QWidget *w : std::initializer_list<QWidget *>{cmdFirstLast[0], cmdNextPrevPg[0], Label3, lblPg,
                                                       cmdNextPrevPg[1], cmdFirstLast[1]})
        add(w, false, false, true, true);
    add(Frame1, true, false, true, false);
    add(chkSelAll, true, false, false, false);
    for (QWidget *w : std::initializer_list<QWidget *>{cmdNew, cmdEdit, cmdDel, cmdGenSPT, cmdClose, cmdHelp})
        add(w, false, false, false, false);
    add(Label4, true, true, true, false);
    add(txtWP, true, true, true, false);
    add(txtNoSeri, true, true, false, false);
    add(cmdView, false, true, true, false);
    add(fraDel, true, true, true, false);
    for (QWidget *w : std::initializer_list<QWidget *>{Label10, lblDelete, pbDelete})
        add(w, true, true, true, false);
}

// ------------------------------------------------------------------ loading

// Opens only for a taxpayer on file: what it stores belongs to one.
bool frmListLIRNQEL::mayOpen() { return mdlLIRNQEL::TaxpayerOnFile(); }

void frmListLIRNQEL::Form_Load()
{
    shown_.reset();
    rows_.clear();
    order_ = il::Order();
    iHalaman_ = 1;
    records_ = 0;
    pageSize_ = Core::kDefaultPageSize;
    iJmlPilih_ = 0;
    iMaxCorr_ = 0;
    busy_ = false;
    SetHelpContext();
    // A new layout manager is made on each load and released in Form_Unload.
    layout_ = std::make_unique<clsLayoutManager>();
    AturLayout();
    CenterForm(*this);
    txtNPWP->setText(FormatNPWP(gNPWP));
    txtNmWP->setText(gNamaWP);
    IsiJenisFaktur();
    IsiJenisLamp();
    CekPembetulan();
    const QDate today = Platform::Regional::today();
    dtThPjk->setDate(today);
    // The period box ends on the first day of the current month, and the second CekPembetulan
    // reads the correction limit for that month.
    dtThPjk->setDate(QDate(today.year(), today.month(), 1));
    dtTglFaktur->setDate(today);
    CekPembetulan();
}

void frmListLIRNQEL::Form_Unload(bool &)
{
    layout_.reset();
    shown_.reset();
    rows_.clear();
}

bool frmListLIRNQEL::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The check only applies to the correction box's own focus changes while the window is loaded.
    const bool corrBox = isLoaded() && watched == txtCorrSeq && (type == QEvent::FocusIn || type == QEvent::FocusOut)
                         && Forms::isOwnFocusChange(event);
    // The correction box is never left empty: it reads "0" when entered
    // (before its text is selected) and when left.
    if (corrBox && type == QEvent::FocusIn && txtCorrSeq->text().isEmpty())
        txtCorrSeq->setText(QStringLiteral("0"));
    const bool eaten = Form::eventFilter(watched, event);
    // The box is refilled on leaving only when the base filter did not eat the event and the
    // window is still loaded.
    if (corrBox && type == QEvent::FocusOut && !eaten && isLoaded() && txtCorrSeq->text().isEmpty())
        txtCorrSeq->setText(QStringLiteral("0"));
    return eaten;
}

void frmListLIRNQEL::IsiJenisFaktur()
{
    cboMsPjk->clear();
    const Platform::Result<QStringList> names = il::invoiceCodeNames(gCon, *gLib);
    if (names.ok())
        cboMsPjk->addItems(*names);
    else
        names.show();
}

void frmListLIRNQEL::IsiJenisLamp()
{
    cmbJenisLampiran->clear();
    cmbJenisLampiran->addItems(il::kAttachmentEntries);
    cmbJenisLampiran->setCurrentIndex(-1);
}

// ------------------------------------------------------------------ criteria

std::optional<int> frmListLIRNQEL::chosenCorrection() const
{
    const QString text = txtCorrSeq->text().trimmed();
    bool ok = false;
    const int corr = text.toInt(&ok);
    // Empty or non-numeric text gives no correction. " 2 " gives 2 after trimming.
    return ok && !text.isEmpty() ? std::optional<int>(corr) : std::nullopt;
}

std::optional<Platform::Period> frmListLIRNQEL::chosenPeriod() const
{
    if (!chkFind[FindPeriod]->isChecked())
        return std::nullopt;
    const QDate d = dtThPjk->date();
    // The period is used only while its criterion is ticked, and a missing correction counts as 0.
    // For example, month 3 with an empty box gives {3, year, 0}.
    return Platform::Period{d.month(), d.year(), chosenCorrection().value_or(0)};
}

il::Criteria frmListLIRNQEL::criteria() const
{
    il::Criteria c;
    c.npwp = gNPWP;
    c.period = chosenPeriod();
    if (chkFind[FindKind]->isChecked())
        c.kind = cboJnsFktr->currentIndex() + 1;
    if (chkFind[FindDate]->isChecked())
        c.invoiceDate = dtTglFaktur->date();
    if (chkFind[FindName]->isChecked())
        c.name = txtWP->text();
    if (chkFind[FindSerial]->isChecked())
        c.number = txtNoSeri->text();
    if (chkFind[FindCode]->isChecked())
        c.invoiceCode = cboMsPjk->currentIndex() + 1;
    if (chkFind[FindAttachment]->isChecked())
        c.attachment = cmbJenisLampiran->currentIndex();
    return c;
}

bool frmListLIRNQEL::rowsCurrent() const
{
    // With no criteria shown, the rows are never current. Only the periods are compared; other
    // criteria changed since the last view do not count.
    if (!shown_)
        return false;
    const std::optional<Platform::Period> now = chosenPeriod();
    const std::optional<Platform::Period> &then = shown_->period;
    // If both periods are missing, the rows are current. If just one is missing, they are not.
    if (!now || !then)
        return !now && !then;
    return now->month == then->month && now->year == then->year && now->corr == then->corr;
}

void frmListLIRNQEL::chkFind_Click(int index)
{
    if (!isLoaded())
        return;
    bool any = false;
    for (QCheckBox *c : chkFind)
        any = any || c->isChecked();
    // View is enabled while at least one criterion is ticked.
    cmdView->setEnabled(any);
    const bool on = chkFind[static_cast<std::size_t>(index)]->isChecked();
    const QColor look = on ? QColor() : Forms::kReadOnlyColour;
    switch (index) {
    case FindPeriod:
        // Ticking or unticking the period puts its date back to today.
        dtThPjk->setDate(Platform::Regional::today());
        dtThPjk->setEnabled(on);
        txtCorrSeq->setText(on ? QStringLiteral("0") : QString());
        txtCorrSeq->setEnabled(on);
        Forms::setBackColor(txtCorrSeq, look);
        if (on)
            updateButtons();  // the correction rule has the last word
        else
            cmdNew->setEnabled(false);
        return;
    case FindKind:
        // The kind list is filled only while its criterion is ticked and is empty otherwise.
        cboJnsFktr->clear();
        if (on) {
            cboJnsFktr->addItems(il::kKindEntries);
            cboJnsFktr->setCurrentIndex(0);
        }
        cboJnsFktr->setEnabled(on);
        Forms::setBackColor(cboJnsFktr, look);
        return;
    case FindDate:
        dtTglFaktur->setDate(Platform::Regional::today());
        dtTglFaktur->setEnabled(on);
        return;
    case FindName:
    case FindSerial: {
        QLineEdit *b = index == FindName ? txtWP : txtNoSeri;
        if (!on)
            b->clear();
        b->setEnabled(on);
        Forms::setBackColor(b, look);
        return;
    }
    case FindCode:
        // The code list keeps its entries. Ticking selects the first entry when there is one.
        if (on && cboMsPjk->count() > 0)
            cboMsPjk->setCurrentIndex(0);
        cboMsPjk->setEnabled(on);
        Forms::setBackColor(cboMsPjk, look);
        return;
    case FindAttachment:
        cmbJenisLampiran->setEnabled(on);
        Forms::setBackColor(cmbJenisLampiran, look);
        return;
    default: return;
    }
}

void frmListLIRNQEL::periodChanged() { CekPembetulan(); }

void frmListLIRNQEL::corrChanged()
{
    if (!txtCorrSeq->text().trimmed().isEmpty())
        CekPembetulan();
    else
        updateButtons();  // no rule for an empty box, but the rows shown may no longer be current
}

void frmListLIRNQEL::CekPembetulan()
{
    if (!isLoaded())
        return;
    const QDate d = dtThPjk->date();
    // The limit depends only on month and year. The typed correction is compared with it later, in
    // buttonsFor.
    iMaxCorr_ = gLib->pGetMaxCorr(gCon, gNPWP, static_cast<short>(d.month()), static_cast<short>(d.year()),
                                  il::kTaxKind);
    updateButtons();
}

void frmListLIRNQEL::updateButtons()
{
    if (!isLoaded())
        return;
    // The current enabled states go in, so buttonsFor can base its answer on them.
    const il::Buttons now{cmdNew->isEnabled(), cmdEdit->isEnabled(), cmdDel->isEnabled()};
    const il::Buttons b = il::buttonsFor(now, iJmlPilih_, chosenCorrection(), iMaxCorr_, rowsCurrent());
    cmdNew->setEnabled(b.add);
    cmdEdit->setEnabled(b.edit);
    cmdDel->setEnabled(b.remove);
}

// ------------------------------------------------------------------ the statement

void frmListLIRNQEL::cmdView_Click()
{
    if (!isLoaded() || busy_)
        return;
    const il::Criteria c = criteria();
    if (c.period) {
        const short maxInvoice = gLib->pGetMaxCorrFaktur(gCon, gNPWP, static_cast<short>(c.period->month),
                                                         static_cast<short>(c.period->year), il::kTaxKind);
        // For a period, the latest invoice correction is compared as well. A request beyond it
        // clears the rows and forgets the shown criteria without reading.
        if (il::beyondLatest(c, iMaxCorr_, maxInvoice)) {
            // Nothing to show beyond the latest correction; the labels stay.
            clearRows();
            shown_.reset();
            records_ = 0;
            updateButtons();
            return;
        }
    }
    const std::optional<long> size = Core::requestedPageSize(txtJmlData->text(), il::kPageSizeReading);
    // A page size that is unreadable or below 1 keeps the previous pageSize_. After the message
    // the view still goes on.
    if (size && *size >= 1)
        pageSize_ = *size;
    else
        Platform::MsgBox(il::kPageSizeRefused, mb::OKOnly);
    // shown_ must be set before showPage, which reads with it.
    shown_ = c;
    showPage(1, true);
}

void frmListLIRNQEL::lvListDASK_ColumnClick(int column)
{
    if (busy_)
        return;
    // When clickColumn reports that the order changed, the rows are read again. cmdView_Click
    // takes the criteria afresh from the boxes, not from shown_.
    if (il::clickColumn(order_, column))
        cmdView_Click();
}

// ------------------------------------------------------------------ pages

void frmListLIRNQEL::clearRows()
{
    rows_.clear();
    lvListDASK->clear();
    // Every fill leaves the rows unticked: the count and "Pilih Semua" with them.
    iJmlPilih_ = 0;
    // Signals are blocked so the uncheck does not run the select-all handler.
    const QSignalBlocker quiet(chkSelAll);
    chkSelAll->setChecked(false);
}

void frmListLIRNQEL::showPage(long page, bool fresh)
{
    clearRows();
    if (shown_) {
        Platform::Result<il::Page> read = il::readPage(gCon, *gLib, *shown_, order_, page, pageSize_);
        // On a failed read the message is shown and the list stays empty.
        if (!read.ok())
            read.show();
        if (read.ok() && read->records > 0) {
            il::Page &p = *read;
            records_ = p.records;
            // Page and count are taken from the read rather than the request, so the labels show
            // what was actually read.
            iHalaman_ = p.page;
            lblJmlRec->setText(il::countLabel(p.records));
            lblPg->setText(il::pageLabel(p.page, p.pageCount()));
            std::vector<Core::ListRow> texts;
            texts.reserve(p.rows.size());
            for (const il::InvoiceRow &r : p.rows)
                texts.push_back(il::listRow(r));
            // rows_ holds the page's rows in the same order as the list items.
            rows_ = std::move(p.rows);
            Forms::fillList(lvListDASK, texts, true);
            alignColumns(lvListDASK);
        } else if (fresh) {
            records_ = 0;
            lblPg->setText(il::kPageLabelBase);
            lblJmlRec->setText(il::kCountLabelBase);
            if (Core::requestedPageSize(txtJmlData->text(), il::kPageSizeReading) != Core::kDefaultPageSize)
                txtJmlData->setText(QString::number(Core::kDefaultPageSize));
        }
    }
    updateButtons();
}

void frmListLIRNQEL::toPage(Core::PageStep step)
{
    if (!isLoaded() || busy_ || !shown_)
        return;
    // The target comes from the current page and the page count of records_ at pageSize_. A target
    // of zero or less is ignored.
    const long target = Core::pageAfter(step, iHalaman_, Core::pageCount(records_, pageSize_));
    if (target > 0)
        showPage(target, false);
}

void frmListLIRNQEL::cmdFirstLast_Click(int index) { toPage(index == 0 ? Core::PageStep::First : Core::PageStep::Last); }

void frmListLIRNQEL::cmdNextPrevPg_Click(int index)
{
    toPage(index == 0 ? Core::PageStep::Previous : Core::PageStep::Next);
}

void frmListLIRNQEL::txtJmlData_Enter()
{
    if (!isLoaded() || busy_)
        return;
    // The typed size is normalised before use. A refusal is shown, and the normalised text still
    // replaces the box's text.
    const Core::PageSizeEntry e = Core::pageSizeOnEnter(txtJmlData->text(), il::kPageSizeReading);
    if (!e.refusal.ok())
        e.refusal.show();
    // The refusal's message may have closed the window.
    if (!isLoaded())
        return;
    txtJmlData->setText(e.text);
    cmdView_Click();
    if (isLoaded())
        SetFocus(txtJmlData);
}

// ------------------------------------------------------------------ ticks

void frmListLIRNQEL::ticksChanged()
{
    // The count is read again from the list each time, then the buttons follow it.
    iJmlPilih_ = Forms::tickedCount(lvListDASK);
    updateButtons();
}

void frmListLIRNQEL::chkSelAll_Click()
{
    if (!isLoaded() || busy_)
        return;
    // Ticking select-all ticks every row. Unticking it clears the ticks only when some row is
    // ticked.
    if (chkSelAll->isChecked() || iJmlPilih_ > 0)
        Forms::tickAll(lvListDASK, chkSelAll->isChecked());
    ticksChanged();
}

int frmListLIRNQEL::firstTickedRow() const
{
    // Returns the position of the first row ticked in column 0, or -1 when no row is ticked.
    for (int i = 0; i < lvListDASK->topLevelItemCount(); ++i) {
        if (lvListDASK->topLevelItem(i)->checkState(0) == Qt::Checked)
            return i;
    }
    return -1;
}
