/*
 * Changes the login account's user name or password on the connection taken when the window
 * opened. The window starts with two choice buttons. choose sets mode_ and word_, shows the edit
 * group, and sets its captions and echo mode for the chosen change. cmdSave_Click does nothing
 * while mode_ is None. Otherwise it requires both boxes, reads the stored account, matches the old
 * value, asks for confirmation, and writes the new value with Core::changeAccount. Cancel, unload
 * and a successful save all return mode_ to None.
 */
#include "UI/shell/frmUbahPWD.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "core/Statements.h"
#include "core/shell/Account.h"
#include "UI/forms/ControlTable.h"
#include "UI/forms/DialogDesign.h"
#include "UI/mdlLIRNQEL.h"

namespace mb = Platform::mb;
using namespace mdlLIRNQEL;

namespace {

// The help context given to the window, its rows and their controls.
constexpr long kHelp = 1080;
// The caption of every information and error message box here.
const QString kInfo = QStringLiteral("INFORMASI");

using namespace Forms;  // the control table's row, kinds and styles

// The two choices and the group of the change (shown once one is chosen);
// the tab order is the order of the rows.
const ControlRow kChoice[] = {
    {"cmdUser", -1, Kind::Button, 180, 180, 2100, 495, 0, "SET &USER NAME", Bold, kHelp,
     "Tombol ini digunakan untuk merubah User Name"},
    {"cmdPWD", -1, Kind::Button, 2400, 180, 2100, 495, 0, "SET &PASSWORD", Bold, kHelp,
     "Tombol ini digunakan untuk merubah Password"},
    {"fraUser", -1, Kind::Group, 120, 90, 4440, 1860, 0, "", Bold | Hidden},
};

// The change, in fraUser: the captions' texts are the chosen change's; the
// commands in the group's bold.
const ControlRow kUser[] = {
    {"Label1", 0, Kind::Label, 150, 360, 1800, 255, 0, "", Bold},
    {"txtFld", 0, Kind::Box, 1980, 315, 2280, 315, 30, "", Plain, kHelp},
    {"Label1", 1, Kind::Label, 150, 780, 1800, 255, 0, "", Bold},
    {"txtFld", 1, Kind::Box, 1980, 735, 2280, 315, 30, "", Plain, kHelp},
    {"cmdSave", -1, Kind::Button, 1980, 1260, 1080, 375, 0, "&Simpan", ParentFont, kHelp,
     "Tombol ini digunakan untuk menyimpan data"},
    {"cmdCancel", -1, Kind::Button, 3180, 1260, 1080, 375, 0, "&Batal", ParentFont, kHelp,
     "Tombol ini digunakan untuk membatalkan proses"},
};

}  // namespace

frmUbahPWD::frmUbahPWD() : Form(QStringLiteral("frmUbahPWD"))
{
    // The window starts at the height of the choice buttons only.
    Forms::dialog::fixed(design_, QStringLiteral(" SET USER NAME - PASSWORD"), 4800, kChoiceHeight);
}

void frmUbahPWD::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::dialog::plainFont();
    Forms::makeControls(kChoice, me, &plain);
    FORMS_BIND(me, cmdUser);
    FORMS_BIND(me, cmdPWD);
    FORMS_BIND(me, fraUser);
    Forms::makeControls(kUser, fraUser, &plain);
    // Binds the indexed controls into the Label1 and txtFld arrays by the index column of their
    // rows.
    Forms::bind(me, Label1, "Label1", Forms::Plain);  // the index in brackets
    Forms::bind(me, txtFld, "txtFld", Forms::Plain);
    FORMS_BIND(me, cmdSave);
    FORMS_BIND(me, cmdCancel);

    // Enter in the old value moves on; Enter in the new value saves.
    box(txtFld[0], Forms::FreeText);
    // The new value selects all its text on entry and refuses apostrophes. Enter in it saves, with
    // key set to 0 so the keystroke goes no further.
    box(txtFld[1], Forms::SelectAllOnEntry | Forms::NoApostrophe);
    onKeyPress(txtFld[1], [this](int &key) {
        if (key == 13) {
            key = 0;
            cmdSave_Click();
        }
    });
    onClick(cmdUser, [this] { cmdUser_Click(); });
    onClick(cmdPWD, [this] { cmdPWD_Click(); });
    onClick(cmdSave, [this] { cmdSave_Click(); });
    onClick(cmdCancel, [this] { cmdCancel_Click(); });
}

void frmUbahPWD::SetHelpContext()
{
    HelpContextID = kHelp;
    Forms::setHelpContexts(kChoice, me());
    Forms::setHelpContexts(kUser, me());
}

void frmUbahPWD::Form_Load()
{
    SetHelpContext();
    CenterForm(*this);
    con_ = gCon;  // the database of the session in which the window opened
    // Each opening starts at the choice, whatever state the window was left in.
    HideEditFrame();
}

void frmUbahPWD::Form_Unload(bool &)
{
    mode_ = None;
    word_.clear();
    con_.reset();
}

void frmUbahPWD::HideEditFrame()
{
    fraUser->hide();
    // Shrinks the window back to the buttons' height once the group is hidden.
    setHeight(kChoiceHeight);
    cmdUser->show();
    cmdPWD->show();
}

void frmUbahPWD::ShowEditFrame()
{
    // The group is placed at the top and takes the place of the two hidden buttons.
    Forms::setTop(fraUser, 90);
    fraUser->show();
    setHeight(kEditHeight);
    cmdUser->hide();
    cmdPWD->hide();
}

// mode_ and word_ set here are what cmdSave_Click checks and puts into its confirmation. In
// password mode both boxes hide their text, and the style sheet sets the masking character. In
// user name mode the normal echo is restored and the style sheet cleared.
void frmUbahPWD::choose(Mode mode)
{
    mode_ = mode;
    const bool user = mode == UserName;
    word_ = user ? QStringLiteral("User Name") : QStringLiteral("Password");
    ShowEditFrame();
    fraUser->setTitle(user ? QStringLiteral("SET USER NAME") : QStringLiteral("SET PASSWORD"));
    Label1[0]->setText(user ? QStringLiteral("USER NAME LAMA") : QStringLiteral("PASSWORD LAMA"));
    Label1[1]->setText(user ? QStringLiteral("USER NAME BARU") : QStringLiteral("PASSWORD BARU"));
    for (QLineEdit *box : {txtFld[0].data(), txtFld[1].data()}) {
        box->setEchoMode(user ? QLineEdit::Normal : QLineEdit::Password);
        box->setStyleSheet(user ? QString() : QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }
    SetFocus(txtFld[0]);
}

void frmUbahPWD::cmdUser_Click() { choose(UserName); }

void frmUbahPWD::cmdPWD_Click() { choose(Password); }

void frmUbahPWD::cmdCancel_Click()
{
    HideEditFrame();
    mode_ = None;
    word_.clear();
    txtFld[0]->clear();
    txtFld[1]->clear();
}

void frmUbahPWD::cmdSave_Click()
{
    // Without a chosen change, Save does nothing.
    if (!isLoaded() || mode_ == None)
        return;
    if (txtFld[0]->text().isEmpty()) {
        Platform::MsgBox(kIncomplete, mb::Information, kInfo);
        SetFocus(txtFld[0]);
        return;
    }
    if (txtFld[1]->text().isEmpty()) {
        Platform::MsgBox(kIncomplete, mb::Information, kInfo);
        SetFocus(txtFld[1]);
        return;
    }
    // The account as stored now.
    const Platform::Result<std::optional<Core::Account>> read = Core::readAccount(con_, *gLib);
    // A read failure shows its message. A missing account ends the save without a message.
    if (!read.ok()) {
        read.show();
        return;
    }
    const std::optional<Core::Account> &account = *read;
    if (!account)
        return;  // no account to change
    const QString oldValue = txtFld[0]->text();
    // User names must match exactly. A stored name with no value counts as empty, so any non-empty
    // old value fails against it.
    if (mode_ == UserName && oldValue != account->userName.value_or(QString())) {
        Platform::MsgBox(kWrongUser, mb::Information, kInfo);
        SetFocus(txtFld[0]);
        return;
    }
    // The old password is checked with passwordMatches against the stored value, not by comparing
    // text.
    if (mode_ == Password && !Core::passwordMatches(oldValue, account->password.value_or(QString()))) {
        Platform::MsgBox(kWrongPassword, mb::Information, kInfo);
        SetFocus(txtFld[0]);
        return;
    }
    // For example, in password mode this asks "Apakah Anda Yakin Akan Mengubah Password ?". Any
    // answer but Yes leaves both values in place.
    if (Platform::MsgBox(QStringLiteral("Apakah Anda Yakin Akan Mengubah ") + word_ + QStringLiteral(" ?"),
                         mb::YesNo + mb::Question, QStringLiteral("KONFIRMASI"))
        != mb::Yes)
        return;

    const Core::AccountPart part = mode_ == UserName ? Core::AccountPart::UserName : Core::AccountPart::Password;
    if (const Platform::Outcome changed = Core::changeAccount(con_, *gLib, part, txtFld[1]->text()); !changed.ok()) {
        // The account stays as it was; the edit state keeps both values.
        Core::toldOfChange(changed).show();
        Platform::MsgBox(kNotChanged, mb::Critical, kInfo);
        return;
    }
    // After success, both boxes are cleared and the window returns to the choice.
    Platform::MsgBox(kChanged, mb::Information, kInfo);
    txtFld[0]->clear();
    txtFld[1]->clear();
    HideEditFrame();
    mode_ = None;
    word_.clear();
}
