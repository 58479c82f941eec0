/*
 * Keeps the counterparty list and its entry. BukaData builds a query from the chosen sort order,
 * showList counts that query's rows, and TampilHalaman reads the current page into the list; the
 * search and the page buttons reuse the same path. mode_ tells the commands whether the window is
 * idle, adding or editing: startAdding and cmdEdit_Click leave idle, and backToIdle returns to it.
 * ticked_ follows the list's check marks, and AturTombolPilih enables the commands by that count.
 * skip_ holds off the number box's check on leaving until a key is typed, and editedNumber_ names
 * the row an update writes to.
 */
#include "UI/lists/frmRefLawan.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/ComError.h"
#include "Platform/MessageService.h"
#include "UI/forms/DialogDesign.h"
#include "UI/forms/ListView.h"
#include "UI/mdlLIRNQEL.h"

#include <set>

namespace mb = Platform::mb;
namespace cp = Core::counterparty;
using namespace mdlLIRNQEL;

frmRefLawan::frmRefLawan() : Form(QStringLiteral("frmRefLawan"))
{
    Forms::dialog::fixed(design_, kCaption, 9870, 8520);
}

// Opens only for a taxpayer on file: what it stores belongs to one.
bool frmRefLawan::mayOpen() { return mdlLIRNQEL::TaxpayerOnFile(); }

void frmRefLawan::Form_Load()
{
    // The instance is reused between openings, so every piece of state is reset before the list is
    // read.
    listed_ = false;
    records_ = 0;
    page_ = 1;
    ticked_ = 0;
    mode_ = Mode::Idle;
    editedNumber_.clear();
    skip_ = false;
    SetHelpContext();
    CenterForm(*this);
    // Each opening starts sorted by number, ascending.
    sortColumn_ = cp::ByNumber;
    descending_ = false;
    BukaData();
    ticked_ = 0;
    // The entry starts locked in the read-only colour and the search box enabled.
    AturModeIsi(false, Forms::kReadOnlyColour);
}

void frmRefLawan::Form_Unload(bool &)
{
    listed_ = false;
    records_ = 0;
    mode_ = Mode::Idle;
}

// ------------------------------------------------------------------ the list

void frmRefLawan::showList(const cp::ListQuery &query)
{
    // The query is kept so that later pages are read from the same query.
    query_ = query;
    const Platform::Result<long> records = cp::listCount(gCon, *gLib, query_);
    // A failed count sets listed_ to false, so pagesListed gives 0; the rows already shown stay.
    listed_ = records.ok();
    records_ = records.valueOr(0);
    if (!listed_) {
        records.show();
        return;  // the list keeps its rows
    }
    // An empty result clears the list and shows the bare page label, while page_ keeps its value.
    if (records_ <= 0) {
        lblPg->setText(Core::kPageLabelBase);
        lvRef->clear();
        return;
    }
    page_ = 1;
    TampilHalaman();
}

void frmRefLawan::BukaData()
{
    if (!isLoaded())
        return;
    cp::ListQuery query;
    query.sortColumn = sortColumn_;
    query.descending = descending_;
    showList(query);
}

void frmRefLawan::TampilHalaman()
{
    if (!isLoaded())
        return;
    // The list is cleared before the read, so a failed page read leaves it empty, unlike a failed
    // count.
    lvRef->clear();
    if (!listed_ || records_ <= 0)
        return;
    try {
        const Platform::Result<std::vector<Core::ListRow>> rows = cp::readListPage(gCon, *gLib, query_, page_);
        if (!rows.ok()) {
            rows.show();
            return;
        }
        lblPg->setText(Core::pageLabel(Core::kPageLabelBase, page_, pagesListed()));
        Forms::fillList(lvRef, *rows, true);
    } catch (const std::exception &e) {
        Platform::MsgBox(Platform::errorDescription(e), mb::OKOnly);
    }
}

void frmRefLawan::afterRefill()
{
    if (mode_ != Mode::Idle)
        return;  // while adding or editing the count and the commands stay as they are
    // The rows have just been replaced, so the tick count starts again at zero and only adding
    // stays enabled.
    ticked_ = 0;
    AturTombolPilih(0);
}

void frmRefLawan::toPage(long page)
{
    // A page of zero or less leaves the page and the list as they are.
    if (page <= 0)
        return;
    page_ = page;
    TampilHalaman();
    afterRefill();
}

long frmRefLawan::pagesListed() const { return listed_ ? Core::pageCount(records_, cp::kListPageSize) : 0; }

// Each page button asks Core::pageAfter for the target from the current page and the listed page
// count, then goes there through toPage.
void frmRefLawan::firstPage() { toPage(Core::pageAfter(Core::PageStep::First, page_, pagesListed())); }

void frmRefLawan::previousPage() { toPage(Core::pageAfter(Core::PageStep::Previous, page_, pagesListed())); }

void frmRefLawan::nextPage() { toPage(Core::pageAfter(Core::PageStep::Next, page_, pagesListed())); }

void frmRefLawan::lastPage() { toPage(Core::pageAfter(Core::PageStep::Last, page_, pagesListed())); }

void frmRefLawan::search()
{
    if (!isLoaded())
        return;
    try {
        cp::ListQuery query;
        // The search query carries only the name. It is listed in the default order of ListQuery,
        // while sortColumn_ and descending_ stay for the next BukaData.
        query.nameContains = txtNama->text();
        showList(query);
        if (listed_)
            afterRefill();
    } catch (...) {
        // a search that fails ends without a message of its own
    }
}

void frmRefLawan::headerClicked(int column)
{
    // Column 0 re-lists in the current order. Columns 1 and 2 choose the sort column and flip one
    // shared direction: from ascending by number, a click on 1 gives descending by number, and a
    // click on 2 after that gives ascending by name.
    switch (column) {
    case 0: break;
    case 1:
        sortColumn_ = cp::ByNumber;
        descending_ = !descending_;
        break;
    case 2:
        sortColumn_ = cp::ByName;
        descending_ = !descending_;
        break;
    default: return;  // "Kode Faktur": nothing
    }
    BukaData();
    if (listed_)
        afterRefill();
}

void frmRefLawan::ticksChanged()
{
    // The count is read back from the list's check marks.
    ticked_ = Forms::tickedCount(lvRef);
    AturTombolPilih(ticked_);
}

void frmRefLawan::chkSellAll_Click()
{
    if (!isLoaded())
        return;
    const bool all = chkSellAll->isChecked();
    Forms::tickAll(lvRef, all);
    // The count is set from the number of rows rather than counted from the list.
    ticked_ = all ? lvRef->topLevelItemCount() : 0;
    AturTombolPilih(ticked_);
}

void frmRefLawan::AturTombolPilih(int count)
{
    if (!isLoaded() || count < 0)
        return;
    // With 0 ticks only adding is enabled, with 1 tick editing and deleting, and with more than
    // one only deleting.
    if (count == 0) {
        cmdAdd->setEnabled(true);
        cmdEdit->setEnabled(false);
        cmdDelete->setEnabled(false);
        // Unchecking emits toggled, which runs chkSellAll_Click with the box now unchecked. That
        // unticks every row and calls back here with 0, and because the box is already unchecked
        // the calls stop.
        if (chkSellAll->isChecked())
            chkSellAll->setChecked(false);
    } else if (count == 1) {
        cmdAdd->setEnabled(false);
        cmdEdit->setEnabled(true);
        cmdDelete->setEnabled(true);
    } else {
        cmdAdd->setEnabled(false);
        cmdEdit->setEnabled(false);
        cmdDelete->setEnabled(true);
    }
}

// ------------------------------------------------------------------ the entry

void frmRefLawan::AturModeIsi(bool enabled, const QColor &colour)
{
    // The number box and the six text boxes take the given state and colour. The search box is
    // cleared and gets the opposite state, in the default colour when the entry gets the read-only
    // colour and in the read-only colour otherwise.
    std::vector<QWidget *> fields = {mskNPWP};
    for (QLineEdit *b : txtRef)
        fields.push_back(b);
    for (QWidget *w : fields) {
        w->setEnabled(enabled);
        Forms::setBackColor(w, colour);
    }
    txtNama->clear();
    txtNama->setEnabled(!enabled);
    Forms::setBackColor(txtNama, colour == Forms::kReadOnlyColour ? QColor() : Forms::kReadOnlyColour);
}

void frmRefLawan::AktifkanIsian(bool enabled)
{
    // Only the enabled state changes here; colours and search box are left as they are.
    mskNPWP->setEnabled(enabled);
    for (QLineEdit *b : txtRef)
        b->setEnabled(enabled);
}

void frmRefLawan::KosongkanIsian()
{
    for (QLineEdit *b : txtRef)
        b->clear();
    // The mask is removed for the clear and then set again to kNumberMask.
    mskNPWP->setMask(QString());
    mskNPWP->clear();
    mskNPWP->setMask(kNumberMask);
}

void frmRefLawan::TampilLawan(const QString &number)
{
    try {
        const Platform::Result<std::optional<cp::Stored>> read = cp::load(gCon, *gLib, number);
        if (!read.ok()) {
            read.show();
            return;
        }
        const std::optional<cp::Stored> &s = *read;
        // When no row has this number, the entry stays as it was.
        if (!s)
            return;
        mskNPWP->setText(s->number);
        editedNumber_ = s->number;
        txtRef[0]->setText(s->name);
        // Optional values are written only when present, so a box whose value is absent keeps its
        // text.
        if (s->address)
            txtRef[1]->setText(*s->address);
        if (s->postalCode)
            txtRef[2]->setText(*s->postalCode);
        if (s->telephone)
            txtRef[3]->setText(*s->telephone);
        if (s->invoiceCode) {
            // The invoice code fills two boxes: its first 5 characters, then 3 characters from
            // index 6, skipping index 5. For example, "ABCDE-123" gives "ABCDE" and "123".
            txtRef[4]->setText(s->invoiceCode->left(5));
            txtRef[5]->setText(s->invoiceCode->mid(6, 3));
        }
        AktifkanIsian(true);
        SetFocus(mskNPWP);
    } catch (...) {
        // a counterparty that cannot be read leaves the entry as it is
    }
}

QWidget *frmRefLawan::control(int index) const
{
    // The field values from Name through OfficeCode are used one below as positions in txtRef.
    if (index == cp::Number)
        return mskNPWP;
    if (index >= cp::Name && index <= cp::OfficeCode)
        return txtRef[static_cast<std::size_t>(index - 1)];
    return nullptr;
}

cp::Draft frmRefLawan::draft() const
{
    cp::Draft d;
    // The number is the masked box's ClipText; every other field is taken as typed.
    d.number = mskNPWP->ClipText();
    d.name = txtRef[0]->text();
    d.address = txtRef[1]->text();
    d.postalCode = txtRef[2]->text();
    d.telephone = txtRef[3]->text();
    d.letters = txtRef[4]->text();
    d.officeCode = txtRef[5]->text();
    return d;
}

bool frmRefLawan::CekNPWP()
{
    // This returns refuse's answer, which is true after the refusal's message.
    return refuse(cp::checkNumberForSave(mskNPWP->ClipText()));
}

void frmRefLawan::numberLeft(bool &cancel)
{
    // skip_ is set on entering adding and after a "save the next" answer, and the first key typed
    // clears it. Until then, leaving the number box runs no check.
    if (skip_)
        return;
    const QString digits = mskNPWP->ClipText();
    // A refused number shows its message and sets cancel. An accepted number fills the sixth box
    // with its office code.
    if (const Core::Verdict refused = cp::checkNumberOnLeave(digits); !refused.ok()) {
        refused.show();
        cancel = true;
        return;
    }
    txtRef[5]->setText(cp::officeCodeOf(digits));
}

void frmRefLawan::numberFocusLost()
{
    const QString digits = mskNPWP->ClipText();
    // The office code is filled only once the box holds 15 digits.
    if (digits.size() == 15)
        txtRef[5]->setText(cp::officeCodeOf(digits));
}

// ------------------------------------------------------------------ the commands

void frmRefLawan::backToIdle(bool resetTicks)
{
    mode_ = Mode::Idle;
    editedNumber_.clear();
    AturModeIsi(false, Forms::kReadOnlyColour);
    KosongkanIsian();
    lvRef->setEnabled(true);
    cmdSave->setText(QStringLiteral("&Simpan"));
    cmdSave->setEnabled(false);
    cmdAdd->setText(QStringLiteral("&Tambah"));
    cmdEdit->setText(QStringLiteral("&Ubah"));
    // With resetTicks false the tick count and the commands stay as they were.
    if (resetTicks) {
        ticked_ = 0;
        AturTombolPilih(0);
    }
}

void frmRefLawan::startAdding()
{
    cmdSave->setText(QStringLiteral("&Simpan"));
    cmdSave->setEnabled(true);
    AktifkanIsian(true);
    SetFocus(mskNPWP);
    cmdAdd->setText(QStringLiteral("&Batal"));
    AturModeIsi(true, QColor());
    // This skip_ lets focus leave the still-empty number box without a refusal.
    skip_ = true;
    lvRef->setEnabled(false);
    mode_ = Mode::Adding;
}

void frmRefLawan::cmdAdd_Click()
{
    if (!isLoaded())
        return;
    if (mode_ == Mode::Adding)
        backToIdle(false);  // "&Batal": the list is not queried again
    else
        startAdding();
}

void frmRefLawan::cmdEdit_Click()
{
    if (!isLoaded())
        return;
    // Cancelling an edit also re-reads the list and resets the tick count and the commands.
    if (mode_ == Mode::Editing) {  // "&Batal"
        backToIdle(false);
        BukaData();
        ticked_ = 0;
        AturTombolPilih(0);
        return;
    }
    const std::vector<QTreeWidgetItem *> ticked = Forms::tickedRows(lvRef);
    if (ticked.empty())
        return;
    AturModeIsi(true, QColor());
    cmdSave->setText(QStringLiteral("&Update"));
    cmdSave->setEnabled(true);
    // The first ticked row's key is stored as editedNumber_ before TampilLawan runs, and
    // TampilLawan sets it again from the row it loads.
    const QString key = Forms::rowKey(ticked.front());
    editedNumber_ = key;
    mode_ = Mode::Editing;
    TampilLawan(key);
    cmdEdit->setText(QStringLiteral("&Batal"));
    cmdDelete->setEnabled(false);
    lvRef->setEnabled(false);
}

void frmRefLawan::cmdDelete_Click()
{
    if (!isLoaded())
        return;
    // Answering no skips the deletes, but the list is still re-read below.
    if (Platform::MsgBox(cp::kAskDelete, mb::YesNo + mb::Information, cp::kKonfirmasi) == mb::Yes) {
        // Each number once, in list order: one statement deletes all its rows.
        std::vector<QString> keys;
        // Keys are kept once each in list order: ticked rows with keys A, B, A give the deletes A
        // then B.
        std::set<QString> seen;
        for (QTreeWidgetItem *item : Forms::tickedRows(lvRef)) {
            const QString key = Forms::rowKey(item);
            if (seen.insert(key).second)
                keys.push_back(key);
        }
        int deleted = 0, notDeleted = 0;
        for (const QString &key : keys) {
            const cp::Change c = cp::remove(gCon, *gLib, key);
            if (c.stored()) {
                ++deleted;
                continue;
            }
            ++notDeleted;
            // Only a Failed change with a failing report shows it; any other unstored change is
            // just counted.
            if (c.kind == cp::Change::Failed && !c.report.ok())
                c.report.show();
        }
        if (!isLoaded())
            return;
        // When everything was deleted, one message says so; otherwise the message gives both
        // counts.
        if (notDeleted == 0)
            Platform::MsgBox(cp::kDeleted, mb::Information, cp::kKonfirmasi);
        else
            Platform::MsgBox(cp::deletedCount(deleted, notDeleted), mb::Exclamation, cp::kKonfirmasi);
    }
    if (!isLoaded())
        return;
    // Whatever the answer, the list is re-read and the tick count and commands return to none
    // ticked.
    BukaData();
    ticked_ = 0;
    AturTombolPilih(0);
}

void frmRefLawan::cmdSave_Click()
{
    // In the idle mode a save click does nothing.
    if (!isLoaded() || mode_ == Mode::Idle)
        return;
    try {
        const cp::Draft d = draft();
        if (refuse(cp::validate(d)))
            return;
        const bool editing = mode_ == Mode::Editing;
        const std::optional<QString> edited = editing ? std::optional<QString>(editedNumber_) : std::nullopt;
        // When editing, the duplicate check gets the loaded number; when adding, it gets none.
        // Each message it returns goes through refuse.
        if (const Platform::Messages told = cp::checkDuplicate(gCon, *gLib, d.number, edited);
            !told.empty()) {
            for (const Platform::Failure &f : told)
                refuse(f);
            return;
        }
        const cp::Values values = cp::valuesOf(d);
        const cp::Change change = editing ? cp::update(gCon, *gLib, values, editedNumber_)
                                           : cp::insert(gCon, *gLib, values);
        if (!change.stored()) {
            // Nothing stored: the window stays in its mode with what was typed.
            if (!change.report.ok())
                change.report.show();
            return;
        }
        if (!isLoaded())
            return;
        // The list is re-read before the success message is shown.
        BukaData();
        if (editing) {
            Platform::MsgBox(cp::kUpdated, mb::Information, cp::kKonfirmasi);
            if (isLoaded())
                backToIdle(true);
            return;
        }
        const int answer = Platform::MsgBox(cp::kSavedAskNext, mb::YesNo + mb::Question, cp::kKonfirmasi);
        if (!isLoaded())
            return;
        // A yes keeps the window in adding with an empty entry and skip_ set again; a no returns
        // to idle with the ticks reset.
        if (answer == mb::Yes) {
            KosongkanIsian();
            SetFocus(mskNPWP);
            skip_ = true;
        } else {
            backToIdle(true);
        }
    } catch (const std::exception &e) {
        Platform::MsgBox(Platform::errorDescription(e), mb::OKOnly);
    }
}

void frmRefLawan::cmdClose_Click() { Unload(); }
