#pragma once

// The print dialog: lists the printable sheets of the signed-in taxpayer's
// returns (main sheet, attachment 1 and attachment 2 of every correction,
// newest return first, its main sheet before its attachments), narrows the
// list to one month and to main sheets on request, and prints the ticked rows
// in list order through the report server, one report-server object per
// print command. Print is enabled exactly while a row is ticked, and every
// load leaves no row ticked. While a print command runs, the dialog's
// commands, filters and list are disabled, so that it cannot start a second
// print, reload the list under the running one or close.

#include "core/Paging.h"
#include "UI/forms/Forms.h"
#include "UI/forms/LampListView.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <vector>

class frmCetak : public Forms::Form {
    Q_OBJECT
public:
    frmCetak();
    static frmCetak &instance() { return Forms::instance<frmCetak>(); }

    static inline const QString kCaption = QStringLiteral(" CETAK SPT");
    static inline const QString kHeading = QStringLiteral("CETAK SPT PAJAK PERTAMBAHAN NILAI KOVA QEL");
    static constexpr long kHelpContext = 1079;

    QPointer<QLabel> lblHeading;
    QPointer<LampListView> lvReport;
    QPointer<QCheckBox> chkSelAll;
    QPointer<QCheckBox> chkMode;
    std::array<QPointer<QCheckBox>, 2> chkFilter;  // 0 "Masa Pajak :", 1 "Form Induk"
    QPointer<QDateEdit> dtMsPjk;
    QPointer<QPushButton> cmdPrint;
    QPointer<QPushButton> cmdClose;
    QPointer<QPushButton> cmdHelp;

    void LoadAll();
    void LoadByMasa(int month, int year);
    void LoadInduk();
    void LoadIndukByMasa(int month, int year);
    void UpdatePrintButton();

    void chkSelAll_Click();
    void chkMode_Click();
    void chkFilter_Click(int index);
    void dtMsPjk_Change();
    void lvReport_ItemCheck();
    void lvReport_ItemClick(QTreeWidgetItem *item);
    void cmdPrint_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

    // Whether a print command is running.
    bool printing() const { return printing_; }

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
    void Form_QueryUnload(bool &cancel, int unloadMode) override;

private:
    // The list by the pair of filter boxes and the picker.
    void LoadByFilters();
    void load(bool mainSheetsOnly, bool byMonth, int month, int year);
    void FillList(const std::vector<Core::ListRow> &rows);
    void setCommandsEnabled(bool enabled);

    bool printing_ = false;
    bool rowClick_ = false;  // a click on a row turns its tick over without touching "Select All"
};
