#pragma once

// The invoice entry dialog ("INPUT DATA "): one invoice, credit note,
// document treated as an invoice, cancellation or replacement of a tax
// period and correction, new or edited.
//
// Entry point for the invoice list (and the tests):
//
//   static void frmInputDASKA::Enter(const Core::entry::HandOver &h)
//
// sets the hand-over members and shows the dialog modally; it returns when
// the dialog has closed.
//
// While it is open the dialog holds one unit of work on the session's
// connection (Core::entry::beginWork) and works on one DAT_FAKTUR row: a
// placeholder row for a new entry, the document's version of the correction
// for an edit. "&Simpan" runs the save-time checks and the save, which
// commits; a new entry then goes on with the next one in a new unit, an edit
// closes. "&Keluar" and the close box roll the unit back.
//
// The window binds its controls to the core: the layout by document kind
// (EntryLayout.h), the look-ups (EntryLookups.h), the checks (EntryChecks.h)
// and the store (EntryStore.h). Its parts:
//   frmInputDASKA.cpp          loading, unloading, the values and the save
//   frmInputDASKAFields.cpp    change handling, keys, focus, the pop-up
//                              list, the checks when the focus leaves
//   frmInputDASKAControls.cpp  the controls as designed, and the layout
//                              table applied to them

#include "Platform/Transaction.h"
#include "core/entry/EntryLayout.h"
#include "core/entry/EntryLookups.h"
#include "core/entry/EntryStore.h"
#include "UI/forms/Forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <array>
#include <memory>
#include <optional>

class frmInputDASKA : public Forms::Form {
    Q_OBJECT
public:
    frmInputDASKA();
    static frmInputDASKA &instance() { return Forms::instance<frmInputDASKA>(); }

    static void Enter(const Core::entry::HandOver &h);

    // The hand-over, set before the dialog is shown.
    QDate dtMasa;
    qint16 iCorr = 0;
    QString sKeyInput = Core::entry::kNewEntryKey;
    // The tax month and year of dtMasa, set by the load.
    qint16 iMasaPjk = 0;
    qint16 iTahunPjk = 0;
    // The counterparty picked in the pick dialog: number ";" name.
    QString sPartner;

    // The controls. txtInput by index; 9 and 15 do not exist.
    std::array<QPointer<QLineEdit>, 17> txtInput;
    QPointer<QLineEdit> txtMsPjk, txtCorrSeq, txtIDStatus, txtNmStatus;
    QPointer<QPushButton> cmdJenisLampiran, cmdDetail, cmdKdFaktur, cmdDokumen, cmdMtcWP, cmdStatus;
    QPointer<QPushButton> cmdSave, cmdClose, cmdHelp;
    QPointer<QComboBox> cmbDiganti;
    QPointer<Forms::MaskedBox> MENPWP, MEDiganti, mskTagih;
    QPointer<QCheckBox> chkFormat;
    QPointer<QDateEdit> dtTglFktr, DTSetorPPN, DTSetorPPNBM;
    QPointer<QLabel> lblNoSeri, lblDiganti;  // lblDiganti: the replaced-document row, Label9(1)
    QPointer<QLabel> lblHeading;
    QPointer<QFrame> fraView;
    QPointer<QListWidget> lstView;

    // Which reference table the pop-up list holds (Core::entry::CodeTable).
    int iJenisDaftar = 0;
    // True while the boxes are filled from the open row.
    bool bSedangMemuat = false;

    // The kind of an edited document as loaded (an edit in a correction
    // above 0), empty otherwise; the open row; whether a unit of work is open.
    QString kindTag() const { return kindTag_; }
    long long openRowId() const { return row_.rowId; }
    bool hasWork() const { return work_ && work_->isOpen(); }

    // The dialog's values as its controls hold them.
    Core::entry::EntryValues values() const;
    // The control of a Control or LayoutControl id; null for none.
    QWidget *control(int id) const override;

    void SetHelpContext();
    void GetKodeFaktur();
    void cmdSave_Click();
    void cmdClose_Click() { Unload(); }
    void cmdHelp_Click();
    void cmdMtcWP_Click();
    // The four list buttons.
    void showList(Core::entry::CodeTable table);

    static constexpr double kWidth = 10500;
    static constexpr double kHeight = 7260;
    static constexpr long kHelp = 1036;

protected:
    void build(Forms::FormWindow *me) override;
    bool mayOpen() override;
    void Form_Load() override;
    void Form_Unload(bool &cancel) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // frmInputDASKAControls.cpp
    void buildControls(Forms::FormWindow *me);
    void applyLayout(const Core::entry::Layout &layout);

    // frmInputDASKA.cpp
    bool SiapkanData();
    // After a save of a new entry, or a save whose work the engine ended: the
    // row opened anew, and the serial box ready for the next number.
    void openAgain();
    void fillBoxes(const Core::entry::FakturRow &r);
    void fillNumber(const Core::entry::FakturRow &r);
    void fillDates(const Core::entry::FakturRow &r);

    // frmInputDASKAFields.cpp
    void connectFields();
    Core::entry::LayoutState layoutState() const;
    // The period of the hand-over (iMasaPjk, iTahunPjk, iCorr).
    Platform::Period period() const { return {iMasaPjk, iTahunPjk, iCorr}; }
    void codeChanged(int box);
    void amountChanged(int box);
    // PPN = the default of the DPP, then the PPN lock of the kind and code.
    void writePpnDefault();
    void replacedKindChanged();
    void formatChanged(bool ticked);
    // Enter or a double-click in the pop-up list: only notes the selected
    // line; takePicked runs once the list's handling has returned
    // (Forms::afterPick), so that a box its code's look-up shows runs no
    // loop inside that handling.
    void pickFromList();
    // Puts the line picked from list `list` (iJenisDaftar) into its code and
    // description boxes, focuses the code box and closes the list.
    void takePicked(int list, const QString &line);
    void closeList();
    void partnerValidate(bool &cancel);
    void invoiceDateValidate(bool &cancel);
    void numberValidate(int box);
    void amountValidate(int box);
    void gotFocus(int box);
    void lostFocus(int box);
    int boxIndexOf(const QObject *o) const;

    std::unique_ptr<Platform::Transaction> work_;
    Core::entry::FakturRow row_;
    QString sNoFPDigantiLama, sNoSeriLama, sTglFakturLama;
    QString kindTag_;
    // The last document kind laid out, to which a refused kind change returns.
    QString acceptedKind_;
    bool applying_ = false;   // a layout table is applied: its reactions are in it
    bool rewriting_ = false;  // the checks' credit-note amounts are written back
    // The DPP's value as last seen, and as it was when the box got the focus:
    // the PPN default follows a change of the value, never a new format of it.
    std::optional<double> dppSeen_, dppOnFocus_;
};
