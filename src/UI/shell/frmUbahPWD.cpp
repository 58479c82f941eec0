#include "UI/shell/frmUbahPWD.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "core/Statements.h"
#include "core/shell/Account.h"
#include "UI/mdlLIRNQEL.h"

namespace mb = Platform::mb;
using namespace mdlLIRNQEL;

namespace {

constexpr long kHelp = 1080;
const QString kInfo = QStringLiteral("INFORMASI");

}  // namespace

frmUbahPWD::frmUbahPWD() : Form(QStringLiteral("frmUbahPWD"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::FixedSingle;
    design_.caption = QStringLiteral(" SET USER NAME - PASSWORD");
    design_.width = 4800;
    design_.height = kChoiceHeight;
    setDesignFont(Forms::font(QStringLiteral("Tahoma"), 8.25));
}

void frmUbahPWD::build(Forms::FormWindow *me)
{
    const QFont bold = Forms::font(QStringLiteral("Tahoma"), 8.25, true);
    cmdUser = new QPushButton(QStringLiteral("SET &USER NAME"), me);
    cmdUser->setFont(bold);
    cmdUser->setToolTip(QStringLiteral("Tombol ini digunakan untuk merubah User Name"));
    Forms::place(cmdUser, 180, 180, 2100, 495);
    cmdPWD = new QPushButton(QStringLiteral("SET &PASSWORD"), me);
    cmdPWD->setFont(bold);
    cmdPWD->setToolTip(QStringLiteral("Tombol ini digunakan untuk merubah Password"));
    Forms::place(cmdPWD, 2400, 180, 2100, 495);

    fraUser = new QGroupBox(me);
    fraUser->setFont(bold);
    Forms::place(fraUser, 120, 90, 4440, 1860);
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(fraUser);
        Label1[i]->setFont(bold);
        Forms::place(Label1[i], 150, 360 + i * 420, 1800, 255);
        txtFld[i] = new QLineEdit(fraUser);
        txtFld[i]->setFont(Forms::font(QStringLiteral("Tahoma"), 8.25));
        txtFld[i]->setMaxLength(30);
        Forms::place(txtFld[i], 1980, 315 + i * 420, 2280, 315);
    }
    cmdSave = new QPushButton(QStringLiteral("&Simpan"), fraUser);
    cmdSave->setToolTip(QStringLiteral("Tombol ini digunakan untuk menyimpan data"));
    Forms::place(cmdSave, 1980, 1260, 1080, 375);
    cmdCancel = new QPushButton(QStringLiteral("&Batal"), fraUser);
    cmdCancel->setToolTip(QStringLiteral("Tombol ini digunakan untuk membatalkan proses"));
    Forms::place(cmdCancel, 3180, 1260, 1080, 375);
    fraUser->hide();

    // Enter in the old value moves on; Enter in the new value saves.
    box(txtFld[0], Forms::FreeText);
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
    for (QWidget *w : {static_cast<QWidget *>(txtFld[0]), static_cast<QWidget *>(txtFld[1]),
                       static_cast<QWidget *>(cmdUser), static_cast<QWidget *>(cmdPWD),
                       static_cast<QWidget *>(cmdSave), static_cast<QWidget *>(cmdCancel)})
        Forms::setHelpContext(w, kHelp);
}

void frmUbahPWD::Form_Load()
{
    SetHelpContext();
    CenterForm(*this);
    con_ = gCon;  // the database of the session in which the window opened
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
    setHeight(kChoiceHeight);
    cmdUser->show();
    cmdPWD->show();
}

void frmUbahPWD::ShowEditFrame()
{
    Forms::setTop(fraUser, 90);
    fraUser->show();
    setHeight(kEditHeight);
    cmdUser->hide();
    cmdPWD->hide();
}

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
    if (!read.ok()) {
        read.show();
        return;
    }
    const std::optional<Core::Account> &account = *read;
    if (!account)
        return;  // no account to change
    const QString oldValue = txtFld[0]->text();
    if (mode_ == UserName && oldValue != account->userName.value_or(QString())) {
        Platform::MsgBox(kWrongUser, mb::Information, kInfo);
        SetFocus(txtFld[0]);
        return;
    }
    if (mode_ == Password && !Core::passwordMatches(oldValue, account->password.value_or(QString()))) {
        Platform::MsgBox(kWrongPassword, mb::Information, kInfo);
        SetFocus(txtFld[0]);
        return;
    }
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
    Platform::MsgBox(kChanged, mb::Information, kInfo);
    txtFld[0]->clear();
    txtFld[1]->clear();
    HideEditFrame();
    mode_ = None;
    word_.clear();
}
