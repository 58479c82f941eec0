#include "UI/shell/frmProfile.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/ComError.h"
#include "Platform/MessageService.h"
#include "Platform/Text.h"
#include "core/Rules.h"
#include "UI/mdlLIRNQEL.h"
#include "UI/shell/frmMenuDASK.h"

#include <QValidator>

#include <functional>

namespace mb = Platform::mb;
using namespace mdlLIRNQEL;

namespace {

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
    CharRule(std::function<bool(QChar)> allowed, bool capitals, QObject *parent)
        : QValidator(parent), allowed_(std::move(allowed)), capitals_(capitals) {}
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
    if (digit == QLatin1String("0"))
        return 0;
    if (digit == QLatin1String("1"))
        return 1;
    return -1;
}

}  // namespace

frmProfile::frmProfile() : Form(QStringLiteral("frmProfile"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::FixedSingle;
    design_.caption = kCaption;
    design_.width = 8550;
    design_.height = 7350;
    setDesignFont(Forms::font(QStringLiteral("Tahoma"), 8.25));
}

void frmProfile::build(Forms::FormWindow *me)
{
    const QFont bold = Forms::font(QStringLiteral("Tahoma"), 8.25, true);
    const QColor red(255, 0, 0);

    Forms::headingBand(me, QStringLiteral("INFORMASI PROFILE WAJIB PAJAK"), 8460);

    fraProfile = new QGroupBox(QStringLiteral("Profile Wajib Pajak"), me);
    fraProfile->setFont(bold);
    Forms::place(fraProfile, 120, 600, 8220, 4260);
    fraPenandatangan = new QGroupBox(QStringLiteral("Penandatangan SPT"), me);
    fraPenandatangan->setFont(bold);
    Forms::place(fraPenandatangan, 120, 4980, 8220, 1140);

    const QFont plain = Forms::font(QStringLiteral("Tahoma"), 8.25);
    auto label = [&](QWidget *parent, const QString &text, double left, double top, bool required) {
        auto *l = new QLabel(text, parent);
        l->setFont(plain);
        Forms::place(l, left, top + 30, 1950, 255);
        if (required) {
            l->adjustSize();
            auto *star = new QLabel(QStringLiteral("*"), parent);
            star->setFont(bold);
            Forms::setForeColor(star, red);
            Forms::place(star, left + Forms::widthOf(l) + 30, top + 30, 150, 255);
        }
        return l;
    };
    auto textBox = [&](int index, QWidget *parent, double left, double top, double width) {
        auto *b = new QLineEdit(parent);
        b->setObjectName(QStringLiteral("txtProfile%1").arg(index));
        b->setFont(plain);
        if (kMaxLength[static_cast<std::size_t>(index)] > 0)
            b->setMaxLength(kMaxLength[static_cast<std::size_t>(index)]);
        Forms::place(b, left, top, width, 315);
        txtProfile[static_cast<std::size_t>(index)] = b;
        return b;
    };
    auto combo = [&](QWidget *parent, const QString &name, double left, double top, double width) {
        auto *c = new QComboBox(parent);
        c->setObjectName(name);
        c->setFont(plain);
        Forms::place(c, left, top, width, 315);
        return c;
    };

    // The taxpayer's own data, in tab order.
    QWidget *g = fraProfile;
    const double L = 150, B = 2250, L2 = 4620, B2 = 5880;
    label(g, QStringLiteral("N.P.W.P"), L, 300, false);
    textBox(0, g, B, 300, 2700);
    label(g, QStringLiteral("Nama Wajib Pajak"), L, 660, true);
    textBox(1, g, B, 660, 5790);
    label(g, QStringLiteral("N.P.P.K.P"), L, 1020, false);
    textBox(2, g, B, 1020, 2700);
    label(g, QStringLiteral("Alamat"), L, 1380, true);
    textBox(3, g, B, 1380, 5790);
    label(g, QStringLiteral("Nomor Telepon"), L, 1740, true);
    textBox(4, g, B, 1740, 1800);
    label(g, QStringLiteral("Nomor Fax."), L2, 1740, false);
    textBox(5, g, B2, 1740, 1800);
    label(g, QStringLiteral("Kode Pos"), L, 2100, false);
    textBox(6, g, B, 2100, 900);
    label(g, QStringLiteral("Kota"), L2, 2100, true);
    textBox(7, g, B2, 2100, 2160);
    label(g, QStringLiteral("Tanggal Pengukuhan"), L, 2460, false);
    mskKukuh = new Forms::MaskedBox(g);
    mskKukuh->setObjectName(QStringLiteral("mskKukuh"));
    mskKukuh->setFont(plain);
    mskKukuh->setMask(QStringLiteral("##/##/####"));
    mskKukuh->setPromptChar(QLatin1Char('_'));
    Forms::place(mskKukuh, B, 2460, 1350, 315);
    auto *hint = new QLabel(QStringLiteral("( Format dd/MM/yyyy)"), g);
    hint->setFont(plain);
    Forms::place(hint, B + 1470, 2490, 2000, 255);
    label(g, QStringLiteral("Usaha"), L, 2820, true);
    textBox(9, g, B, 2820, 5790);
    label(g, QStringLiteral("KLU"), L, 3180, true);
    textBox(13, g, B, 3180, 900);
    label(g, QStringLiteral("Kode Faktur"), L2, 3180, false);
    textBox(14, g, B2, 3180, 900);
    auto *dash = new QLabel(QStringLiteral("-"), g);
    dash->setFont(bold);
    dash->setAlignment(Qt::AlignCenter);
    Forms::place(dash, B2 + 930, 3210, 180, 255);
    textBox(15, g, B2 + 1140, 3180, 600);
    label(g, QStringLiteral("Penomoran Faktur"), L, 3540, false);
    cmbNomor = combo(g, QStringLiteral("cmbNomor"), B, 3540, 1500);
    label(g, QStringLiteral("Jenis WP"), L2, 3540, false);
    cmbKps = combo(g, QStringLiteral("cmbKps"), B2, 3540, 1500);
    lblSentralisasi = label(g, QStringLiteral("Cara Pelaporan"), L, 3900, false);
    cmbSentralisasi = combo(g, QStringLiteral("cmbSentralisasi"), B, 3900, 1800);
    lblSentralisasi->hide();
    cmbSentralisasi->hide();

    // The signer and the proxy.
    QWidget *s = fraPenandatangan;
    const double SB = 1350;
    label(s, QStringLiteral("Nama "), L, 300, true);
    textBox(8, s, SB, 300, 3000);
    label(s, QStringLiteral("Jabatan"), L2, 300, true);
    textBox(11, s, B2, 300, 2160);
    label(s, QStringLiteral("Nama Kuasa"), L, 660, false);
    textBox(12, s, SB, 660, 3000);
    label(s, QStringLiteral("Jabatan"), L2, 660, false);
    textBox(10, s, B2, 660, 2160);

    auto *star = new QLabel(QStringLiteral("*"), me);
    star->setFont(bold);
    Forms::setForeColor(star, red);
    Forms::place(star, 120, 6270, 150, 255);
    auto *legend = new QLabel(QStringLiteral("Kolom Wajib Diisi"), me);
    legend->setFont(plain);
    Forms::place(legend, 300, 6270, 2400, 255);
    auto *note = new QLabel(QStringLiteral("Keterangan : - Profile Wajib Pajak diisi sesuai dengan SKT"), me);
    note->setFont(plain);
    Forms::place(note, 120, 6570, 4700, 255);

    cmdSave = new QPushButton(QStringLiteral("&Simpan"), me);
    Forms::place(cmdSave, 4800, 6240, 1140, 375);
    cmdExit = new QPushButton(QStringLiteral("&Keluar"), me);
    Forms::place(cmdExit, 6000, 6240, 1140, 375);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), me);
    Forms::place(cmdHelp, 7200, 6240, 1140, 375);

    // Tab order: top to bottom as on the window.
    const std::vector<QWidget *> order = {
        txtProfile[0], txtProfile[1], txtProfile[2],  txtProfile[3],  txtProfile[4],  txtProfile[5],
        txtProfile[6], txtProfile[7], mskKukuh,       txtProfile[9],  txtProfile[13], txtProfile[14],
        txtProfile[15], cmbNomor,     cmbKps,         cmbSentralisasi, txtProfile[8], txtProfile[11],
        txtProfile[12], txtProfile[10], cmdSave,      cmdExit,        cmdHelp};
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Typing rules.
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
    onKeyPress(txtProfile[14], [](int &key) {
        if (key >= 'a' && key <= 'z')
            key -= 'a' - 'A';  // turned to capitals
    });
    box(mskKukuh, Forms::RuledBox);
    onValidate(mskKukuh, [this](bool &cancel) { mskKukuh_Validate(cancel); });

    // Enter in the lists.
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
            if (cmbNomor->isEnabled())
                SetFocus(cmbNomor);
            else
                SetFocus(txtProfile[8]);
        }
    });
    connect(cmbSentralisasi, &QComboBox::currentIndexChanged, this, [this] { cmbSentralisasi_Click(); });
    connect(txtProfile[0], &QLineEdit::textChanged, this, [this](const QString &t) { npwpTyped(t); });

    onClick(cmdSave, [this] { cmdSave_Click(); });
    onClick(cmdExit, [this] { cmdExit_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
    // Closing and help leave the date box without its check.
    setCausesValidation(cmdExit, false);
    setCausesValidation(cmdHelp, false);
}

void frmProfile::SetHelpContext()
{
    HelpContextID = kHelp;
    for (QLineEdit *b : txtProfile)
        Forms::setHelpContext(b, kHelp);
    for (QWidget *w : {static_cast<QWidget *>(mskKukuh), static_cast<QWidget *>(cmdSave),
                       static_cast<QWidget *>(cmdExit), static_cast<QWidget *>(cmdHelp)})
        Forms::setHelpContext(w, kHelp);
}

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
        if (loaded.counted) {
            hasRow_ = loaded.stored.hasRow;
            // A first profile, or a session without a taxpayer number of its
            // own, takes the number typed here.
            npwpTyped_ = !hasRow_ || !Core::isFifteenDigits(gNPWP);
            setEditMode(!hasRow_);
        }
        if (!loaded.told.empty()) {
            Platform::showInTurn(loaded.told);
            return;  // the window stays with what it shows
        }
        const profile::Stored &stored = loaded.stored;
        const QString &optNomor = stored.optNomor;
        if (hasRow_) {
            for (int i = 0; i < profile::kColumnBoxes; ++i) {
                if (i == profile::Npwp || i == profile::Nppkp)
                    continue;  // the number boxes show the session's number
                txtProfile[static_cast<std::size_t>(i)]->setText(stored.columns[static_cast<std::size_t>(i)]);
            }
            txtProfile[profile::KodeFaktur]->setText(stored.kodeFaktur.left(5));
            if (!stored.tglPengukuhan.isEmpty())
                mskKukuh->setText(stored.tglPengukuhan);  // entered into the mask as if typed
        }

        showTaxpayerNumber(npwpTyped_ ? (Core::isFifteenDigits(gNPWP) ? gNPWP : QString()) : gNPWP, true);

        if (hasRow_) {
            const int nomor = positionOf(optNomor.left(1));
            if (nomor >= 0)
                cmbNomor->setCurrentIndex(nomor);
            cmbSentralisasi->setCurrentIndex(stored.sentral == 1 ? 1 : 0);
            cmbSentralisasi_Click();
            const int kps = optNomor.size() == 2 ? positionOf(optNomor.mid(1, 1)) : 0;
            cmbKps->setCurrentIndex(kps >= 0 ? kps : 0);
        } else {
            cmbSentralisasi_Click();
        }
    } catch (const std::exception &e) {
        Platform::MsgBox(Platform::errorDescription(e), mb::OKOnly);
    }
}

void frmProfile::Form_Unload(bool &)
{
    con_.reset();
}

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
        if (withCode)
            txtProfile[15]->setText(npwp.mid(9, 3));
    }
    setEditMode(editMode_);
}

void frmProfile::npwpTyped(const QString &text)
{
    if (!npwpTyped_)
        return;
    txtProfile[2]->setText(FormatNPWP(text));
    txtProfile[15]->setText(text.mid(9, 3));
}

void frmProfile::setEditMode(bool edit)
{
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
    const bool numbering = edit && cmbSentralisasi->currentIndex() != 1;
    cmbNomor->setEnabled(numbering);
    Forms::setReadOnlyLook(cmbNomor, !numbering);
}

void frmProfile::cmbSentralisasi_Click()
{
    if (!isLoaded())
        return;
    if (cmbSentralisasi->currentIndex() == 1) {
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
    if (const Core::Verdict refused = profile::validatePengukuhan(mskKukuh->Text()); !refused.ok()) {
        refused.show();
        cancel = true;
        SetFocus(mskKukuh);
    }
}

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
    const Core::Verdict refused = profile::validate(draft(), npwpTyped_);
    if (refused.ok())
        return true;
    refused.show();
    SetFocus(control(refused.failure().focus));
    return false;
}

bool frmProfile::SaveProfile()
{
    if (const Platform::Messages told = profile::save(con_, *gLib, draft()); !told.empty()) {
        Platform::showInTurn(told);
        return false;
    }
    hasRow_ = true;
    return true;
}

bool frmProfile::sessionDatabase() const
{
    if (!con_ || !gCon)
        return false;
    return con_ == gCon || (gCon->isOpen() && con_->databasePath() == gCon->databasePath());
}

void frmProfile::cmdSave_Click()
{
    if (!isLoaded())
        return;
    if (!editMode_) {
        setEditMode(true);
        cmbSentralisasi_Click();
        SetFocus(txtProfile[1]);
        return;
    }
    if (!ValidateInput())
        return;
    if (!SaveProfile())
        return;  // still in edit mode, the input kept
    Platform::MsgBox(kSaved, mb::Information, QStringLiteral("Konfirmasi"));
    if (!isLoaded())
        return;
    const QString npwp = Core::withoutPunctuation(txtProfile[profile::Npwp]->text());
    const QString name = txtProfile[profile::Nama]->text();
    npwpTyped_ = false;
    setEditMode(false);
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

void frmProfile::cmdHelp_Click() { ShowHelpContext(1, kHelp); }
