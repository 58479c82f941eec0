/*
 * Runs the print dialog. Form_Load sets the help context and shows every printable sheet. The
 * filter boxes and the picker go through LoadByFilters to load, which queries Core::printList and
 * refills the list through FillList. Every tick change ends in UpdatePrintButton. printing_ is set
 * for as long as cmdPrint_Click runs: it keeps Print and the filters off and makes
 * Form_QueryUnload refuse to close.
 */
#include "UI/returns/frmCetak.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CReportKOVAQEL/clsReportSPT.h"
#include "Platform/Period.h"
#include "Platform/Regional.h"
#include "core/returns/PrintList.h"
#include "UI/forms/DialogDesign.h"
#include "UI/mdlLIRNQEL.h"
#include "UI/returns/ReturnListUi.h"

#include <QSignalBlocker>

using namespace mdlLIRNQEL;
using ReturnListUi::firstOfMonth;

namespace {

// Column indexes of lvReport, in the order build gives its three columns.
enum Column { ColSheet, ColPeriod, ColCorr };

// One sheet to print, read back from its list row.
struct Sheet {
    QString kind;
    Platform::Period period;  // each part as the report server takes it (qint16)
};

// Reads the period column as "month - year" and the correction column as a number, with the row
// key as the kind. A period such as "3 - 2010" gives month 3 and year 2010. "3-2010" does not
// split into two parts, so the row is refused. Any number that fails to parse also returns false.
bool sheetOf(const QTreeWidgetItem *item, Sheet &sheet)
{
    const QStringList period = item->text(ColPeriod).split(QStringLiteral(" - "));
    bool okMonth = false, okYear = false, okCorr = false;
    if (period.size() != 2)
        return false;
    sheet.kind = Forms::rowKey(item);
    sheet.period.month = qint16(period[0].toInt(&okMonth));
    sheet.period.year = qint16(period[1].toInt(&okYear));
    sheet.period.corr = qint16(item->text(ColCorr).toInt(&okCorr));
    return okMonth && okYear && okCorr;
}

}  // namespace

frmCetak::frmCetak() : Form(QStringLiteral("frmCetak"))
{
    // A fixed window of 7230 x 6450 twips.
    Forms::dialog::fixed(design_, kCaption, 7230, 6450);
}

void frmCetak::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::dialog::plainFont();

    lblHeading = Forms::headingBand(me, kHeading, 7140);

    lvReport = ReturnListUi::list(me, QStringLiteral("lvReport"), plain,
                                  {{"DETAIL SPT", 3300}, {"MASA PAJAK", 1800}, {"PEMBETULAN", 1500}}, 120, 600, 6900);
    lvReport->setToolTip(QStringLiteral("Daftar SPT yang bisa dicetak"));

    // The strip under the list: ticks, filters and the month.
    const auto box = [&](const QString &caption, const QString &name, double left, double top) {
        return ReturnListUi::filterBox(me, caption, name, plain, left, top);
    };
    chkSelAll = box(QStringLiteral("&Select All"), QStringLiteral("chkSelAll"), 120, 4530);
    chkMode = box(QStringLiteral("&Filter Data"), QStringLiteral("chkMode"), 120, 4890);
    chkFilter[0] = box(QStringLiteral("Masa Pajak :"), QStringLiteral("chkFilter0"), 1560, 4890);
    chkFilter[1] = box(QStringLiteral("Form Induk"), QStringLiteral("chkFilter1"), 5040, 4890);
    // The two filters stay off until "Filter Data" is ticked, and chkMode_Click turns them on.
    chkFilter[0]->setEnabled(false);
    chkFilter[1]->setEnabled(false);
    dtMsPjk = ReturnListUi::monthPicker(me, plain, 2880, 4860);

    const auto button = [me](const QString &caption, const QString &name, double left) {
        return Forms::dialog::button(me, caption, name, left, 5400, 1260);
    };
    cmdPrint = button(QStringLiteral("&Cetak"), QStringLiteral("cmdPrint"), 120);
    cmdPrint->setToolTip(QStringLiteral("Tombol ini digunakan untuk mencetak"));
    // Print stays off until a row is ticked, and UpdatePrintButton turns it on.
    cmdPrint->setEnabled(false);
    cmdHelp = button(QStringLiteral("&Help"), QStringLiteral("cmdHelp"), 4440);
    cmdClose = button(QStringLiteral("&Keluar"), QStringLiteral("cmdClose"), 5760);
    cmdClose->setToolTip(QStringLiteral("Tombol ini digunakan untuk keluar"));

    Forms::dialog::tabOrder(
        {lvReport, chkSelAll, chkMode, chkFilter[0], dtMsPjk, chkFilter[1], cmdPrint, cmdHelp, cmdClose});

    // toggled fires on ticks set by code as well as by the user. This is why chkMode_Click's
    // setChecked(false) reloads the list through chkFilter_Click.
    connect(chkSelAll, &QCheckBox::toggled, this, [this] { chkSelAll_Click(); });
    connect(chkMode, &QCheckBox::toggled, this, [this] { chkMode_Click(); });
    connect(chkFilter[0], &QCheckBox::toggled, this, [this] { chkFilter_Click(0); });
    connect(chkFilter[1], &QCheckBox::toggled, this, [this] { chkFilter_Click(1); });
    connect(dtMsPjk, &QDateEdit::dateChanged, this, [this] { dtMsPjk_Change(); });
    // A row click goes through turnTick, which fires itemChanged. That reaches lvReport_ItemCheck
    // while rowClick_ is still set.
    connect(lvReport, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { lvReport_ItemClick(item); });
    connect(lvReport, &QTreeWidget::itemChanged, this, [this] { lvReport_ItemCheck(); });
    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
}

void frmCetak::Form_Load()
{
    try {
        HelpContextID = kHelpContext;
        for (QWidget *w : std::initializer_list<QWidget *>{lvReport, chkSelAll, chkMode, chkFilter[0], chkFilter[1],
                                                           dtMsPjk, cmdPrint, cmdClose, cmdHelp})
            Forms::setHelpContext(w, kHelpContext);
        CenterForm(*this);
        // The first list has no filter: every printable sheet.
        LoadAll();
    } catch (const std::exception &) {
        // The window opens as far as it got.
    }
}

void frmCetak::Form_QueryUnload(bool &cancel, int)
{
    // The running print holds this window's list.
    if (printing_)
        cancel = true;
}

void frmCetak::load(bool mainSheetsOnly, bool byMonth, int month, int year)
{
    // The month and year count only when byMonth is set; otherwise no month is passed to the
    // query.
    const std::optional<Platform::MonthOfYear> of =
        byMonth ? std::optional<Platform::MonthOfYear>({month, year}) : std::nullopt;
    const Platform::Result<std::vector<Core::ListRow>> rows =
        Core::printList::printableSheets(gCon, *gLib, gNPWP, mainSheetsOnly, of);
    // A failed read is shown. The list of all sheets keeps what it showed, a
    // narrowed list is emptied.
    rows.show();
    if (!rows.ok() && !mainSheetsOnly && !byMonth)
        return;
    FillList(rows.valueOr(std::vector<Core::ListRow>()));
}

void frmCetak::LoadAll() { load(false, false, 0, 0); }
void frmCetak::LoadByMasa(int month, int year) { load(false, true, month, year); }
void frmCetak::LoadInduk() { load(true, false, 0, 0); }
void frmCetak::LoadIndukByMasa(int month, int year) { load(true, true, month, year); }

void frmCetak::FillList(const std::vector<Core::ListRow> &rows)
{
    // Nothing is filled in a window that is not loaded.
    if (!isLoaded())
        return;
    Forms::fillList(lvReport, rows, true);
    UpdatePrintButton();
}

void frmCetak::UpdatePrintButton()
{
    // While printing, Print stays off as setCommandsEnabled(false) left it.
    if (isLoaded() && !printing_)
        cmdPrint->setEnabled(Forms::tickedCount(lvReport) > 0);
}

void frmCetak::LoadByFilters()
{
    // Both boxes ticked with the picker on the 1st of month 4 of 2010 load only the main sheets of
    // 4/2010. No box ticked loads every sheet.
    const bool byMonth = chkFilter[0]->isChecked();
    const bool induk = chkFilter[1]->isChecked();
    const QDate picked = dtMsPjk->date();
    if (byMonth && induk)
        LoadIndukByMasa(picked.month(), picked.year());
    else if (byMonth)
        LoadByMasa(picked.month(), picked.year());
    else if (induk)
        LoadInduk();
    else
        LoadAll();
}

void frmCetak::chkSelAll_Click()
{
    if (!isLoaded())
        return;
    Forms::tickAll(lvReport, chkSelAll->isChecked());
    UpdatePrintButton();
}

void frmCetak::chkMode_Click()
{
    if (!isLoaded())
        return;
    // Ticking only opens the filters. The list does not change until a filter box is ticked.
    if (chkMode->isChecked()) {
        chkFilter[0]->setEnabled(true);
        chkFilter[1]->setEnabled(true);
        return;
    }
    // Each untick of a ticked box reloads, so the list ends with all sheets.
    chkFilter[0]->setChecked(false);
    chkFilter[0]->setEnabled(false);
    chkFilter[1]->setChecked(false);
    chkFilter[1]->setEnabled(false);
}

void frmCetak::chkFilter_Click(int index)
{
    if (!isLoaded())
        return;
    if (index == 0) {
        // When the month filter is ticked, the picker moves to the 1st of this month. When it is
        // unticked, the picker goes back to today and is disabled. Being blocked, neither move
        // reaches dtMsPjk_Change.
        const QSignalBlocker quiet(dtMsPjk);  // one load follows below
        const QDate today = Platform::Regional::today();
        dtMsPjk->setDate(chkFilter[0]->isChecked() ? firstOfMonth(today) : today);
        dtMsPjk->setEnabled(chkFilter[0]->isChecked());
    }
    LoadByFilters();
}

void frmCetak::dtMsPjk_Change()
{
    // A date not on the 1st is moved there without loading. Its second change loads once, and only
    // while the month filter is ticked.
    if (isLoaded() && ReturnListUi::onFirstOfMonth(dtMsPjk) && chkFilter[0]->isChecked())
        LoadByFilters();
}

void frmCetak::lvReport_ItemCheck()
{
    if (!isLoaded())
        return;
    // A row click that clears the last tick leaves "Select All" ticked. Other changes that leave
    // no row ticked untick it. The block keeps chkSelAll_Click from running tickAll again.
    if (!rowClick_ && chkSelAll->isChecked() && Forms::tickedCount(lvReport) == 0) {
        const QSignalBlocker quiet(chkSelAll);  // no row is ticked: nothing to untick
        chkSelAll->setChecked(false);
    }
    UpdatePrintButton();
}

void frmCetak::lvReport_ItemClick(QTreeWidgetItem *item)
{
    // During a print the row ticks are left as they are.
    if (printing_)
        return;
    rowClick_ = true;
    ReturnListUi::turnTick(item);
    rowClick_ = false;
}

void frmCetak::setCommandsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{lvReport, chkSelAll, chkMode, cmdPrint, cmdClose, cmdHelp})
        w->setEnabled(enabled);
    // The filters and the picker come back only as far as "Filter Data" and the month box allow,
    // which restores the state from before the print.
    chkFilter[0]->setEnabled(enabled && chkMode->isChecked());
    chkFilter[1]->setEnabled(enabled && chkMode->isChecked());
    dtMsPjk->setEnabled(enabled && chkFilter[0]->isChecked());
}

void frmCetak::cmdPrint_Click()
{
    if (!isLoaded() || printing_)
        return;
    // The ticked rows as they stand now, in list order.
    std::vector<Sheet> sheets;
    // The sheets are read before printing starts, so later changes to the list rows do not reach
    // the loop.
    for (QTreeWidgetItem *item : Forms::tickedRows(lvReport)) {
        Sheet sheet;
        if (sheetOf(item, sheet))
            sheets.push_back(sheet);
    }
    // printing_ is set before the controls are disabled, and Form_QueryUnload refuses to close
    // while it is set.
    printing_ = true;
    setCommandsEnabled(false);
    try {
        clsReportSPT server;
        for (const Sheet &s : sheets) {
            const qint16 month = qint16(s.period.month), year = qint16(s.period.year), corr = qint16(s.period.corr);
            // A row whose key is none of "01", "02" or "03" is passed over without printing.
            if (s.kind == QLatin1String("01"))
                server.printRIXEQEL(gCon, gNPWP, month, year, corr);
            else if (s.kind == QLatin1String("02"))
                server.printRIXEQELLamp1(gCon, gNPWP, month, year, corr);
            else if (s.kind == QLatin1String("03"))
                server.printRIXEQELLamp2(gCon, gNPWP, month, year, corr);
        }
    } catch (const std::exception &) {
        // The report server shows its own failures; the rows after this one are not printed.
    }
    // Cleared after the try block, so an exception from the report server still ends the print
    // state.
    printing_ = false;
    // Controls are touched again only while the window is still loaded.
    if (isLoaded()) {
        setCommandsEnabled(true);
        UpdatePrintButton();
    }
}

void frmCetak::cmdClose_Click() { Unload(); }

void frmCetak::cmdHelp_Click() { ShowHelpContext(1, kHelpContext); }
