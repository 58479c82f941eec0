/*
 * Runs the return deletion window. It lists returns with a tick box on each row, can narrow the
 * list to one month, and deletes the ticked rows one at a time through Core::returnDeletion after
 * a yes/no question. Both loads go through the Result overload of FillList: it shows any failure,
 * then fills the list with the rows read, or with none. After the deletion loop, a final message
 * built from each row's fate is shown, and the list is loaded again with every return.
 */
#include "UI/returns/frmHapusSPT.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "core/returns/ReturnDeletion.h"
#include "UI/forms/ControlTable.h"
#include "UI/forms/DialogDesign.h"
#include "UI/mdlLIRNQEL.h"
#include "UI/returns/ReturnListUi.h"

#include <QSignalBlocker>

namespace mb = Platform::mb;
namespace del = Core::returnDeletion;
using namespace mdlLIRNQEL;

namespace {

// The list row an item shows, with the key it keeps.
Core::ListRow rowOf(const QTreeWidgetItem *item)
{
    // The row key is copied from the item, so deleteReturn gets the key the row was loaded with.
    // The texts are rebuilt from every column.
    Core::ListRow row{{}, Forms::rowKey(item)};
    for (int c = 0; c < item->columnCount(); ++c)
        row.texts << item->text(c);
    return row;
}

// The filter's caption; the filter box and the month follow it.
const Forms::ControlRow kFilter[] = {
    {"lblFilter", -1, Forms::Kind::Label, 120, 630, 1260, 255, 0, "FILTER DATA :", Forms::Bold},
};

}  // namespace

frmHapusSPT::frmHapusSPT() : Form(QStringLiteral("frmHapusSPT"))
{
    Forms::dialog::fixed(design_, del::kCaption, 7230, 5970);
}

void frmHapusSPT::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::dialog::plainFont();

    lblHeading = Forms::headingBand(me, del::kHeading, 7140);

    Forms::makeControls(kFilter, me, &plain);
    FORMS_BIND(me, lblFilter);
    chkFilter[0] = ReturnListUi::filterBox(me, QStringLiteral("Masa Pajak :"), QStringLiteral("chkFilter0"), plain,
                                           1440, 600);
    dtMsPjk = ReturnListUi::monthPicker(me, plain, 2760, 570);

    lvBEXOS = ReturnListUi::list(me, QStringLiteral("lvBEXOS"), plain,
                                 {{"No. Urut", 900}, {"SPT", 2100}, {"Kode Form", 1300}, {"Masa Pajak", 1300},
                                  {"Pembetulan", 1100}},
                                 120, 1020, 6900);

    const auto button = [me](const QString &caption, const QString &name, double left) {
        return Forms::dialog::button(me, caption, name, left, 4980, 1260);
    };
    cmdDelete = button(QStringLiteral("&Hapus SPT"), QStringLiteral("cmdDelete"), 120);
    cmdHelp = button(QStringLiteral("&Help"), QStringLiteral("cmdHelp"), 4440);
    cmdClose = button(QStringLiteral("&Keluar"), QStringLiteral("cmdClose"), 5760);
    cmdClose->setToolTip(QStringLiteral("Tombol digunakan untuk keluar"));
    // Delete stays off until a row is ticked, and UpdateDeleteButton turns it on.
    cmdDelete->setEnabled(false);

    Forms::dialog::tabOrder({chkFilter[0], dtMsPjk, lvBEXOS, cmdDelete, cmdHelp, cmdClose});

    connect(chkFilter[0], &QCheckBox::toggled, this, [this] { chkFilter_Click(0); });
    connect(dtMsPjk, &QDateEdit::dateChanged, this, [this] { dtMsPjk_Change(); });
    connect(lvBEXOS, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { lvBEXOS_ItemClick(item); });
    // Every tick change, including those made by turnTick and by the deletion loop, goes through
    // UpdateDeleteButton.
    connect(lvBEXOS, &QTreeWidget::itemChanged, this, [this] { UpdateDeleteButton(); });
    onClick(cmdDelete, [this] { cmdDelete_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
}

void frmHapusSPT::Form_Load()
{
    try {
        HelpContextID = del::kHelpContext;
        for (QWidget *w : {static_cast<QWidget *>(lvBEXOS), static_cast<QWidget *>(chkFilter[0]),
                           static_cast<QWidget *>(dtMsPjk), static_cast<QWidget *>(cmdDelete),
                           static_cast<QWidget *>(cmdClose), static_cast<QWidget *>(cmdHelp)})
            Forms::setHelpContext(w, del::kHelpContext);
        CenterForm(*this);
        // LoadAll asks for the returns without gNPWP, while the month filter passes gNPWP.
        LoadAll();
    } catch (const std::exception &) {
        // The window opens as far as it got.
    }
}

void frmHapusSPT::FillList(const std::vector<Core::ListRow> &rows)
{
    if (!isLoaded())
        return;
    Forms::fillList(lvBEXOS, rows, true);
    UpdateDeleteButton();
}

void frmHapusSPT::LoadAll() { FillList(del::allReturns(gCon, *gLib)); }

void frmHapusSPT::LoadByMasa(int month, int year) { FillList(del::returnsOfMonth(gCon, *gLib, gNPWP, {month, year})); }

// On a failed read, the failure is shown and the list is emptied.
void frmHapusSPT::FillList(const Platform::Result<std::vector<Core::ListRow>> &rows)
{
    rows.show();
    FillList(rows.valueOr({}));
}

void frmHapusSPT::UpdateDeleteButton()
{
    if (isLoaded())
        cmdDelete->setEnabled(Forms::tickedCount(lvBEXOS) > 0);
}

void frmHapusSPT::chkFilter_Click(int)
{
    if (!isLoaded())
        return;
    // Unticking disables the picker and reloads every return, and the picker keeps its date.
    if (!chkFilter[0]->isChecked()) {
        dtMsPjk->setEnabled(false);
        LoadAll();
        return;
    }
    dtMsPjk->setEnabled(true);
    {
        // One load follows below.
        const QSignalBlocker quiet(dtMsPjk);
        dtMsPjk->setDate(ReturnListUi::firstOfMonth(Platform::Regional::today()));
    }
    // With the picker on the 1st of month 4 of 2010, this loads the returns of 4/2010 for gNPWP.
    LoadByMasa(dtMsPjk->date().month(), dtMsPjk->date().year());
}

void frmHapusSPT::dtMsPjk_Change()
{
    // As in the print dialog, a date off the 1st is moved there first, and the second change does
    // the load.
    if (isLoaded() && ReturnListUi::onFirstOfMonth(dtMsPjk))
        LoadByMasa(dtMsPjk->date().month(), dtMsPjk->date().year());
}

void frmHapusSPT::lvBEXOS_ItemClick(QTreeWidgetItem *item) { ReturnListUi::turnTick(item); }

void frmHapusSPT::cmdDelete_Click()
{
    if (!isLoaded())
        return;
    // isLoaded is checked again after the question, so the loop runs only in a window still
    // loaded.
    if (Platform::MsgBox(del::kAskDelete, mb::YesNo + mb::Question, del::kAskTitle) != mb::Yes || !isLoaded())
        return;
    std::vector<del::RowFate> results;
    // The rows are walked in list order. The items stay in place until LoadAll refills the list
    // after the loop.
    for (int i = 0; i < lvBEXOS->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvBEXOS->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        const Core::ListRow row = rowOf(item);
        const del::ReturnRemoval removal = del::deleteReturn(gCon, *gLib, gNPWP, row);
        // Each row's failure is shown as it happens. If the window is gone by then, the loop stops
        // with no final message.
        removal.failure.show();
        if (!isLoaded())
            return;
        const del::Fate fate = removal.fate;
        // A row refused as NotLatest loses its tick at once, and its fate is still kept for the
        // final message.
        if (fate == del::Fate::NotLatest)
            item->setCheckState(0, Qt::Unchecked);
        results.push_back({row, fate});
    }
    // The message covers every ticked row tried. The reload lists all returns even while the month
    // filter is ticked.
    del::finalMessage(results).show();
    LoadAll();
}

void frmHapusSPT::cmdClose_Click() { Unload(); }

void frmHapusSPT::cmdHelp_Click() { ShowHelpContext(1, del::kHelpContext); }
