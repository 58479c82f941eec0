#pragma once

// The login dialog: compares a user name and password with the login account
// of the connected database (core/shell/Account.h) and, when they match,
// switches the menu strip to its logged-in state and shows the taxpayer in the
// status bar.

#include "UI/forms/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class frmLogin : public Forms::Form {
    Q_OBJECT
public:
    frmLogin();
    static frmLogin &instance() { return Forms::instance<frmLogin>(); }

    QPointer<Forms::PictureBox> imgTop;
    QPointer<QLabel> lblTitle;
    QPointer<QLabel> lblUser;
    QPointer<QLineEdit> txtUser;
    QPointer<QLabel> lblPwd;
    QPointer<QLineEdit> txtPwd;
    QPointer<QPushButton> cmdOK;
    QPointer<QPushButton> cmdCancel;

    void SetHelpContext();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Whether a typed password matches a stored UPWD value: the stored
    // (salted, hashed) form, or a password in plain form compared exactly.
    static bool PasswordMatches(const QString &typed, const QString &stored);

    static inline const QString kWrongUser = QStringLiteral("User Name Salah, Silahkan Cek Kembali !");
    static inline const QString kWrongPassword = QStringLiteral("Password Salah, Silahkan Cek Kembali !");

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
};
