/*
 * Builds the taxpayer profile window from constant control tables, binds the made controls to the
 * class's pointers, gives the boxes their typing rules and the lists their Enter keys, then fills
 * the window from the stored profile on load. editMode_ decides between view mode ("&Ubah") and
 * edit mode ("&Simpan"), and setEditMode re-applies the enabled and read-only state of every input
 * from it. npwpTyped_ decides whether box 0 takes a typed number or shows the session's number
 * formatted. A save runs draft() through profile::validate and profile::save, and only when the
 * window's connection is still the session's database does it update the session's taxpayer values
 * and the menu.
 */
#include "UI/shell/frmProfile.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/ComError.h"
#include "Platform/MessageService.h"
#include "Platform/Text.h"
#include "core/Rules.h"
#include "UI/forms/ControlTable.h"
#include "UI/forms/DialogDesign.h"
#include "UI/mdlLIRNQEL.h"
#include "UI/shell/frmMenuDASK.h"

#include <QValidator>

#include <functional>

namespace mb = Platform::mb;
using namespace mdlLIRNQEL;

namespace {

// The help context given to the window, to each table row that names it, and to the Help button.
constexpr long kHelp = 1053;

using Platform::isDigit;
using Platform::isLetter;
namespace profile = Core::profile;
using profile::kMaxLength;

// A typing rule: every character must pass; letters may be turned to
// capitals as they come in. Typed and pasted text alike; text set by code is
// not checked.
class CharRule : public QValidator {
public:
    // allowed is applied to each character. capitals upper-cases the whole text before the check,
    // so pasted lower-case letters are kept as capitals.
    CharRule(std::function<bool(QChar)> allowed, bool capitals, QObject *parent)
        : QValidator(parent), allowed_(std::move(allowed)), capitals_(capitals) {}
    // The cursor position is not used. The answer is only Invalid or Acceptable, never
    // Intermediate, so one bad character rejects the whole edit. Empty input is Acceptable because
    // the loop does not run. For example, with the phone rule "021-5" passes and "021a" is refused
    // at 'a'.
    State validate(QString &input, int &) const override
    {
        if (capitals_)
            input = input.toUpper();
        for (QChar c : input) {
            if (!allowed_(c))
                return Invalid;
        }
        return Acceptable;
    }

private:
    std::function<bool(QChar)> allowed_;
    bool capitals_;
};

// The list position of a one-digit text (0 or 1), or -1.
int positionOf(const QString &digit)
{
    // Any other text gives -1, including an empty one or a longer one. Callers treat -1 as "keep
    // the list as it is".
    if (digit == QLatin1String("0"))
        return 0;
    if (digit == QLatin1String("1"))
        return 1;
    return -1;
}

using namespace Forms;  // the control table's row, kinds and styles

// L and B are the x positions of the first column's captions and boxes, and L2 and B2 those of the
// second column, in the table's units.
constexpr double L = 150, B = 2250, L2 = 4620, B2 = 5880;  // the two columns of captions and boxes
constexpr double SB = 1350;                                // the signer's boxes

// The two groups.
const ControlRow kGroups[] = {
    {"fraProfile", -1, Kind::Group, 120, 600, 8220, 4260, 0, "Profile Wajib Pajak", Bold},
    {"fraPenandatangan", -1, Kind::Group, 120, 4980, 8220, 1140, 0, "Penandatangan SPT", Bold},
};

// The taxpayer's own data, in fraProfile; each caption 30 twips below its
// box's top. The lengths are the profile rules' (a constant-initialised
// array, which these tables may read as they are made).
const ControlRow kProfile[] = {
    {"", -1, Kind::Label, L, 330, 1950, 255, 0, "N.P.W.P", Plain},
    {"txtProfile", 0, Kind::Box, B, 300, 2700, 315, kMaxLength[0], "", Suffixed, kHelp},
    {"", -1, Kind::Label, L, 690, 1950, 255, 0, "Nama Wajib Pajak", Required},
    {"txtProfile", 1, Kind::Box, B, 660, 5790, 315, kMaxLength[1], "", Suffixed, kHelp},
    {"", -1, Kind::Label, L, 1050, 1950, 255, 0, "N.P.P.K.P", Plain},
    {"txtProfile", 2, Kind::Box, B, 1020, 2700, 315, kMaxLength[2], "", Suffixed, kHelp},
    {"", -1, Kind::Label, L, 1410, 1950, 255, 0, "Alamat", Required},
    {"txtProfile", 3, Kind::Box, B, 1380, 5790, 315, kMaxLength[3], "", Suffixed, kHelp},
    {"", -1, Kind::Label, L, 1770, 1950, 255, 0, "Nomor Telepon", Required},
    {"txtProfile", 4, Kind::Box, B, 1740, 1800, 315, kMaxLength[4], "", Suffixed, kHelp},
    {"", -1, Kind::Label, L2, 1770, 1950, 255, 0, "Nomor Fax.", Plain},
    {"txtProfile", 5, Kind::Box, B2, 1740, 1800, 315, kMaxLength[5], "", Suffixed, kHelp},
    {"", -1, Kind::Label, L, 2130, 1950, 255, 0, "Kode Pos", Plain},
    {"txtProfile", 6, Kind::Box, B, 2100, 900, 315, kMaxLength[6], "", Suffixed, kHelp},
    {"", -1, Kind::Label, L2, 2130, 1950, 255, 0, "Kota", Required},
    {"txtProfile", 7, Kind::Box, B2, 2100, 2160, 315, kMaxLength[7], "", Suffixed, kHelp},
    {"", -1, Kind::Label, L, 2490, 1950, 255, 0, "Tanggal Pengukuhan", Plain},
    {"mskKukuh", -1, Kind::Masked, B, 2460, 1350, 315, 0, "##/##/####", Plain, kHelp},
    {"", -1, Kind::Label, B + 1470, 2490, 2000, 255, 0, "( Format dd/MM/yyyy)", Plain},
    {"", -1, Kind::Label, L, 2850, 1950, 255, 0, "Usaha", Required},
    {"txtProfile", 9, Kind::Box, B, 2820, 5790, 315, kMaxLength[9], "", Suffixed, kHelp},
    {"", -1, Kind::Label, L, 3210, 1950, 255, 0, "KLU", Required},
    {"txtProfile", 13, Kind::Box, B, 3180, 900, 315, kMaxLength[13], "", Suffixed, kHelp},
    {"", -1, Kind::Label, L2, 3210, 1950, 255, 0, "Kode Faktur", Plain},
    {"txtProfile", 14, Kind::Box, B2, 3180, 900, 315, kMaxLength[14], "", Suffixed, kHelp},
    {"", -1, Kind::Label, B2 + 930, 3210, 180, 255, 0, "-", Bold | Centred},
    {"txtProfile", 15, Kind::Box, B2 + 1140, 3180, 600, 315, kMaxLength[15], "", Suffixed, kHelp},
    {"", -1, Kind::Label, L, 3570, 1950, 255, 0, "Penomoran Faktur", Plain},
    {"cmbNomor", -1, Kind::Combo, B, 3540, 1500, 315, 0, "", Plain},
    {"", -1, Kind::Label, L2, 3570, 1950, 255, 0, "Jenis WP", Plain},
    {"cmbKps", -1, Kind::Combo, B2, 3540, 1500, 315, 0, "", Plain},
    {"lblSentralisasi", -1, Kind::Label, L, 3930, 1950, 255, 0, "Cara Pelaporan", Hidden},
    {"cmbSentralisasi", -1, Kind::Combo, B, 3900, 1800, 315, 0, "", Hidden},
};

// The signer and the proxy, in fraPenandatangan.
const ControlRow kSigner[] = {
    {"", -1, Kind::Label, L, 330, 1950, 255, 0, "Nama ", Required},
    {"txtProfile", 8, Kind::Box, SB, 300, 3000, 315, kMaxLength[8], "", Suffixed, kHelp},
    {"", -1, Kind::Label, L2, 330, 1950, 255, 0, "Jabatan", Required},
    {"txtProfile", 11, Kind::Box, B2, 300, 2160, 315, kMaxLength[11], "", Suffixed, kHelp},
    {"", -1, Kind::Label, L, 690, 1950, 255, 0, "Nama Kuasa", Plain},
    {"txtProfile", 12, Kind::Box, SB, 660, 3000, 315, kMaxLength[12], "", Suffixed, kHelp},
    {"", -1, Kind::Label, L2, 690, 1950, 255, 0, "Jabatan", Plain},
    {"txtProfile", 10, Kind::Box, B2, 660, 2160, 315, kMaxLength[10], "", Suffixed, kHelp},
};

// The legend (after its red star), the note and the commands.
const ControlRow kWindow[] = {
    {"", -1, Kind::Label, 300, 6270, 2400, 255, 0, "Kolom Wajib Diisi", Plain},
    {"", -1, Kind::Label, 120, 6570, 4700, 255, 0, "Keterangan : - Profile Wajib Pajak diisi sesuai dengan SKT", Plain},
    {"cmdSave", -1, Kind::Button, 4800, 6240, 1140, 375, 0, "&Simpan", ParentFont, kHelp},
    {"cmdExit", -1, Kind::Button, 6000, 6240, 1140, 375, 0, "&Keluar", ParentFont, kHelp},
    {"cmdHelp", -1, Kind::Button, 7200, 6240, 1140, 375, 0, "&Help", ParentFont, kHelp},
};

}  // namespace

// Sets only the fixed dialog design with its caption and size. The controls are made later, in
// build.
frmProfile::frmProfile() : Form(QStringLiteral("frmProfile"))
{
    Forms::dialog::fixed(design_, kCaption, 8550, 7350);
}

// The order matters here. The groups are made and bound before their contents because fraProfile
// and fraPenandatangan are the parents of the next two tables. Every control is bound before
// setTypingRules and setListKeys use the pointers.
void frmProfile::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::dialog::plainFont();
    Forms::headingBand(me, QStringLiteral("INFORMASI PROFILE WAJIB PAJAK"), 8460);
    Forms::makeControls(kGroups, me, &plain);
    FORMS_BIND(me, fraProfile);
    FORMS_BIND(me, fraPenandatangan);
    Forms::makeControls(kProfile, fraProfile, &plain);
    Forms::makeControls(kSigner, fraPenandatangan, &plain);
    // The star is drawn at the x of the legend row, 180 to the left of its caption, and at the
    // same top.
    Forms::requiredStar(me, plain, 120, 6270);  // the legend's
    Forms::makeControls(kWindow, me, &plain);

    // Fills txtProfile by each row's index column. kProfile and kSigner together name each index
    // from 0 to 15 once.
    FORMS_BIND_ARRAY(me, txtProfile);
    FORMS_BIND(me, mskKukuh);
    FORMS_BIND(me, cmbNomor);
    FORMS_BIND(me, cmbKps);
    FORMS_BIND(me, lblSentralisasi);
    FORMS_BIND(me, cmbSentralisasi);
    FORMS_BIND(me, cmdSave);
    FORMS_BIND(me, cmdExit);
    FORMS_BIND(me, cmdHelp);

    setTypingRules();
    setListKeys();
    // textChanged fires for text set by code as well as typed text, so npwpTyped itself ignores it
    // unless the number is being typed here.
    connect(txtProfile[0], &QLineEdit::textChanged, this, [this](const QString &t) { npwpTyped(t); });
    onClick(cmdSave, [this] { cmdSave_Click(); });
    onClick(cmdExit, [this] { cmdExit_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
    // Closing and help leave the date box without its check.
    setCausesValidation(cmdExit, false);
    setCausesValidation(cmdHelp, false);
}

// Each box is either free text or a ruled box. The phone and fax boxes take digits and '-', the
// postal code, KLU and the three-digit invoice code take digits only, and the invoice letters take
// letters only. Each validator is parented to its box. Box 0's rule is set later, in
// showTaxpayerNumber, because it depends on npwpTyped_.
void frmProfile::setTypingRules()
{
    for (int i : {1, 3, 7, 8, 9, 10, 11, 12})
        box(txtProfile[static_cast<std::size_t>(i)], Forms::FreeText);
    for (int i : {0, 2, 4, 5, 6, 13, 14, 15})
        box(txtProfile[static_cast<std::size_t>(i)], Forms::RuledBox);
    const auto digits = [](QChar c) { return isDigit(c); };
    const auto phone = [](QChar c) { return isDigit(c) || c == QLatin1Char('-'); };
    for (int i : {4, 5})
        txtProfile[static_cast<std::size_t>(i)]->setValidator(new CharRule(phone, false, txtProfile[i]));
    for (int i : {6, 13, 15})
        txtProfile[static_cast<std::size_t>(i)]->setValidator(new CharRule(digits, false, txtProfile[i]));
    txtProfile[14]->setValidator(new CharRule([](QChar c) { return isLetter(c); }, true, txtProfile[14]));
    // Upper-cases typed letters before the validator sees them. The validator's own upper-casing
    // also covers pasted text.
    onKeyPress(txtProfile[14], [](int &key) {
        if (key >= 'a' && key <= 'z')
            key -= 'a' - 'A';  // turned to capitals
    });
    box(mskKukuh, Forms::RuledBox);
    // Runs when the date box loses focus. Exit and Help are excluded in build.
    onValidate(mskKukuh, [this](bool &cancel) { mskKukuh_Validate(cancel); });
}

// Enter (13) is swallowed by setting key to 0, and focus moves on: numbering, then KPS, then the
// signer's name (box 8).
void frmProfile::setListKeys()
{
    onKeyPress(cmbNomor, [this](int &key) {
        if (key == 13) {
            key = 0;
            SetFocus(cmbKps);
        }
    });
    onKeyPress(cmbKps, [this](int &key) {
        if (key == 13) {
            key = 0;
            SetFocus(txtProfile[8]);
        }
    });
    onKeyPress(cmbSentralisasi, [this](int &key) {
        if (key == 13) {
            key = 0;
            // cmbNomor is disabled in view mode and when centralised, so focus skips it to box 8
            // in those cases.
            if (cmbNomor->isEnabled())
                SetFocus(cmbNomor);
            else
                SetFocus(txtProfile[8]);
        }
    });
    // Index changes made by code also arrive here, including those in Form_Load.
    // cmbSentralisasi_Click returns early until the window is loaded.
    connect(cmbSentralisasi, &QComboBox::currentIndexChanged, this, [this] { cmbSentralisasi_Click(); });
}

void frmProfile::SetHelpContext()
{
    HelpContextID = kHelp;
    Forms::setHelpContexts(kProfile, me());
    Forms::setHelpContexts(kSigner, me());
    Forms::setHelpContexts(kWindow, me());
}

// Resets the window's state, fills the three lists, starts in edit mode, then loads the stored
// profile on the session's connection. If loading gives messages, they are shown and the boxes
// stay empty. Any exception is reported in a message box and leaves the window open.
void frmProfile::Form_Load()
{
    editMode_ = false;
    hasRow_ = false;
    npwpTyped_ = false;
    con_.reset();
    try {
        SetHelpContext();
        CenterForm(*this);
        cmbNomor->addItems({QStringLiteral("Auto"), QStringLiteral("Manual")});
        // Index 1 is "Manual", the default until a stored row says otherwise.
        cmbNomor->setCurrentIndex(1);
        cmbSentralisasi->addItems({QStringLiteral("Desentralisasi"), QStringLiteral("Sentralisasi")});
        cmbSentralisasi->setCurrentIndex(0);
        cmbKps->clear();
        cmbKps->addItems({QStringLiteral("Non KPS"), QStringLiteral("KPS")});
        cmbKps->setCurrentIndex(0);
        setEditMode(true);

        // The window works on the database of the session it opened in.
        con_ = gCon;
        const profile::Loaded loaded = profile::load(con_, *gLib);
        // When the row count is not known, hasRow_ and npwpTyped_ keep false and the window stays
        // in edit mode.
        if (loaded.counted) {
            hasRow_ = loaded.stored.hasRow;
            // A first profile, or a session without a taxpayer number of its
            // own, takes the number typed here.
            npwpTyped_ = !hasRow_ || !Core::isFifteenDigits(gNPWP);
            // For example, an existing row gives view mode with "&Ubah", and an empty table gives
            // edit mode.
            setEditMode(!hasRow_);
        }
        if (!loaded.told.empty()) {
            Platform::showInTurn(loaded.told);
            return;  // the window stays with what it shows
        }
        const profile::Stored &stored = loaded.stored;
        const QString &optNomor = stored.optNomor;
        if (hasRow_) {
            // Every column box is copied except the two number boxes, which showTaxpayerNumber
            // fills below.
            for (int i = 0; i < profile::kColumnBoxes; ++i) {
                if (i == profile::Npwp || i == profile::Nppkp)
                    continue;  // the number boxes show the session's number
                txtProfile[static_cast<std::size_t>(i)]->setText(stored.columns[static_cast<std::size_t>(i)]);
            }
            // Only the first five characters of the stored invoice code go into the letters box.
            txtProfile[profile::KodeFaktur]->setText(stored.kodeFaktur.left(5));
            if (!stored.tglPengukuhan.isEmpty())
                mskKukuh->setText(stored.tglPengukuhan);  // entered into the mask as if typed
        }

        // Three cases. When typing, a fifteen-digit session number is prefilled, and any other
        // session number gives an empty box to type into. When not typing, the session number is
        // shown formatted. withCode is true, so box 15 takes its three digits.
        showTaxpayerNumber(npwpTyped_ ? (Core::isFifteenDigits(gNPWP) ? gNPWP : QString()) : gNPWP, true);

        if (hasRow_) {
            // The first character of optNomor is the numbering position and the second the KPS
            // position. For example, "01" gives Auto and KPS, while "1" gives Manual and Non KPS.
            // An unknown first character leaves the default Manual.
            const int nomor = positionOf(optNomor.left(1));
            if (nomor >= 0)
                cmbNomor->setCurrentIndex(nomor);
            // A stored sentral of 1 gives Sentralisasi and any other value Desentralisasi. This
            // comes after the numbering is set, so centralisation can still force Manual. The
            // explicit call covers the case where the index did not change and so no signal fired.
            cmbSentralisasi->setCurrentIndex(stored.sentral == 1 ? 1 : 0);
            cmbSentralisasi_Click();
            const int kps = optNomor.size() == 2 ? positionOf(optNomor.mid(1, 1)) : 0;
            cmbKps->setCurrentIndex(kps >= 0 ? kps : 0);
        } else {
            // Applies the numbering lock for the default Desentralisasi now that the window is
            // loaded.
            cmbSentralisasi_Click();
        }
    } catch (const std::exception &e) {
        Platform::MsgBox(Platform::errorDescription(e), mb::OKOnly);
    }
}

void frmProfile::Form_Unload(bool &)
{
    // The connection is dropped so a later load takes the session's connection anew.
    con_.reset();
}

// When typed, box 0 takes digits only, at most 15 of them, and keeps the text unformatted.
// Otherwise box 0 loses its validator, gets a maximum length of 32767, and both number boxes show
// FormatNPWP of the number. The closing setEditMode re-applies which number box is read-only.
void frmProfile::showTaxpayerNumber(const QString &npwp, bool withCode)
{
    QLineEdit *number = txtProfile[0];
    if (npwpTyped_) {
        number->setValidator(new CharRule([](QChar c) { return isDigit(c); }, false, number));
        number->setMaxLength(15);
        number->setText(npwp);
    } else {
        number->setValidator(nullptr);
        number->setMaxLength(32767);
        number->setText(FormatNPWP(npwp));
        txtProfile[2]->setText(FormatNPWP(npwp));
        // withCode copies digits 9 to 11 of the number into box 15. For example, "123456789012345"
        // gives "012". After a save it is false, so box 15 keeps what was entered.
        if (withCode)
            txtProfile[15]->setText(npwp.mid(9, 3));
    }
    setEditMode(editMode_);
}

// Mirrors a typed number into box 2, formatted, and into box 15 as digits 9 to 11. A text of nine
// characters or fewer leaves box 15 empty.
void frmProfile::npwpTyped(const QString &text)
{
    if (!npwpTyped_)
        return;
    txtProfile[2]->setText(FormatNPWP(text));
    txtProfile[15]->setText(text.mid(9, 3));
}

void frmProfile::setEditMode(bool edit)
{
    // The mode is stored even before the window is loaded, so that a later call, or the later
    // setEditMode from showTaxpayerNumber, applies it.
    editMode_ = edit;
    if (!isLoaded())
        return;
    cmdSave->setText(edit ? QStringLiteral("&Simpan") : QStringLiteral("&Ubah"));
    auto unlock = [edit](QWidget *w) {
        w->setEnabled(edit);
        Forms::setReadOnlyLook(w, !edit);
    };
    for (std::size_t i = 0; i < txtProfile.size(); ++i) {
        QLineEdit *b = txtProfile[i];
        // The number boxes follow the mode for enabling but stay read-only, except box 0 in edit
        // mode while its number is typed here.
        if (i == 0 || i == 2) {
            const bool typed = i == 0 && npwpTyped_ && edit;
            b->setEnabled(edit);
            b->setReadOnly(!typed);
            Forms::setReadOnlyLook(b, !typed);
            continue;
        }
        unlock(b);
    }
    unlock(mskKukuh);
    unlock(cmbKps);
    unlock(cmbSentralisasi);
    // Numbering is editable only in edit mode and when not centralised (index 1).
    const bool numbering = edit && cmbSentralisasi->currentIndex() != 1;
    cmbNomor->setEnabled(numbering);
    Forms::setReadOnlyLook(cmbNomor, !numbering);
}

// Keeps the numbering list in line with the centralisation choice. It does nothing before the
// window is loaded.
void frmProfile::cmbSentralisasi_Click()
{
    if (!isLoaded())
        return;
    if (cmbSentralisasi->currentIndex() == 1) {
        // Centralisation forces Manual numbering and locks the list even in edit mode.
        cmbNomor->setCurrentIndex(1);  // "Manual"
        cmbNomor->setEnabled(false);
        Forms::setReadOnlyLook(cmbNomor, true);
    } else {
        cmbNomor->setEnabled(editMode_);
        Forms::setReadOnlyLook(cmbNomor, !editMode_);
    }
}

void frmProfile::mskKukuh_Validate(bool &cancel)
{
    // A refused date shows its message, cancels the focus change and puts the focus back in the
    // date box.
    if (const Core::Verdict refused = profile::validatePengukuhan(mskKukuh->Text()); !refused.ok()) {
        refused.show();
        cancel = true;
        SetFocus(mskKukuh);
    }
}

// Collects every box, the date box's ClipText and the three list positions, so the profile rules
// can check and save them without reading the widgets.
profile::Draft frmProfile::draft() const
{
    profile::Draft d;
    for (std::size_t i = 0; i < txtProfile.size(); ++i)
        d.boxes[i] = txtProfile[i]->text();
    d.pengukuhan = mskKukuh->ClipText();
    d.nomor = cmbNomor->currentIndex();
    d.kps = cmbKps->currentIndex();
    d.sentral = cmbSentralisasi->currentIndex();
    return d;
}

// Lets the rules point at the control they refuse. The Pengukuhan index maps to the date box,
// indexes from 0 up to kBoxes map to the boxes, and anything else gives nullptr.
QWidget *frmProfile::control(int index) const
{
    if (index == profile::Pengukuhan)
        return mskKukuh;
    if (index >= 0 && index < profile::kBoxes)
        return txtProfile[static_cast<std::size_t>(index)];
    return nullptr;
}

bool frmProfile::ValidateInput()
{
    // True only when refuse reports nothing against the verdict of profile::validate. The rules
    // are told whether the number was typed here.
    return !refuse(profile::validate(draft(), npwpTyped_));
}

bool frmProfile::SaveProfile()
{
    // When the save gives messages, they are shown and false is returned. hasRow_, the edit mode
    // and the typed input stay as they were.
    if (const Platform::Messages told = profile::save(con_, *gLib, draft()); !told.empty()) {
        Platform::showInTurn(told);
        return false;
    }
    hasRow_ = true;
    return true;
}

// False when either connection is missing. Otherwise true when both are the same connection, or
// when the session's connection is open on the same database path.
bool frmProfile::sessionDatabase() const
{
    if (!con_ || !gCon)
        return false;
    return con_ == gCon || (gCon->isOpen() && con_->databasePath() == gCon->databasePath());
}

// In view mode this only switches to edit mode. In edit mode it validates, saves, confirms, then
// returns to view mode and shows the saved number formatted.
void frmProfile::cmdSave_Click()
{
    if (!isLoaded())
        return;
    if (!editMode_) {
        setEditMode(true);
        // Re-applies the forced Manual numbering when the profile is centralised.
        cmbSentralisasi_Click();
        SetFocus(txtProfile[1]);
        return;
    }
    if (!ValidateInput())
        return;
    if (!SaveProfile())
        return;  // still in edit mode, the input kept
    Platform::MsgBox(kSaved, mb::Information, QStringLiteral("Konfirmasi"));
    // Checked again after the message box returns. Nothing further happens if the window is no
    // longer loaded.
    if (!isLoaded())
        return;
    // The number is read before npwpTyped_ is cleared and the box is reformatted. Punctuation is
    // removed, so a formatted number is stored in the session as bare digits.
    const QString npwp = Core::withoutPunctuation(txtProfile[profile::Npwp]->text());
    const QString name = txtProfile[profile::Nama]->text();
    // From now on the number is the session's: box 0 becomes read-only and is shown formatted.
    npwpTyped_ = false;
    setEditMode(false);
    // The session's taxpayer values and the menu's display change only when the window saved to
    // the session's own database.
    if (sessionDatabase()) {
        gNPWP = npwp;
        gNamaWP = name;
        gOptNomor = static_cast<qint16>(cmbNomor->currentIndex());
        gOptKPS = static_cast<qint16>(cmbKps->currentIndex());
        frmMenuDASK::instance().ShowTaxpayer(gNamaWP, gNPWP);
    }
    showTaxpayerNumber(npwp, false);
}

void frmProfile::cmdExit_Click() { Unload(); }

// Opens help topic kHelp.
void frmProfile::cmdHelp_Click() { ShowHelpContext(1, kHelp); }
