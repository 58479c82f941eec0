#include "UI/lists/frmInputLawan.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/ComError.h"
#include "Platform/MessageService.h"
#include "core/Statements.h"
#include "core/lists/Counterparty.h"
#include "UI/forms/CounterpartySupport.h"
#include "UI/mdlLIRNQEL.h"

namespace mb = Platform::mb;
namespace cp = Core::counterparty;
using namespace mdlLIRNQEL;

namespace {

constexpr long kHelp = 1056;
constexpr int kMaxLength[4] = {50, 255, 5, 3};

}  // namespace

frmInputLawan::frmInputLawan() : Form(QStringLiteral("frmInputLawan"))
{
    design_.mdiChild = false;
    design_.border = Forms::Border::FixedSingle;
    design_.minButton = false;
    design_.maxButton = false;
    design_.showInTaskbar = false;
    design_.caption = cp::kQuickCaption;
    design_.width = kWidth;
    design_.height = kHeight;
    setDesignFont(Forms::font(QStringLiteral("Tahoma"), 8.25));
}

std::optional<QString> frmInputLawan::Enter(const QString &npwp)
{
    frmInputLawan &f = instance();
    f.saved_.reset();
    f.Tag = npwp;
    f.ShowModal();
    return f.saved_;
}

void frmInputLawan::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::font(QStringLiteral("Tahoma"), 8.25);
    auto label = [&](const QString &text, double top) {
        auto *l = new QLabel(text, me);
        l->setFont(plain);
        Forms::place(l, 120, top + 30, 1100, 255);
    };
    label(QStringLiteral("N.P.W.P"), 120);
    mskNPWP = new Forms::MaskedBox(me);
    mskNPWP->setObjectName(QStringLiteral("mskNPWP"));
    mskNPWP->setFont(plain);
    mskNPWP->setMask(QStringLiteral("##.###.###.#-###.###"));
    mskNPWP->setPromptChar(QLatin1Char('_'));
    mskNPWP->setToolTip(QStringLiteral("Diisi dengan NPWP Lawan Transaksi Wajib Pajak"));
    Forms::place(mskNPWP, 1320, 120, 2100, 315);

    for (int i = 0; i < 4; ++i) {
        auto *b = new QLineEdit(me);
        b->setObjectName(QStringLiteral("txtLawan%1").arg(i));
        b->setFont(plain);
        b->setMaxLength(kMaxLength[i]);
        txtLawan[static_cast<std::size_t>(i)] = b;
    }
    label(QStringLiteral("Nama"), 480);
    Forms::place(txtLawan[0], 1320, 480, 4200, 315);
    txtLawan[0]->setToolTip(QStringLiteral("Diisi dengan Nama Lawan Transaksi Wajib Pajak, maksimal 50 character"));
    label(QStringLiteral("Alamat"), 840);
    Forms::place(txtLawan[1], 1320, 840, 4200, 315);
    txtLawan[1]->setToolTip(QStringLiteral("Diisi dengan Alamat Lawan Transaksi Wajib Pajak, maksimal 255 character"));
    label(QStringLiteral("Kode Faktur"), 1200);
    Forms::place(txtLawan[2], 1320, 1200, 900, 315);
    auto *dash = new QLabel(QStringLiteral("-"), me);
    dash->setFont(Forms::font(QStringLiteral("Tahoma"), 8.25, true));
    dash->setAlignment(Qt::AlignCenter);
    Forms::place(dash, 2250, 1230, 180, 255);
    Forms::place(txtLawan[3], 2460, 1200, 600, 315);

    cmdSave = new QPushButton(QStringLiteral("&Simpan"), me);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setToolTip(QStringLiteral("Tombol ini digunakan untuk menyimpan data"));
    Forms::place(cmdSave, 3240, 1680, 1080, 375);
    cmdClose = new QPushButton(QStringLiteral("&Tutup"), me);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("Tombol digunakan untuk keluar"));
    Forms::place(cmdClose, 4440, 1680, 1080, 375);

    const std::vector<QWidget *> order = {mskNPWP, txtLawan[0], txtLawan[1], txtLawan[2], txtLawan[3], cmdSave, cmdClose};
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // The number is the one handed in; the office code comes from it.
    mskNPWP->setEnabled(false);
    Forms::setReadOnlyLook(mskNPWP, true);
    Forms::lock(txtLawan[3], true);

    const cp::KeyRule rules[4] = {cp::KeyRule::QuickText, cp::KeyRule::QuickText, cp::KeyRule::Capitals,
                                  cp::KeyRule::Digits};
    for (int i = 0; i < 4; ++i) {
        QLineEdit *b = txtLawan[static_cast<std::size_t>(i)];
        box(b, Forms::RuledBox);
        const cp::KeyRule rule = rules[i];
        onKeyPress(b, [rule](int &key) { key = cp::filterKey(rule, key); });
    }
    onClick(cmdSave, [this] { cmdSave_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
}

void frmInputLawan::SetHelpContext()
{
    HelpContextID = kHelp;
    Forms::setHelpContext(mskNPWP, kHelp);
    for (QLineEdit *b : txtLawan)
        Forms::setHelpContext(b, kHelp);
    Forms::setHelpContext(cmdSave, kHelp);
    Forms::setHelpContext(cmdClose, kHelp);
}

// Opens only for a taxpayer on file: what it stores belongs to one.
bool frmInputLawan::mayOpen() { return mdlLIRNQEL::TaxpayerOnFile(); }

void frmInputLawan::Form_Load()
{
    started_ = false;
    SetHelpContext();
}

void frmInputLawan::Form_Activate()
{
    // Once per showing: coming back to the dialog from a message keeps what
    // was typed.
    if (!started_)
        start();
}

void frmInputLawan::start()
{
    started_ = true;
    try {
        CounterpartyUi::placeOnScreen(*this, kWidth, kHeight);
        mskNPWP->setText(Tag);
        mskNPWP->setEnabled(false);
        txtLawan[3]->setText(Tag.mid(9, 3));
        cmdSave->setText(QStringLiteral("&Simpan"));
        SetFocus(txtLawan[0]);
    } catch (...) {
        // errors of the activation are ignored
    }
}

void frmInputLawan::KosongkanIsian()
{
    for (QLineEdit *b : txtLawan)
        b->clear();
}

void frmInputLawan::cmdSave_Click()
{
    if (!isLoaded())
        return;
    try {
        cp::QuickDraft d;
        d.number = mskNPWP->ClipText();
        d.name = txtLawan[0]->text();
        d.address = txtLawan[1]->text();
        d.letters = txtLawan[2]->text();
        d.officeCode = txtLawan[3]->text();
        if (const Core::Verdict refused = cp::validateQuick(d); !refused.ok()) {
            refused.show();
            if (isLoaded() && refused.failure().focus >= 0)
                SetFocus(txtLawan[static_cast<std::size_t>(refused.failure().focus)]);
            return;
        }
        const Platform::Result<bool> duplicate = cp::quickDuplicate(gCon, *gLib, d);
        if (!duplicate.ok()) {
            Platform::showInTurn(Core::toldOfRead(duplicate));
            return;
        }
        if (*duplicate) {
            Platform::MsgBox(cp::kQuickDuplicate, mb::Critical, cp::kKonfirmasi);
            if (!isLoaded())
                return;
            KosongkanIsian();
            // The office code belongs to the number, which stays: without it
            // the next save would drop the invoice code typed.
            txtLawan[3]->setText(cp::officeCodeOf(d.number));
            SetFocus(txtLawan[0]);
            return;
        }
        const cp::Change change = cp::insertQuick(gCon, *gLib, d);
        if (!change.stored()) {
            // Nothing stored: the dialog stays open with its fields.
            if (!change.report.ok())
                change.report.show();
            return;
        }
        Platform::MsgBox(cp::kQuickSaved, mb::Information, cp::kInformasi);
        saved_ = d.name;
        Unload();
        gLib.release();  // the next library call makes a new one
    } catch (const std::exception &e) {
        Platform::MsgBox(Platform::errorDescription(e), mb::OKOnly);
    }
}

void frmInputLawan::cmdClose_Click() { Unload(); }
