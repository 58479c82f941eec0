#pragma once

// The main sheet of a return ("SPT KOVA QEL - F.9.0.71.05"): the nine
// amounts that posting summed into it (read-only), and what the user records
// on it: the special power of attorney, the payment slips (SSP) with their
// sheets and rupiah, the extra attachment notes, the signer and the report
// date.
//
// The window works on the return that was open for work when it loaded: it
// keeps that return (period, correction, whether it may be saved) for its
// labels, its Save and its print, whatever return is chosen elsewhere while
// it is open. Its rules, statements and messages are Core::mainSheet's
// (core/returns/MainSheet.h).

#include "core/returns/MainSheet.h"
#include "UI/forms/Forms.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <array>

class frmLIRNQEL : public Forms::Form {
    Q_OBJECT
public:
    frmLIRNQEL();
    static frmLIRNQEL &instance() { return Forms::instance<frmLIRNQEL>(); }

    QPointer<Forms::PictureBox> imgPjk;
    QPointer<QLabel> Label5;
    // The taxpayer: name, number, business, telephone (each label's tag is
    // the PROFILE column it shows).
    std::array<QPointer<QLabel>, 4> lblKOVA;
    // lblKOVA1(4) the period, lblKOVA1(5) the correction.
    std::array<QPointer<QLabel>, 2> lblKOVA1;
    QPointer<QTabWidget> SSTab1;
    // txtKOVA(0) to txtKOVA(12), by index (Core::mainSheet::boxFields).
    std::array<QPointer<QLineEdit>, Core::mainSheet::kBoxCount> txtKOVA;
    QPointer<QCheckBox> ChkL1;
    QPointer<QCheckBox> ChkL2;
    QPointer<QGroupBox> Frame1;
    QPointer<QTreeWidget> lvlampiran;
    QPointer<QCheckBox> ChkPKP;
    QPointer<QCheckBox> ChkKuasa;
    QPointer<QDateEdit> dtSPT;
    QPointer<QPushButton> cmdCetak;
    QPointer<QPushButton> cmdSave;
    QPointer<QPushButton> cmdClose;
    QPointer<QPushButton> cmdHelp;

    // The return the window loaded.
    const Core::mainSheet::Return &loadedReturn() const { return return_; }

    void LoadRefLampiran();
    void LoadSPT();
    void SetHelpContext();
    bool ValidasiSPT();
    void SimpanSPT();

    void ChkL1_Click();
    void ChkL2_Click();
    void ChkL1_KeyDown(int &keyCode);
    void ChkL2_KeyDown(int &keyCode);
    void txtKOVA_KeyPress(int index, int &keyAscii);
    // An SSP box left (by Tab, a click, Enter): its whole number grouped.
    void txtKOVA_LostFocus(int index);
    void cmdCetak_Click();
    void cmdSave_Click();
    void cmdClose_Click() { Unload(); }
    void cmdHelp_Click();

protected:
    void build(Forms::FormWindow *me) override;
    bool mayOpen() override;
    void Form_Load() override;

private:
    void buildHeader(QWidget *me);
    void buildAmounts(QWidget *page);
    void buildAttachments(QWidget *page);
    void buildCommands(QWidget *me);
    // Opens or closes an SSP box: open, it shows its stored value.
    void setSlipOpen(int box, bool open);
    // What the user has entered, for the checks and the save.
    Core::mainSheet::Entries entries() const;
    // The control a refusal names.
    QWidget *control(int index) const override;

    Core::mainSheet::Return return_;
    // What an opened SSP box shows, as the last load read it.
    std::array<std::optional<QString>, Core::mainSheet::kSspBoxCount> storedSsp_;
};
