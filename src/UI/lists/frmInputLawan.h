#pragma once

// The counterparty quick entry ("INPUT LAWAN TRANSAKSI"): a modal dialog in
// which the user of the invoice entry dialog records a counterparty whose
// taxpayer number has no PARTNER_INFO row yet. The number is handed in; the
// user types the name, the address and the invoice code's letters (the tax
// office code comes from the number). "&Simpan" checks the entry, refuses a
// row that exists already with the same number, name and address, and
// inserts the row on the session's connection: it opens no transaction of
// its own, so the row is committed or undone with the entry dialog's
// transaction. "&Tutup" and the close box leave without storing anything.
//
// Entry point for the entry dialog (and the tests):
//
//   std::optional<QString> frmInputLawan::Enter(const QString &npwp)
//
// puts the number (15 digits, no punctuation) into the dialog's tag, shows
// the dialog modally and returns when it has closed: the name stored after
// a successful save (the entry dialog writes it into its counterparty-name
// box), or nothing when the dialog was left without a save. A number that is
// not 15 digits is shown as it is and refused by the save. Enter() must not
// be called while the dialog is already shown.

#include "UI/forms/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <optional>

class frmInputLawan : public Forms::Form {
    Q_OBJECT
public:
    frmInputLawan();
    static frmInputLawan &instance() { return Forms::instance<frmInputLawan>(); }

    static std::optional<QString> Enter(const QString &npwp);

    QPointer<Forms::MaskedBox> mskNPWP;
    // 0 name, 1 address, 2 invoice code letters, 3 tax office code (locked).
    std::array<QPointer<QLineEdit>, 4> txtLawan;
    QPointer<QPushButton> cmdSave;
    QPointer<QPushButton> cmdClose;

    // The name stored by the last showing's save, if any.
    std::optional<QString> savedName() const { return saved_; }

    void SetHelpContext();
    void KosongkanIsian();
    void cmdSave_Click();
    void cmdClose_Click();

    static constexpr double kWidth = 5760;
    static constexpr double kHeight = 2640;

protected:
    void build(Forms::FormWindow *me) override;
    bool mayOpen() override;
    void Form_Load() override;
    void Form_Activate() override;
    // The box of an index the refusals name (counterparty::QuickField).
    QWidget *control(int index) const override;

private:
    void start();

    bool started_ = false;
    std::optional<QString> saved_;
};
