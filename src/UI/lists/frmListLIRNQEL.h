#pragma once

// The invoice list ("DAFTAR FAKTUR LAMPIRAN KOVA QEL"): the signed-in
// taxpayer's invoices and documents, normally of one tax period and
// correction, a page at a time, with its search criteria, sort order and
// check marks. It is where invoices are entered ("&Baru", "&Ubah", through
// the entry dialog), deleted across corrections ("&Hapus ") and handed to
// posting ("Posting &SPT").
//
// The commands act on the rows shown, with the period and correction they
// were read for: a change of period or correction (or of the period
// criterion) leaves Edit and Delete off until "&Tampilkan Data" reads the
// rows again. New, Edit and Delete are on only in the latest correction of
// the period's return.
//
// The rules and statements are Core::invoiceList's
// (core/lists/InvoiceList.h, InvoiceListDelete.h). The window's parts:
//   frmListLIRNQEL.cpp          help, layout, loading, criteria, pages, ticks
//   frmListLIRNQELControls.cpp  the control tables and their behaviour
//   frmListLIRNQELCommands.cpp  delete, edit, new, posting, close, help

#include "core/lists/InvoiceList.h"
#include "UI/forms/Forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class clsLayoutManager;

class frmListLIRNQEL : public Forms::Form {
    Q_OBJECT
public:
    frmListLIRNQEL();
    ~frmListLIRNQEL() override;
    static frmListLIRNQEL &instance() { return Forms::instance<frmListLIRNQEL>(); }

    // The header band.
    QPointer<Forms::PictureBox> imgPjk;
    QPointer<QLabel> Label1, Label4, Label5, Label6, Label13;
    QPointer<QLineEdit> txtNPWP, txtNmWP;
    // The criteria.
    QPointer<QGroupBox> fraDASKA;
    std::array<QPointer<QCheckBox>, 7> chkFind;
    // The criteria boxes, by their index in chkFind.
    enum Criterion : int {
        FindPeriod = 0,  // the tax period and correction ("Masa Pajak")
        FindKind = 1,
        FindDate = 2,
        FindName = 3,
        FindSerial = 4,
        FindCode = 5,
        FindAttachment = 6,
    };
    QPointer<QDateEdit> dtThPjk, dtTglFaktur;
    QPointer<QLineEdit> txtCorrSeq, txtWP, txtNoSeri;
    QPointer<QComboBox> cboJnsFktr, cboMsPjk, cmbJenisLampiran;
    QPointer<QPushButton> cmdView;
    // The list and its pages.
    QPointer<QLabel> lblJmlRec;
    QPointer<QTreeWidget> lvListDASK;
    QPointer<QLabel> Label9;
    QPointer<QLineEdit> txtJmlData;
    // 0 first page, 1 last page; 0 previous page, 1 next page.
    std::array<QPointer<QToolButton>, 2> cmdFirstLast;
    std::array<QPointer<QToolButton>, 2> cmdNextPrevPg;
    QPointer<QLabel> Label3, lblPg;
    QPointer<QFrame> Frame1;
    QPointer<QCheckBox> chkSelAll;
    // The commands.
    QPointer<QPushButton> cmdNew, cmdEdit, cmdDel, cmdGenSPT, cmdClose, cmdHelp;
    // The deletion's progress.
    QPointer<QGroupBox> fraDel;
    QPointer<QProgressBar> pbDelete;
    QPointer<QLabel> lblDelete, Label7, Label10;

    // The window's state.
    long currentPage() const { return iHalaman_; }
    long pageSize() const { return pageSize_; }
    int tickedCount() const { return iJmlPilih_; }
    int maxCorr() const { return iMaxCorr_; }
    Core::invoiceList::Order order() const { return order_; }
    // The rows of the page shown, in list order.
    const std::vector<Core::invoiceList::InvoiceRow> &rows() const { return rows_; }
    // Whether the rows shown are those of the period and correction chosen now.
    bool rowsCurrent() const;
    const clsLayoutManager *layoutManager() const { return layout_.get(); }

    void SetHelpContext();
    void AturLayout();
    void IsiJenisFaktur();
    void IsiJenisLamp();
    void chkFind_Click(int index);
    void cmdView_Click();
    void lvListDASK_ColumnClick(int column);  // the list's column number, from 1
    void CekPembetulan();
    // The page buttons and Enter in the page-size box.
    void cmdFirstLast_Click(int index);
    void cmdNextPrevPg_Click(int index);
    void txtJmlData_Enter();
    void chkSelAll_Click();

    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDel_Click();
    void cmdGenSPT_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    void build(Forms::FormWindow *me) override;
    bool mayOpen() override;
    void Form_Load() override;
    void Form_Unload(bool &cancel) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCriteria();
    void buildListArea(Forms::FormWindow *me);
    // The criteria as the controls hold them now.
    Core::invoiceList::Criteria criteria() const;
    std::optional<Platform::Period> chosenPeriod() const;
    std::optional<int> chosenCorrection() const;
    // Reads the rows of the statement shown last into the list (`fresh`: a
    // new statement, whose empty result resets the labels and the page size).
    void showPage(long page, bool fresh);
    void clearRows();
    void toPage(Core::PageStep step);
    void ticksChanged();
    // The button rule for the ticks, the correction and the rows shown.
    void updateButtons();
    void corrChanged();
    void periodChanged();
    int firstTickedRow() const;

    std::unique_ptr<clsLayoutManager> layout_;
    std::optional<Core::invoiceList::Criteria> shown_;  // the criteria of the rows shown
    std::vector<Core::invoiceList::InvoiceRow> rows_;
    Core::invoiceList::Order order_;
    long iHalaman_ = 1;
    long records_ = 0;
    long pageSize_ = Core::kDefaultPageSize;
    int iJmlPilih_ = 0;
    int iMaxCorr_ = 0;
    bool busy_ = false;  // a deletion runs (it lets events through after each row)
};
