#pragma once

// The login dialog: compares a user name and password with the login account
// of the connected database (core/shell/Account.h) and, when they match,
// switches the menu strip to its logged-in state and shows the taxpayer in the
// status bar.

#include "UI/forms/Forms.h"
#include "core/shell/Account.h"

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

    static inline const QString &kWrongUser = Core::kWrongUser;
    static inline const QString &kWrongPassword = Core::kWrongPassword;

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
    QWidget *control(int index) const override;
};
