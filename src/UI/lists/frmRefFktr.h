#pragma once

// The running invoice number window: shows the last serial given to an
// automatically numbered invoice and sets it, which decides where automatic
// numbering goes on (the next invoice gets the number plus one).
//
// Two states: showing (box disabled, "&Ubah") and editing (box enabled,
// "&Simpan"). Each activation shows the stored number again and captions
// the button "&Ubah", without disabling the box. The box shows the number
// without its leading zeros while the focus is in it and with them to eight
// digits otherwise. The window runs no transaction of its own; the rules and
// the statement are in core/lists/InvoiceNumber.h.

#include "UI/forms/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class frmRefFktr : public Forms::Form {
    Q_OBJECT
public:
    frmRefFktr();
    static frmRefFktr &instance() { return Forms::instance<frmRefFktr>(); }

    QPointer<QLabel> lblHeading;
    QPointer<QLabel> lblNomor;
    QPointer<QLineEdit> txtNoUrut;
    QPointer<QPushButton> cmdSave;
    QPointer<QPushButton> cmdClose;

    void SetHelpContext();
    // "&Ubah": into editing. "&Simpan": check and store the number.
    void cmdSave_Click();
    void cmdClose_Click();
    void txtNoUrut_GotFocus();
    void txtNoUrut_KeyPress(int &keyAscii);
    void txtNoUrut_LostFocus();

    static constexpr long kHelp = 2200;

protected:
    void build(Forms::FormWindow *me) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Form_Load() override;
    void Form_Activate() override;
    QWidget *control(int index) const override;
};
