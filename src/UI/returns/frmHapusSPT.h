#pragma once

// The return deletion window: lists the returns held in the database (one
// row per main sheet; all of them, or the signed-in taxpayer's of one
// month), lets the user tick rows and deletes the ticked returns, each only
// when it is the latest correction of its period. A row's tick turns over by
// its check box or by a click on the row; Delete is enabled exactly while a
// row is ticked, and every load leaves no row ticked. After a deletion all
// returns are listed again, whatever the filter shows. The rules and
// statements are in core/returns/ReturnDeletion.h.

#include "core/Paging.h"
#include "UI/forms/Forms.h"
#include "UI/forms/LampListView.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <vector>

class frmHapusSPT : public Forms::Form {
    Q_OBJECT
public:
    frmHapusSPT();
    static frmHapusSPT &instance() { return Forms::instance<frmHapusSPT>(); }

    QPointer<QLabel> lblHeading;
    QPointer<QLabel> lblFilter;
    std::array<QPointer<QCheckBox>, 1> chkFilter;  // 0 "Masa Pajak :"
    QPointer<QDateEdit> dtMsPjk;
    // The list keeps a click on a row's check box apart from a click on the
    // rest of the row.
    QPointer<LampListView> lvBEXOS;
    QPointer<QPushButton> cmdDelete;
    QPointer<QPushButton> cmdClose;
    QPointer<QPushButton> cmdHelp;

    void LoadAll();
    void LoadByMasa(int month, int year);
    void UpdateDeleteButton();

    void chkFilter_Click(int index);
    void dtMsPjk_Change();
    void lvBEXOS_ItemClick(QTreeWidgetItem *item);
    void cmdDelete_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;

private:
    void FillList(const std::vector<Core::ListRow> &rows);
    // A list read from the core: its failure shown, then no row.
    void FillList(const Platform::Result<std::vector<Core::ListRow>> &rows);
};
