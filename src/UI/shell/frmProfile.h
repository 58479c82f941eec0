#pragma once

// The taxpayer profile window: shows and edits the single PROFILE row (the
// taxpayer's own data, the signer and the proxy, the numbering and KPS
// options and the centralisation). It opens in view mode when the row exists
// ("&Ubah" switches to edit mode) and in edit mode when the table is empty.
//
// The window keeps its changes to itself until "&Simpan": the save checks the
// input and writes the row (core/shell/Profile.h) on the connection the
// window was opened on, then updates the taxpayer part of the SessionContext
// and the status bar. Closing
// without saving leaves the table as it was. A save that fails is undone and
// says so.
//
// The taxpayer number is read-only: it is the number of the session. Only a
// first profile (no row yet), or a session without a valid 15-digit number,
// takes the number typed here.

#include "Platform/DataAccess.h"
#include "core/shell/Profile.h"
#include "UI/forms/Forms.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

class frmProfile : public Forms::Form {
    Q_OBJECT
public:
    frmProfile();
    static frmProfile &instance() { return Forms::instance<frmProfile>(); }

    // The boxes by their index: 0 NPWP, 1 name, 2 NPPKP, 3 address,
    // 4 telephone, 5 fax, 6 postal code, 7 city, 8 signer's name, 9 business,
    // 10 proxy's position, 11 signer's position, 12 proxy's name, 13 KLU,
    // 14 invoice code (letters), 15 invoice code (three digits).
    std::array<QPointer<QLineEdit>, 16> txtProfile;
    QPointer<Forms::MaskedBox> mskKukuh;
    QPointer<QComboBox> cmbNomor;
    QPointer<QComboBox> cmbKps;
    QPointer<QComboBox> cmbSentralisasi;
    QPointer<QLabel> lblSentralisasi;
    QPointer<QGroupBox> fraProfile;
    QPointer<QGroupBox> fraPenandatangan;
    QPointer<QPushButton> cmdSave;
    QPointer<QPushButton> cmdExit;
    QPointer<QPushButton> cmdHelp;

    bool isEditMode() const { return editMode_; }
    // Whether the taxpayer number is typed in this window (a first profile).
    bool takesTaxpayerNumber() const { return npwpTyped_; }

    void SetHelpContext();
    // "&Ubah" in view mode: edit mode. "&Simpan" in edit mode: check, save,
    // back to view mode.
    void cmdSave_Click();
    void cmdExit_Click();
    void cmdHelp_Click();
    // Centralisation forces manual numbering.
    void cmbSentralisasi_Click();
    // The checks of a save, in order; false (after its message) at the
    // first failure.
    bool ValidateInput();
    // Writes the row; false after saying that it failed (nothing written).
    bool SaveProfile();
    void mskKukuh_Validate(bool &cancel);

    static inline const QString &kCaption = Core::profile::kCaption;
    static inline const QString &kSaved = Core::profile::kSaved;
    static inline const QString &kNotSaved = Core::profile::kNotSaved;
    static inline const QString &kWrongDate = Core::profile::kWrongDate;
    static inline const QString &kNpwpLength = Core::profile::kNpwpLength;
    static inline const QString &kNpwpInvalid = Core::profile::kNpwpInvalid;

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
    void Form_Unload(bool &cancel) override;

private:
    // The typing rule of each box and the date box's check.
    void setTypingRules();
    // Enter in the lists moves on to the next input.
    void setListKeys();
    void setEditMode(bool edit);
    // The number boxes; withCode: the invoice code's three digits from it.
    void showTaxpayerNumber(const QString &npwp, bool withCode);
    void npwpTyped(const QString &text);
    // Whether the window's connection is the session's database.
    bool sessionDatabase() const;
    // The values as typed, for the rules of the profile.
    Core::profile::Draft draft() const;
    // A box (or the date box) by the index the rules name.
    QWidget *control(int index) const override;

    bool editMode_ = false;
    bool hasRow_ = false;
    bool npwpTyped_ = false;
    Platform::ConnectionPtr con_;
};
