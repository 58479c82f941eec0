#include "UI/shell/frmLogin.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "Platform/ResumeNext.h"
#include "core/shell/Account.h"
#include "UI/forms/ControlTable.h"
#include "UI/forms/DialogDesign.h"
#include "UI/forms/Pictures.h"
#include "UI/mdlLIRNQEL.h"
#include "UI/shell/frmMain.h"
#include "UI/shell/frmMenuDASK.h"

namespace mb = Platform::mb;
using namespace mdlLIRNQEL;

namespace {

constexpr long kHelp = 1015;
const char *const kTag = "Tag";

using namespace Forms;  // the control table's row, kinds and styles

// The white band with the padlock and the title, the account's two boxes and
// the commands (in the window's font); the tab order is the order of the rows.
const ControlRow kControls[] = {
    {"", -1, Kind::Label, 0, 0, 4680, 570, 0, "", ParentFont},
    {"imgTop", -1, Kind::Picture, 120, 60, 450, 450, 0, "", ParentFont},
    {"lblTitle", -1, Kind::Label, 600, 90, 3960, 390, 0, "Zembra PPN KOVA QEL", Centred},
    {"lblUser", -1, Kind::Label, 240, 735, 1290, 255, 0, "USER NAME :", Bold},
    {"txtUser", -1, Kind::Box, 1560, 690, 2880, 315, 0, "", Plain, kHelp},
    {"lblPwd", -1, Kind::Label, 240, 1125, 1290, 255, 0, "PASSWORD :", Bold},
    {"txtPwd", -1, Kind::Box, 1560, 1080, 2880, 315, 0, "", Plain, kHelp},
    {"cmdOK", -1, Kind::Button, 1560, 1530, 1380, 375, 0, "&OK", ParentFont, kHelp},
    {"cmdCancel", -1, Kind::Button, 3060, 1530, 1380, 375, 0, "&Cancel", ParentFont, kHelp},
};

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
    const QFont typedFont = Forms::dialog::plainFont();
    const std::vector<QWidget *> made = Forms::makeControls(kControls, me, &typedFont);
    FORMS_BIND(me, imgTop);
    FORMS_BIND(me, lblTitle);
    FORMS_BIND(me, lblUser);
    FORMS_BIND(me, txtUser);
    FORMS_BIND(me, lblPwd);
    FORMS_BIND(me, txtPwd);
    FORMS_BIND(me, cmdOK);
    FORMS_BIND(me, cmdCancel);

    Forms::setBackColor(made.front(), Qt::white);  // the band
    imgTop->setPicture(Pictures::padlock(30));
    lblTitle->setFont(Forms::font(QStringLiteral("Book Antiqua"), 14.25));
    Forms::setForeColor(lblTitle, QColor(53, 73, 142));
    const QColor typedColour(0, 0, 255);
    Forms::setForeColor(txtUser, typedColour);
    Forms::setForeColor(txtPwd, typedColour);
    txtPwd->setEchoMode(QLineEdit::Password);
    txtPwd->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));  // "*"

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
    Forms::setHelpContexts(kControls, me());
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

void frmLogin::cmdOK_Click()
{
    if (!isLoaded())
        return;
    // The account of the database connected now: a dialog left open from an
    // earlier data source never compares with that database's account.
    const Core::LoginAccount account = Core::lookUpLoginAccount(gCon, *gLib);
    txtUser->setProperty(kTag,
                         account.state == Core::LoginAccount::Found ? QVariant(account.userName) : QVariant());

    if (refuse(Core::checkLogin(account, txtUser->text(), txtPwd->text())))
        return;

    // Each step shows its own failure and the next one runs.
    Platform::resumeNext([] { frmMain::instance().ShowLoggedIn(); }, Platform::showStepError);
    Platform::resumeNext([] { frmMenuDASK::instance().ShowTaxpayer(gNamaWP, gNPWP); }, Platform::showStepError);
    Platform::resumeNext([this] { Unload(); }, Platform::showStepError);
}

void frmLogin::cmdCancel_Click() { Unload(); }

QWidget *frmLogin::control(int index) const
{
    switch (index) {
    case Core::UserBox: return txtUser;
    case Core::PasswordBox: return txtPwd;
    default: return nullptr;
    }
}
