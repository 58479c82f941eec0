#include "UI/shell/frmLogin.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "Platform/ResumeNext.h"
#include "core/shell/Account.h"
#include "UI/forms/Pictures.h"
#include "UI/mdlLIRNQEL.h"
#include "UI/shell/frmMain.h"
#include "UI/shell/frmMenuDASK.h"

namespace mb = Platform::mb;
using namespace mdlLIRNQEL;

namespace {

constexpr long kHelp = 1015;
const char *const kTag = "Tag";

}  // namespace

frmLogin::frmLogin() : Form(QStringLiteral("frmLogin"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::FixedSingle;
    design_.controlBox = false;  // it closes only through its buttons
    design_.caption = QStringLiteral(" LOGIN");
    design_.width = 4680;
    design_.height = 2505;
}

void frmLogin::build(Forms::FormWindow *me)
{
    auto *band = new QLabel(me);
    Forms::setBackColor(band, Qt::white);
    Forms::place(band, 0, 0, 4680, 570);
    imgTop = new Forms::PictureBox(me);
    Forms::place(imgTop, 120, 60, 450, 450);
    imgTop->setPicture(Pictures::padlock(30));
    lblTitle = new QLabel(QStringLiteral("Zembra PPN KOVA QEL"), me);
    lblTitle->setFont(Forms::font(QStringLiteral("Book Antiqua"), 14.25));
    lblTitle->setAlignment(Qt::AlignCenter);
    Forms::setForeColor(lblTitle, QColor(53, 73, 142));
    Forms::place(lblTitle, 600, 90, 3960, 390);

    const QFont labelFont = Forms::font(QStringLiteral("Tahoma"), 8.25, true);
    const QFont typedFont = Forms::font(QStringLiteral("Tahoma"), 8.25);
    const QColor typedColour(0, 0, 255);

    lblUser = new QLabel(QStringLiteral("USER NAME :"), me);
    lblUser->setFont(labelFont);
    Forms::place(lblUser, 240, 735, 1290, 255);
    txtUser = new QLineEdit(me);
    txtUser->setFont(typedFont);
    Forms::setForeColor(txtUser, typedColour);
    Forms::place(txtUser, 1560, 690, 2880, 315);

    lblPwd = new QLabel(QStringLiteral("PASSWORD :"), me);
    lblPwd->setFont(labelFont);
    Forms::place(lblPwd, 240, 1125, 1290, 255);
    txtPwd = new QLineEdit(me);
    txtPwd->setFont(typedFont);
    Forms::setForeColor(txtPwd, typedColour);
    txtPwd->setEchoMode(QLineEdit::Password);
    txtPwd->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));  // "*"
    Forms::place(txtPwd, 1560, 1080, 2880, 315);

    cmdOK = new QPushButton(QStringLiteral("&OK"), me);
    Forms::place(cmdOK, 1560, 1530, 1380, 375);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), me);
    Forms::place(cmdCancel, 3060, 1530, 1380, 375);

    // Enter in the user name moves on; Enter in the password runs the check.
    box(txtUser, Forms::SelectAllOnEntry | Forms::EnterMovesOn);
    box(txtPwd, Forms::SelectAllOnEntry);
    onKeyPress(txtPwd, [this](int &key) {
        if (key == 13)
            cmdOK_Click();
    });
    onClick(cmdOK, [this] { cmdOK_Click(); });
    onClick(cmdCancel, [this] { cmdCancel_Click(); });
}

void frmLogin::SetHelpContext()
{
    HelpContextID = kHelp;
    for (QWidget *w : {static_cast<QWidget *>(txtPwd), static_cast<QWidget *>(txtUser),
                       static_cast<QWidget *>(cmdCancel), static_cast<QWidget *>(cmdOK)})
        Forms::setHelpContext(w, kHelp);
}

void frmLogin::Form_Load()
{
    try {
        SetHelpContext();
        CenterForm(*this);
        // The user name is kept with its box; the stored password value is
        // not kept: the check reads the account when it runs.
        const Core::LoginAccount account = Core::lookUpLoginAccount(gCon, *gLib);
        if (account.state == Core::LoginAccount::Found)
            txtUser->setProperty(kTag, account.userName);
    } catch (...) {
        // ends the loading silently, with what was read so far
    }
}

bool frmLogin::PasswordMatches(const QString &typed, const QString &stored)
{
    return Core::passwordMatches(typed, stored);
}

void frmLogin::cmdOK_Click()
{
    if (!isLoaded())
        return;
    // The account of the database connected now: a dialog left open from an
    // earlier data source never compares with that database's account.
    const Core::LoginAccount account = Core::lookUpLoginAccount(gCon, *gLib);
    const bool found = account.state == Core::LoginAccount::Found;
    txtUser->setProperty(kTag, found ? QVariant(account.userName) : QVariant());

    // A database whose account cannot be read is said to be so, and no user
    // name is called wrong.
    if (account.state == Core::LoginAccount::Unreadable) {
        const Core::Refusal r = Core::databaseUnreadable();
        Platform::MsgBox(r.text, r.style, r.title);
        return;
    }
    // Without an account nobody logs in.
    if (!found || txtUser->text() != account.userName) {
        Platform::MsgBox(kWrongUser, mb::Information, QStringLiteral("Konfirmasi"));
        SetFocus(txtUser);
        return;
    }
    if (!PasswordMatches(txtPwd->text(), account.password)) {
        Platform::MsgBox(kWrongPassword, mb::Information, QStringLiteral("Konfirmasi"));
        SetFocus(txtPwd);
        return;
    }

    // Each step shows its own failure and the next one runs.
    Platform::resumeNext([] { frmMain::instance().ShowLoggedIn(); }, Platform::showStepError);
    Platform::resumeNext([] { frmMenuDASK::instance().ShowTaxpayer(gNamaWP, gNPWP); }, Platform::showStepError);
    Platform::resumeNext([this] { Unload(); }, Platform::showStepError);
}

void frmLogin::cmdCancel_Click() { Unload(); }
