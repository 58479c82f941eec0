/*
 * Shows the numbered attachment texts in a list and lets the user add a text under a newly issued
 * number or change the wording of a ticked one. Core::attachmentTexts does all reading and
 * writing. build creates the controls from two tables and wires the list and buttons to the
 * handlers, and Form_Load resets the state and fills the list through BukaData. cmdAdd and cmdEdit
 * choose their action by the caption they show, so the captions carry the mode: a first click
 * opens adding or changing, a second click saves, and cmdDelete's showStart returns to the start.
 * oldText_ keeps the text as loaded so a change can send both wordings, and ticking_ keeps the
 * list's two tick handlers from re-entering each other.
 */
#include "UI/lists/frmRefLampDASK.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "core/lists/AttachmentTexts.h"
#include "UI/forms/ControlTable.h"
#include "UI/forms/DialogDesign.h"
#include "UI/forms/ListView.h"
#include "UI/mdlLIRNQEL.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include <vector>

namespace mb = Platform::mb;
namespace texts = Core::attachmentTexts;
using namespace mdlLIRNQEL;

namespace {

// cmdAdd_Click and cmdEdit_Click compare their button's caption with these constants to tell the
// mode, so any caption set on those buttons must come from here.
const QString kTambah = QStringLiteral("&Tambah");
const QString kSimpan = QStringLiteral("&Simpan");
const QString kUbah = QStringLiteral("&Ubah");
const QString kUpdate = QStringLiteral("&Update");

using namespace Forms;  // the control table's row, kinds and styles

// Most controls share the window's help number; only the first two commands carry their own,
// kHelpAdd and kHelpEdit.
constexpr long kHelp = frmRefLampDASK::kHelpWindow;

// The entry, at load the number never editable and the text disabled; the
// list follows it.
const ControlRow kEntry[] = {
    {"lblNo", -1, Kind::Label, 120, 690, 1095, 255, 0, "Nomor", Plain},
    {"txtNo", -1, Kind::Box, 1260, 660, 735, 315, 0, "", Centred | Disabled, kHelp},
    {"lblKet", -1, Kind::Label, 120, 1050, 1095, 255, 0, "Keterangan", Plain},
    {"txtKet", -1, Kind::Box, 1260, 1020, 6060, 315, texts::kMaxLength, "", Inactive, kHelp},
};

// The commands; the captions of the first two are the mode's.
const ControlRow kCommands[] = {
    {"cmdAdd", -1, Kind::Button, 120, 4950, 1140, 375, 0, "", Plain, frmRefLampDASK::kHelpAdd},
    {"cmdEdit", -1, Kind::Button, 1320, 4950, 1140, 375, 0, "", Plain, frmRefLampDASK::kHelpEdit},
    {"cmdDelete", -1, Kind::Button, 2520, 4950, 1140, 375, 0, "&Batal", Inactive, kHelp},
    {"cmdClose", -1, Kind::Button, 6180, 4950, 1140, 375, 0, "&Keluar", Plain, kHelp},
};

}  // namespace

// ------------------------------------------------------------------ the window

frmRefLampDASK::frmRefLampDASK() : Form(QStringLiteral("frmRefLampDASK"))
{
    // The dialog has a fixed size of 7530 by 5850 and the texts' caption.
    Forms::dialog::fixed(design_, texts::kCaption, 7530, 5850);
}

void frmRefLampDASK::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::dialog::plainFont();

    // The heading band is 7440 wide, just inside the dialog's 7530.
    lblHeading = Forms::headingBand(me, texts::kHeading, 7440);

    // The entry rows are created first and then bound to the fields of the same names.
    Forms::makeControls(kEntry, me, &plain);
    FORMS_BIND(me, lblNo);
    FORMS_BIND(me, txtNo);
    FORMS_BIND(me, lblKet);
    FORMS_BIND(me, txtKet);

    // The list is built by hand rather than from a table: it has single whole-row selection, no
    // in-place editing, no tree decoration and fixed columns.
    lvLamp = new LampListView(me);
    lvLamp->setObjectName(QStringLiteral("lvLamp"));
    lvLamp->setFont(plain);
    lvLamp->setRootIsDecorated(false);
    lvLamp->setItemsExpandable(false);
    lvLamp->setUniformRowHeights(true);
    lvLamp->setAllColumnsShowFocus(true);
    lvLamp->setSelectionMode(QAbstractItemView::SingleSelection);
    lvLamp->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvLamp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvLamp->header()->setSectionsMovable(false);
    lvLamp->header()->setStretchLastSection(false);
    Forms::setColumns(lvLamp, {{"No.", 600}, {"KETERANGAN", 6300}});
    // At top 1440 with height 3390 the list ends at 4830. That puts it below the text box (1020 +
    // 315 = 1335) and above the commands at 4950.
    Forms::place(lvLamp, 120, 1440, 7200, 3390);

    Forms::makeControls(kCommands, me, &plain);
    FORMS_BIND(me, cmdAdd);
    FORMS_BIND(me, cmdEdit);
    FORMS_BIND(me, cmdDelete);
    FORMS_BIND(me, cmdClose);
    // The command table leaves the first two captions empty. The start captions are set here from
    // the constants the click handlers compare against.
    cmdAdd->setText(kTambah);
    cmdEdit->setText(kUbah);

    // The text selects itself on entry and refuses the apostrophe; Enter is
    // an ordinary key there.
    box(txtKet, Forms::SelectAllOnEntry | Forms::NoApostrophe);

    // Clicks and tick changes both lead to handlers that call setCheckState. The ticking_ flag
    // keeps each handler from reacting to the other's changes.
    connect(lvLamp, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { lvLamp_ItemClick(item); });
    connect(lvLamp, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { lvLamp_ItemCheck(item); });
    onClick(cmdAdd, [this] { cmdAdd_Click(); });
    onClick(cmdEdit, [this] { cmdEdit_Click(); });
    onClick(cmdDelete, [this] { cmdDelete_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
}

void frmRefLampDASK::SetHelpContext()
{
    // The window gets its own help number, then every row of both tables and the list get theirs.
    HelpContextID = kHelpWindow;
    Forms::setHelpContexts(kEntry, me());
    Forms::setHelpContext(lvLamp, kHelpWindow);
    Forms::setHelpContexts(kCommands, me());
}

void frmRefLampDASK::Form_Load()
{
    // The window is reached through instance(), so each load clears what a previous opening left
    // behind.
    oldText_.clear();
    ticking_ = false;
    SetHelpContext();
    CenterForm(*this);
    // The list is filled after the window is centred, and BukaData does nothing if the window did
    // not load.
    BukaData();
}

void frmRefLampDASK::Form_Unload(bool &)
{
    oldText_.clear();
    ticking_ = false;
}

void frmRefLampDASK::BukaData()
{
    if (!isLoaded())
        return;
    const Platform::Result<std::vector<Core::ListRow>> rows = texts::rows(gCon, *gLib);
    if (!rows.ok()) {
        rows.show();
        return;
    }
    Forms::fillList(lvLamp, *rows, true);
}

std::optional<qint16> frmRefLampDASK::AmbilKodeBaru()
{
    const Platform::Result<std::optional<qint64>> next = texts::newNumber(gCon, *gLib);
    // show is called on every outcome. A failed read, or a read that gives no number, returns
    // nothing.
    next.show();
    if (!next.ok() || !*next)
        return std::nullopt;
    gLib.release();
    // A number that was read still has to pass checkNewNumber. If it is refused, the refusal is
    // shown and nothing is returned; only an accepted number is narrowed to qint16.
    if (const Core::Verdict refused = texts::checkNewNumber(**next); !refused.ok()) {
        refused.show();
        return std::nullopt;
    }
    return static_cast<qint16>(**next);
}

void frmRefLampDASK::TampilReferensi(qint16 kode)
{
    const Platform::Result<std::optional<texts::Text>> found = texts::find(gCon, *gLib, kode);
    found.show();
    // Nothing is loaded for a failed read, for a number with no text, or if the window closed in
    // the meantime. Otherwise the stored wording is also kept in oldText_, and the change
    // statement later needs it.
    if (!found.ok() || !*found || !isLoaded())
        return;
    const std::optional<texts::Text> &row = *found;
    txtNo->setText(QString::number(row->kode));
    txtKet->setText(row->keterangan);
    oldText_ = row->keterangan;
    enableText();
    SetFocus(txtKet);
}

// Refusals name a field by index. Only texts::kTextBox maps to a widget; every other index gives
// none.
QWidget *frmRefLampDASK::control(int index) const { return index == texts::kTextBox ? txtKet : nullptr; }

std::optional<qint16> frmRefLampDASK::shownNumber() const
{
    bool ok = false;
    const int kode = txtNo->text().toInt(&ok);
    // The box must hold an integer from -32768 to texts::kMaxKode. An empty box, text such as
    // "abc", or a larger value all give nothing.
    if (!ok || kode < -32768 || kode > texts::kMaxKode)
        return std::nullopt;
    return static_cast<qint16>(kode);
}

void frmRefLampDASK::disableText()
{
    // Disabling and the read-only look always go together, here and in enableText.
    txtKet->setEnabled(false);
    Forms::setReadOnlyLook(txtKet, true);
}

void frmRefLampDASK::enableText()
{
    txtKet->setEnabled(true);
    Forms::setReadOnlyLook(txtKet, false);
}

void frmRefLampDASK::cmdAdd_Click()
{
    if (!isLoaded())
        return;
    // Adding opens only once a number is in hand. The number is shown, the text box opened, the
    // caption turned to the save caption, changing locked and the list disabled for the whole of
    // adding.
    if (cmdAdd->text() == kTambah) {
        // Without a number to give, the window stays as it is.
        const std::optional<qint16> kode = AmbilKodeBaru();
        if (!kode || !isLoaded())
            return;
        txtNo->setText(QString::number(*kode));
        enableText();
        SetFocus(txtKet);
        cmdAdd->setText(kSimpan);
        cmdAdd->setEnabled(true);
        cmdEdit->setEnabled(false);
        cmdDelete->setEnabled(true);
        lvLamp->setEnabled(false);
        return;
    }

    // "&Simpan"
    const Platform::Result<texts::Written> added = texts::add(gCon, *gLib, shownNumber(), txtKet->text());
    // The add counts only when refuse lets it pass, its value is exactly Stored and the window is
    // still loaded.
    if (refuse(added) || *added != texts::Written::Stored || !isLoaded())
        return;  // the adding state stays, with the text as typed
    txtKet->clear();
    txtNo->clear();
    Platform::MsgBox(texts::kSaved, mb::Information, texts::kInfoTitle);
    // The message box can stay open while the window is unloaded, so the window is checked again
    // before any control is touched.
    if (!isLoaded())
        return;
    lvLamp->setEnabled(true);
    // The list is re-read before the text box is locked and the start caption restored.
    BukaData();
    disableText();
    cmdAdd->setText(kTambah);
}

void frmRefLampDASK::cmdEdit_Click()
{
    if (!isLoaded())
        return;
    // The caption changes before the ticks are looked at. With no ticked row, the window is
    // therefore in the changing state with an empty entry until cmdDelete restores the start.
    if (cmdEdit->text() == kUbah) {
        cmdEdit->setText(kUpdate);
        cmdAdd->setEnabled(false);
        cmdDelete->setEnabled(true);
        const std::vector<QTreeWidgetItem *> ticked = Forms::tickedRows(lvLamp);
        if (ticked.empty())
            return;  // nothing loaded; the text box stays as it was
        bool ok = false;
        // The first ticked row's key goes through the same integer range as shownNumber before it
        // is loaded.
        const int kode = Forms::rowKey(ticked.front()).toInt(&ok);
        if (!ok || kode < -32768 || kode > texts::kMaxKode)
            return;
        TampilReferensi(static_cast<qint16>(kode));
        return;
    }

    // "&Update"
    const Platform::Result<texts::Written> changed =
        texts::change(gCon, *gLib, shownNumber(), oldText_, txtKet->text());
    // Unlike the add, which needs exactly Stored, here only NotStored keeps the state; any other
    // Written value counts as stored.
    if (refuse(changed) || *changed == texts::Written::NotStored || !isLoaded())
        return;  // the changing state stays, with the text as typed
    Platform::MsgBox(texts::kChanged, mb::Information, texts::kInfoTitle);
    if (!isLoaded())
        return;
    // The list is re-read first, then the entry and the kept wording are cleared and the start
    // captions are restored.
    BukaData();
    txtNo->clear();
    txtKet->clear();
    oldText_.clear();
    cmdEdit->setText(kUbah);
    cmdAdd->setEnabled(true);
    cmdDelete->setEnabled(false);
}

void frmRefLampDASK::showStart()
{
    // This returns every control to the start state from either adding or changing: the entry is
    // emptied and locked, both commands show their start captions, cmdDelete is disabled and the
    // list is re-read and enabled.
    txtNo->clear();
    txtKet->clear();
    oldText_.clear();
    disableText();
    cmdAdd->setEnabled(true);
    cmdAdd->setText(kTambah);
    cmdEdit->setEnabled(true);
    cmdEdit->setText(kUbah);
    cmdDelete->setEnabled(false);
    BukaData();
    lvLamp->setEnabled(true);
}

void frmRefLampDASK::cmdDelete_Click()
{
    if (isLoaded())
        showStart();
}

void frmRefLampDASK::cmdClose_Click() { Unload(); }

void frmRefLampDASK::untickOthers(QTreeWidgetItem *item)
{
    // Its callers set ticking_ before calling it, so each untick's itemChanged stops at the guard
    // in lvLamp_ItemCheck.
    for (QTreeWidgetItem *other : Forms::tickedRows(lvLamp)) {
        if (other != item)
            other->setCheckState(0, Qt::Unchecked);
    }
}

void frmRefLampDASK::lvLamp_ItemClick(QTreeWidgetItem *item)
{
    // This acts only on a selected row and never during a tick change the window is making itself.
    // Clicking a ticked row unticks it; clicking an unticked row ticks it and clears every other
    // tick, which leaves at most one ticked row.
    if (!item || ticking_ || !item->isSelected())
        return;
    ticking_ = true;
    if (item->checkState(0) == Qt::Checked) {
        item->setCheckState(0, Qt::Unchecked);
    } else {
        item->setCheckState(0, Qt::Checked);
        untickOthers(item);
    }
    ticking_ = false;
}

void frmRefLampDASK::lvLamp_ItemCheck(QTreeWidgetItem *item)
{
    if (!item || ticking_ || item->checkState(0) != Qt::Checked)
        return;  // taking a tick away needs nothing more
    // A tick on a row that is already selected is taken back. A tick on another row makes that row
    // current and selected, and clears every other tick.
    ticking_ = true;
    if (item->isSelected()) {
        item->setCheckState(0, Qt::Unchecked);
    } else {
        lvLamp->setCurrentItem(item);
        item->setSelected(true);
        untickOthers(item);
    }
    ticking_ = false;
}
