#include "UI/returns/frmHapusSPT.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "UI/core/returns/ReturnDeletion.h"
#include "UI/forms/ListView.h"
#include "UI/mdlLIRNQEL.h"

#include <QHeaderView>
#include <QLocale>
#include <QSignalBlocker>

namespace mb = Platform::mb;
namespace del = Core::returnDeletion;
using namespace mdlLIRNQEL;

namespace {

// The first day of the month of `d`: the picker keeps only month and year.
QDate firstOfMonth(const QDate &d) { return QDate(d.year(), d.month(), 1); }

// The list row an item shows, with the key it keeps.
Core::ListRow rowOf(const QTreeWidgetItem *item)
{
    Core::ListRow row{{}, Forms::rowKey(item)};
    for (int c = 0; c < item->columnCount(); ++c)
        row.texts << item->text(c);
    return row;
}

}  // namespace

frmHapusSPT::frmHapusSPT() : Form(QStringLiteral("frmHapusSPT"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::FixedSingle;
    design_.minButton = false;
    design_.maxButton = false;
    design_.showInTaskbar = false;
    design_.caption = del::kCaption;
    design_.width = 7230;
    design_.height = 5970;
    setDesignFont(Forms::font(QStringLiteral("Tahoma"), 8.25));
}

void frmHapusSPT::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::font(QStringLiteral("Tahoma"), 8.25);

    lblHeading = Forms::headingBand(me, del::kHeading, 7140);

    lblFilter = new QLabel(QStringLiteral("FILTER DATA :"), me);
    lblFilter->setFont(Forms::font(QStringLiteral("Tahoma"), 8.25, true));
    Forms::place(lblFilter, 120, 630, 1260, 255);
    chkFilter[0] = new QCheckBox(QStringLiteral("Masa Pajak :"), me);
    chkFilter[0]->setObjectName(QStringLiteral("chkFilter0"));
    chkFilter[0]->setFont(plain);
    Forms::place(chkFilter[0], 1440, 600, 1260, 285);
    dtMsPjk = new QDateEdit(me);
    dtMsPjk->setObjectName(QStringLiteral("dtMsPjk"));
    dtMsPjk->setFont(plain);
    // Indonesian month names whatever the system's locale.
    dtMsPjk->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    dtMsPjk->setDisplayFormat(QStringLiteral("MMMM- yyyy"));
    dtMsPjk->setCalendarPopup(true);
    dtMsPjk->setDate(firstOfMonth(Platform::Regional::today()));
    // Until the filter box is ticked the picker has no say.
    dtMsPjk->setEnabled(false);
    Forms::place(dtMsPjk, 2760, 570, 2040, 315);

    lvBEXOS = new LampListView(me);
    lvBEXOS->setObjectName(QStringLiteral("lvBEXOS"));
    lvBEXOS->setFont(plain);
    lvBEXOS->setRootIsDecorated(false);
    lvBEXOS->setItemsExpandable(false);
    lvBEXOS->setUniformRowHeights(true);
    lvBEXOS->setAllColumnsShowFocus(true);
    lvBEXOS->setSelectionMode(QAbstractItemView::SingleSelection);
    lvBEXOS->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvBEXOS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvBEXOS->header()->setSectionsMovable(false);
    lvBEXOS->header()->setStretchLastSection(false);
    Forms::setColumns(lvBEXOS, {{"No. Urut", 900}, {"SPT", 2100}, {"Kode Form", 1300}, {"Masa Pajak", 1300},
                                {"Pembetulan", 1100}});
    Forms::place(lvBEXOS, 120, 1020, 6900, 3810);

    auto button = [&](const QString &caption, const QString &name, double left) {
        auto *b = new QPushButton(caption, me);
        b->setObjectName(name);
        b->setFont(plain);
        Forms::place(b, left, 4980, 1260, 375);
        return b;
    };
    cmdDelete = button(QStringLiteral("&Hapus SPT"), QStringLiteral("cmdDelete"), 120);
    cmdHelp = button(QStringLiteral("&Help"), QStringLiteral("cmdHelp"), 4440);
    cmdClose = button(QStringLiteral("&Keluar"), QStringLiteral("cmdClose"), 5760);
    cmdClose->setToolTip(QStringLiteral("Tombol digunakan untuk keluar"));
    cmdDelete->setEnabled(false);

    const std::vector<QWidget *> order = {chkFilter[0], dtMsPjk, lvBEXOS, cmdDelete, cmdHelp, cmdClose};
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    connect(chkFilter[0], &QCheckBox::toggled, this, [this] { chkFilter_Click(0); });
    connect(dtMsPjk, &QDateEdit::dateChanged, this, [this] { dtMsPjk_Change(); });
    connect(lvBEXOS, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { lvBEXOS_ItemClick(item); });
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

void frmHapusSPT::LoadByMasa(int month, int year) { FillList(del::returnsOfMonth(gCon, *gLib, gNPWP, month, year)); }

void frmHapusSPT::UpdateDeleteButton()
{
    if (isLoaded())
        cmdDelete->setEnabled(Forms::tickedCount(lvBEXOS) > 0);
}

void frmHapusSPT::chkFilter_Click(int)
{
    if (!isLoaded())
        return;
    if (!chkFilter[0]->isChecked()) {
        dtMsPjk->setEnabled(false);
        LoadAll();
        return;
    }
    dtMsPjk->setEnabled(true);
    {
        // One load follows below.
        const QSignalBlocker quiet(dtMsPjk);
        dtMsPjk->setDate(firstOfMonth(Platform::Regional::today()));
    }
    LoadByMasa(dtMsPjk->date().month(), dtMsPjk->date().year());
}

void frmHapusSPT::dtMsPjk_Change()
{
    if (!isLoaded())
        return;
    const QDate picked = dtMsPjk->date();
    if (picked.day() != 1) {
        dtMsPjk->setDate(firstOfMonth(picked));  // its own change loads
        return;
    }
    LoadByMasa(picked.month(), picked.year());
}

void frmHapusSPT::lvBEXOS_ItemClick(QTreeWidgetItem *item)
{
    if (item)
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void frmHapusSPT::cmdDelete_Click()
{
    if (!isLoaded())
        return;
    if (Platform::MsgBox(del::kAskDelete, mb::YesNo + mb::Question, del::kAskTitle) != mb::Yes || !isLoaded())
        return;
    std::vector<del::Result> results;
    for (int i = 0; i < lvBEXOS->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvBEXOS->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        const Core::ListRow row = rowOf(item);
        const del::Outcome outcome = del::deleteReturn(gCon, *gLib, gNPWP, row);
        if (!isLoaded())
            return;
        if (outcome == del::Outcome::NotLatest)
            item->setCheckState(0, Qt::Unchecked);
        results.push_back({row, outcome});
    }
    const Core::Refusal message = del::finalMessage(results);
    Platform::MsgBox(message.text, message.style, message.title);
    LoadAll();
}

void frmHapusSPT::cmdClose_Click() { Unload(); }

void frmHapusSPT::cmdHelp_Click() { ShowHelpContext(1, del::kHelpContext); }
