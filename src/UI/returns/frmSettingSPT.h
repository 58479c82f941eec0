#pragma once

// The return chooser: the user names the return to work on by its tax month,
// tax year and correction. The chooser only tests that the return has its
// main sheet; it then hands the period to the return confirmation
// (frmKonfirmasi) as that dialog's tag text and shows it modally. Whatever
// the confirmation does, the strip's return-sheet button is enabled
// afterwards and the chooser closes. A return that is not there, or a
// correction that is no whole number, gives the not-found message and the
// chooser stays open. The rules are in core/returns/ReturnChoice.h.

#include "UI/forms/Forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class frmSettingSPT : public Forms::Form {
    Q_OBJECT
public:
    frmSettingSPT();
    static frmSettingSPT &instance() { return Forms::instance<frmSettingSPT>(); }

    QPointer<QLabel> lblHeading;
    QPointer<QLabel> Label14;
    QPointer<Forms::PictureBox> imgLogo;
    QPointer<QFrame> fraInput;
    QPointer<QComboBox> cboMsPjk;
    QPointer<QDateEdit> dtThPjk;
    QPointer<QLineEdit> txtCorrSeq;
    QPointer<QPushButton> cmdOpen;
    QPointer<QPushButton> cmdCancel;
    QPointer<QPushButton> cmdHelp;

    void SetHelpContext();
    void IsiMasaPajak();
    void cmdOpen_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

protected:
    void build(Forms::FormWindow *me) override;
    bool mayOpen() override;
    void Form_Load() override;
};
