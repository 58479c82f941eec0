/*
 * Shows a modal, paged list of counterparties from which the user picks one. Pick() clears the
 * last choice, shows the dialog and returns choice_, which pick() fills from the selected row just
 * before it unloads the dialog. Form_Load resets the record set, page and tick count, and
 * Form_Activate runs start() once per showing to load the unordered full list. A name search
 * replaces the record set through showRecordset. The page buttons move page_ through
 * Core::pageAfter and redraw through TampilHalaman, and the tick count decides whether Pilih is
 * enabled.
 */
#include "UI/lists/frmFind.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/ComError.h"
#include "Platform/MessageService.h"
#include "core/Statements.h"
#include "core/lists/Counterparty.h"
#include "UI/forms/ControlTable.h"
#include "UI/forms/CounterpartySupport.h"
#include "UI/forms/DialogDesign.h"
#include "UI/forms/ListView.h"
#include "UI/mdlLIRNQEL.h"

namespace mb = Platform::mb;
namespace cp = Core::counterparty;
using namespace mdlLIRNQEL;

namespace {

// Help number for the window and for every control row below that names it.
constexpr long kHelp = 2000;

const std::vector<Forms::ListColumn> kColumns = {
    {"No. Urut", 800}, {"N.P.W.P", 1850}, {"Nama Lawan Transaksi", 2500}};
// Position of "Nama Lawan Transaksi" in kColumns. pick() reads the handed-back name from this
// column, so it must follow the order of kColumns.
constexpr int kNameColumn = 2;

using namespace Forms;  // the control table's row, kinds and styles

// The search by name and the list, whose headers keep the tree view's own
// behaviour (they take no clicks).
const ControlRow kSearch[] = {
    {"", -1, Kind::Label, 120, 150, 2700, 255, 0, "Pencarian Berdasarkan Nama :", Plain},
    {"txtNmWP", -1, Kind::Box, 120, 420, 4440, 315, 0, "", Plain, kHelp},
    {"lvFind", -1, Kind::List, 120, 840, 4440, 3000, 0, "", PlainHeader, kHelp},
};

// The paging row and the commands (in the window's font): "&Cari" and the
// page size are hidden, "&Cari" under "&Pilih".
const ControlRow kPages[] = {
    {"cmdFirstLast", 0, Kind::PageFirst, 120, 3930, 360, 330, 0, "", Suffixed | ParentFont, kHelp},
    {"cmdNextPrevPg", 0, Kind::PagePrevious, 510, 3930, 360, 330, 0, "", Suffixed | ParentFont, kHelp},
    {"lblPg", -1, Kind::Label, 900, 3960, 1800, 285, 0, "", Centred},
    {"cmdNextPrevPg", 1, Kind::PageNext, 2730, 3930, 360, 330, 0, "", Suffixed | ParentFont, kHelp},
    {"cmdFirstLast", 1, Kind::PageLast, 3120, 3930, 360, 330, 0, "", Suffixed | ParentFont, kHelp},
    {"cmdPilih", -1, Kind::Button, 3600, 3930, 960, 375, 0, "&Pilih", ParentFont, kHelp},
    {"cmdFind", -1, Kind::Button, 3600, 3930, 960, 375, 0, "&Cari", Hidden | ParentFont, kHelp},
    {"txtJmlData", -1, Kind::Box, 3000, 420, 600, 315, 0, "", Hidden | ParentFont},
};

}  // namespace

frmFind::frmFind() : Form(QStringLiteral("frmFind"))
{
    Forms::dialog::modal(design_, kCaption, 4785, 5055);
}

std::optional<QString> frmFind::Pick()
{
    frmFind &f = instance();
    // Clearing the choice first is what makes a close without Pilih return nothing, even when an
    // earlier showing made a choice.
    f.choice_.reset();
    f.ShowModal();
    return f.choice_;
}

void frmFind::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::font(QStringLiteral("Tahoma"), 8.25);

    Forms::makeControls(kSearch, me, &plain);
    FORMS_BIND(me, txtNmWP);
    FORMS_BIND(me, lvFind);
    Forms::setColumns(lvFind, kColumns);

    Forms::makeControls(kPages, me, &plain);
    FORMS_BIND_ARRAY(me, cmdFirstLast);
    FORMS_BIND_ARRAY(me, cmdNextPrevPg);
    FORMS_BIND(me, lblPg);
    FORMS_BIND(me, cmdPilih);
    FORMS_BIND(me, cmdFind);
    FORMS_BIND(me, txtJmlData);
    lblPg->setText(Core::kPageLabelBase);
    // The hidden box holds the pick page size that TampilHalaman and pagesOf use.
    txtJmlData->setText(QString::number(cp::kPickPageSize));

    onKeyPress(txtNmWP, [this](int &key) {
        // Enter (key 13) is set to 0 so the key goes no further, and it runs the search.
        if (key == 13) {
            key = 0;
            cmdFind_Click();
        }
    });
    new CounterpartyUi::RowClickTicks(lvFind);
    connect(lvFind, &QTreeWidget::itemClicked, this, [this] { updatePilih(); });
    // Only changes in column 0 recount the ticks. Edits in other columns leave ticked_ as it is.
    connect(lvFind, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int column) {
        if (column == 0)
            ticksChanged();
    });
    // A double click goes straight to pick(), which takes the selected row whatever the tick count
    // is.
    onDblClick(lvFind, [this] {
        try {
            pick();
        } catch (...) {
            // a double click whose choice fails is dropped
        }
    });
    onClick(cmdPilih, [this] { cmdPilih_Click(); });
    onClick(cmdFind, [this] { cmdFind_Click(); });
    onClick(cmdFirstLast[0], [this] { firstPage(); });
    onClick(cmdNextPrevPg[0], [this] { previousPage(); });
    onClick(cmdNextPrevPg[1], [this] { nextPage(); });
    onClick(cmdFirstLast[1], [this] { lastPage(); });
}

void frmFind::SetHelpContext()
{
    HelpContextID = kHelp;
    Forms::setHelpContexts(kSearch, me());
    Forms::setHelpContexts(kPages, me());
}

void frmFind::Form_Load()
{
    rs_.reset();
    page_ = 1;
    ticked_ = 0;
    // With started_ false, the first activation after loading runs start().
    started_ = false;
}

void frmFind::Form_Activate()
{
    // The dialog starts afresh when its showing activates it; coming back to
    // it from a message or from another program does not start it again.
    if (!started_)
        start();
}

void frmFind::Form_Unload(bool &)
{
    rs_.reset();  // the record set is released with the dialog
    started_ = false;
}

void frmFind::start()
{
    // This is set before any step, so a message shown during start() cannot run start() a second
    // time when the dialog is activated again.
    started_ = true;
    CounterpartyUi::placeOnScreen(*this, design_.width, design_.height);
    SetHelpContext();
    setCaption(kCaption);
    try {
        const Platform::Result<Platform::RecordsetPtr> rows = cp::queryUnordered(gCon, *gLib);
        // On a failed read rs_ becomes null. The message is shown and the list is left as it was.
        rs_ = rows.valueOr(nullptr);
        ticked_ = 0;
        if (!rows.ok()) {
            Platform::showInTurn(Core::toldOfRead(rows));
            return;
        }
        // An empty list resets the page label and lets TampilHalaman clear the rows. Otherwise the
        // first page is shown.
        if (rs_->RecordCount() <= 0) {
            lblPg->setText(Core::kPageLabelBase);
            TampilHalaman();
        } else {
            page_ = 1;
            TampilHalaman();
        }
    } catch (const std::exception &e) {
        Platform::MsgBox(Platform::errorDescription(e), mb::OKOnly);
    }
}

void frmFind::TampilHalaman()
{
    // The controls exist only while the dialog is loaded.
    if (!isLoaded())
        return;
    lvFind->clear();
    // Dropping all columns and setting them again restores the headers after clear().
    lvFind->setColumnCount(0);
    Forms::setColumns(lvFind, kColumns);
    // With no open record set or no rows, the list stays empty and the page label keeps whatever
    // text the caller left.
    if (!rs_ || !rs_->isOpen() || rs_->RecordCount() <= 0)
        return;
    // The label shows page_ out of Core::pageCount of the record count at kPickPageSize rows per
    // page.
    lblPg->setText(Core::pageLabel(Core::kPageLabelBase, page_, Core::pageCount(rs_->RecordCount(), cp::kPickPageSize)));
    Forms::fillList(lvFind, cp::pickPage(*rs_, page_), true);
}

void frmFind::showRecordset(const Platform::Result<Platform::RecordsetPtr> &rs)
{
    // rs_ is replaced even when the search fails. The old rows then stay in view while pagesOf
    // reports 0 pages for the page buttons.
    rs_ = rs.valueOr(nullptr);
    ticked_ = 0;
    if (!rs.ok()) {
        rs.show();
        return;  // the list keeps its rows
    }
    if (rs_->RecordCount() <= 0) {
        lblPg->setText(Core::kPageLabelBase);
        TampilHalaman();
        return;
    }
    page_ = 1;
    TampilHalaman();
}

void frmFind::cmdFind_Click()
{
    if (!isLoaded())
        return;
    try {
        // The name is searched as typed, and the result is ordered by name.
        showRecordset(cp::searchByName(gCon, *gLib, txtNmWP->text(), cp::SearchOrder::ByName));
    } catch (...) {
        // a search that fails ends without a message of its own
    }
}

void frmFind::toPage(long page)
{
    // A target of zero or less is ignored: the page, the ticks and the list stay as they are.
    if (page <= 0)
        return;
    try {
        page_ = page;
        ticked_ = 0;  // the new page has no ticked row
        TampilHalaman();
    } catch (...) {
        // a page that cannot be shown ends without a message
    }
}

namespace {

long pagesOf(const Platform::RecordsetPtr &rs)
{
    // A missing or closed record set counts as zero pages.
    if (!rs || !rs->isOpen())
        return 0;
    return Core::pageCount(rs->RecordCount(), cp::kPickPageSize);
}

}  // namespace

// Each page button computes its target from page_ and the page count, then hands it to toPage.
void frmFind::firstPage() { toPage(Core::pageAfter(Core::PageStep::First, page_, pagesOf(rs_))); }

void frmFind::previousPage() { toPage(Core::pageAfter(Core::PageStep::Previous, page_, pagesOf(rs_))); }

void frmFind::nextPage() { toPage(Core::pageAfter(Core::PageStep::Next, page_, pagesOf(rs_))); }

void frmFind::lastPage() { toPage(Core::pageAfter(Core::PageStep::Last, page_, pagesOf(rs_))); }

void frmFind::ticksChanged()
{
    // The count is read again from the list rather than kept as a running total, so ticks made in
    // any way are counted.
    ticked_ = Forms::tickedCount(lvFind);
    updatePilih();
}

void frmFind::updatePilih()
{
    // Pilih is enabled only with exactly one ticked row. No ticks, or two or more, leave it
    // disabled.
    if (isLoaded())
        cmdPilih->setEnabled(ticked_ == 1);
}

void frmFind::pick()
{
    if (!isLoaded())
        return;
    // The first selected row is handed back, whichever rows are ticked. If no row is selected,
    // nothing happens and the dialog stays open.
    for (int i = 0; i < lvFind->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvFind->topLevelItem(i);
        if (item->isSelected()) {
            choice_ = cp::handBack(Forms::rowKey(item), item->text(kNameColumn));
            // Unloading ends the modal showing, so Pick() returns choice_. The loop stops at once
            // because the controls may be gone.
            Unload();
            return;
        }
    }
}

void frmFind::cmdPilih_Click()
{
    try {
        pick();
    } catch (...) {
        // a choice that fails ends without a message
    }
}
