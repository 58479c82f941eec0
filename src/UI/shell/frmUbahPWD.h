#pragma once

// The account window: changes the user name or the password of the login
// account (the first tUSER row). The user chooses what to change, then types
// the old and the new value; the old value must match the account before the
// new one is written. A new password is stored in its salted, hashed form.
//
// The window works on the database that was connected when it opened.

#include "Platform/DataAccess.h"
#include "UI/forms/Forms.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

class frmUbahPWD : public Forms::Form {
    Q_OBJECT
public:
    frmUbahPWD();
    static frmUbahPWD &instance() { return Forms::instance<frmUbahPWD>(); }

    enum Mode : int { None = 0, UserName = 1, Password = 2 };

    QPointer<QPushButton> cmdUser;
    QPointer<QPushButton> cmdPWD;
    QPointer<QGroupBox> fraUser;
    std::array<QPointer<QLabel>, 2> Label1;
    std::array<QPointer<QLineEdit>, 2> txtFld;  // 0 the old value, 1 the new one
    QPointer<QPushButton> cmdSave;
    QPointer<QPushButton> cmdCancel;

    int mode() const { return mode_; }

    void SetHelpContext();
    void HideEditFrame();
    void ShowEditFrame();
    void cmdUser_Click();
    void cmdPWD_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

    static inline const QString kIncomplete = QStringLiteral("Pengisian Anda Belum Lengkap, Silahkan Cek kembali");
    static inline const QString kWrongUser = QStringLiteral("User Name Lama Anda Salah, Silahkan Masukkan Lagi");
    static inline const QString kWrongPassword = QStringLiteral("Password Lama Anda Salah, Silahkan Masukkan Lagi");
    static inline const QString kChanged = QStringLiteral("Data Berhasil Diubah");
    static inline const QString kNotChanged = QStringLiteral("Data Gagal Diubah");
    static constexpr double kChoiceHeight = 1370;
    static constexpr double kEditHeight = 2490;

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
    void Form_Unload(bool &cancel) override;

private:
    void choose(Mode mode);

    int mode_ = None;
    QString word_;
    Platform::ConnectionPtr con_;
};
