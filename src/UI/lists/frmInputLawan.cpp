/*
 * Records a counterparty for a taxpayer number handed in by Enter(), in a modal dialog whose
 * number box is locked and whose office code is taken from the number. Enter() clears saved_, puts
 * the number into Tag and shows the dialog. start() runs once per showing from Form_Activate and
 * copies Tag into the boxes. cmdSave_Click builds a QuickDraft, lets validateQuick refuse it,
 * checks for a duplicate row and then inserts it. Only a stored row sets saved_ and closes the
 * dialog, and control() maps the field numbers a refusal names to their boxes.
 */
#include "UI/lists/frmInputLawan.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/ComError.h"
#include "Platform/MessageService.h"
#include "core/Statements.h"
#include "core/lists/Counterparty.h"
#include "UI/forms/ControlTable.h"
#include "UI/forms/CounterpartySupport.h"
#include "UI/forms/DialogDesign.h"
#include "UI/mdlLIRNQEL.h"

namespace mb = Platform::mb;
namespace cp = Core::counterparty;
using namespace mdlLIRNQEL;

namespace {

constexpr long kHelp = 1056;

using namespace Forms;  // the control table's row, kinds and styles

// These are the x positions of the captions and of the boxes.
constexpr double kLeft = 120, kBox = 1320;  // the captions and the boxes

// The dialog's controls; the number is the one handed in and the office
// code comes from it, so neither takes typing.
const ControlRow kControls[] = {
    {"", -1, Kind::Label, kLeft, 150, 1100, 255, 0, "N.P.W.P", Plain},
    {"mskNPWP", -1, Kind::Masked, kBox, 120, 2100, 315, 0, "##.###.###.#-###.###", Disabled, kHelp,
     "Diisi dengan NPWP Lawan Transaksi Wajib Pajak"},
    {"txtLawan", 0, Kind::Box, kBox, 480, 4200, 315, 50, "", Suffixed, kHelp,
     "Diisi dengan Nama Lawan Transaksi Wajib Pajak, maksimal 50 character"},
    {"txtLawan", 1, Kind::Box, kBox, 840, 4200, 315, 255, "", Suffixed, kHelp,
     "Diisi dengan Alamat Lawan Transaksi Wajib Pajak, maksimal 255 character"},
    {"txtLawan", 2, Kind::Box, kBox, 1200, 900, 315, 5, "", Suffixed, kHelp},
    {"txtLawan", 3, Kind::Locked, 2460, 1200, 600, 315, 3, "", Suffixed, kHelp},
    {"", -1, Kind::Label, kLeft, 510, 1100, 255, 0, "Nama", Plain},
    {"", -1, Kind::Label, kLeft, 870, 1100, 255, 0, "Alamat", Plain},
    {"", -1, Kind::Label, kLeft, 1230, 1100, 255, 0, "Kode Faktur", Plain},
    {"", -1, Kind::Label, 2250, 1230, 180, 255, 0, "-", Bold | Centred},
    {"cmdSave", -1, Kind::Button, 3240, 1680, 1080, 375, 0, "&Simpan", ParentFont, kHelp,
     "Tombol ini digunakan untuk menyimpan data"},
    {"cmdClose", -1, Kind::Button, 4440, 1680, 1080, 375, 0, "&Tutup", ParentFont, kHelp,
     "Tombol digunakan untuk keluar"},
};

}  // namespace

frmInputLawan::frmInputLawan() : Form(QStringLiteral("frmInputLawan"))
{
    // The design size uses the same kWidth and kHeight that start() passes to placeOnScreen.
    Forms::dialog::modal(design_, cp::kQuickCaption, kWidth, kHeight);
}

std::optional<QString> frmInputLawan::Enter(const QString &npwp)
{
    frmInputLawan &f = instance();
    // Clearing saved_ first makes a close without a save return nothing.
    f.saved_.reset();
    f.Tag = npwp;
    f.ShowModal();
    return f.saved_;
}

void frmInputLawan::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::dialog::plainFont();
    Forms::makeControls(kControls, me, &plain);
    FORMS_BIND(me, mskNPWP);
    FORMS_BIND_ARRAY(me, txtLawan);
    FORMS_BIND(me, cmdSave);
    FORMS_BIND(me, cmdClose);

    // Key rules in txtLawan order: name and address take QuickText, the letters take Capitals, the
    // office code takes Digits.
    const cp::KeyRule rules[4] = {cp::KeyRule::QuickText, cp::KeyRule::QuickText, cp::KeyRule::Capitals,
                                  cp::KeyRule::Digits};
    for (int i = 0; i < 4; ++i) {
        QLineEdit *b = txtLawan[static_cast<std::size_t>(i)];
        box(b, Forms::RuledBox);
        const cp::KeyRule rule = rules[i];
        // The rule is captured by value, so each box keeps its own filter after the loop. A key
        // that filterKey returns changed replaces the typed one.
        onKeyPress(b, [rule](int &key) { key = cp::filterKey(rule, key); });
    }
    onClick(cmdSave, [this] { cmdSave_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
}

void frmInputLawan::SetHelpContext()
{
    HelpContextID = kHelp;
    Forms::setHelpContexts(kControls, me());
}

// Opens only for a taxpayer on file: what it stores belongs to one.
bool frmInputLawan::mayOpen() { return mdlLIRNQEL::TaxpayerOnFile(); }

void frmInputLawan::Form_Load()
{
    started_ = false;
    // Each load clears started_, so the showing's first activation runs start().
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
    // This is set first so that coming back from a message cannot restart the dialog and wipe what
    // was typed.
    started_ = true;
    try {
        CounterpartyUi::placeOnScreen(*this, kWidth, kHeight);
        mskNPWP->setText(Tag);
        mskNPWP->setEnabled(false);
        // Characters 10 to 12 of the number fill the office box. For the 15-digit text
        // "012345678901234", that is "901". A shorter number gives a shorter or empty code.
        txtLawan[3]->setText(Tag.mid(9, 3));
        cmdSave->setText(QStringLiteral("&Simpan"));
        SetFocus(txtLawan[0]);
    } catch (...) {
        // errors of the activation are ignored
    }
}

void frmInputLawan::KosongkanIsian()
{
    // All four boxes are cleared, the office code included. The duplicate branch puts that code
    // back.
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
        // A refusal from validateQuick ends the save with the dialog open. control() lets the
        // refusal name the box it concerns.
        if (refuse(cp::validateQuick(d)))
            return;
        const Platform::Result<bool> duplicate = cp::quickDuplicate(gCon, *gLib, d);
        // If the duplicate check cannot read, the message is shown and nothing is stored.
        if (!duplicate.ok()) {
            Platform::showInTurn(Core::toldOfRead(duplicate));
            return;
        }
        if (*duplicate) {
            Platform::MsgBox(cp::kQuickDuplicate, mb::Critical, cp::kKonfirmasi);
            // The message box may have closed the dialog, so the boxes are touched only while it
            // is still loaded.
            if (!isLoaded())
                return;
            KosongkanIsian();
            // The office code belongs to the number, which stays: without it
            // the next save would drop the invoice code typed.
            txtLawan[3]->setText(cp::officeCodeOf(d.number));
            SetFocus(txtLawan[0]);
            return;
        }
        // The row is inserted only after validation and the duplicate check have both passed.
        const cp::Change change = cp::insertQuick(gCon, *gLib, d);
        if (!change.stored()) {
            // Nothing stored: the dialog stays open with its fields.
            if (!change.report.ok())
                change.report.show();
            return;
        }
        Platform::MsgBox(cp::kQuickSaved, mb::Information, cp::kInformasi);
        // saved_ is set before Unload so that Enter() returns the stored name once the modal
        // showing ends.
        saved_ = d.name;
        Unload();
        gLib.release();  // the next library call makes a new one
    } catch (const std::exception &e) {
        Platform::MsgBox(Platform::errorDescription(e), mb::OKOnly);
    }
}

void frmInputLawan::cmdClose_Click() { Unload(); }

QWidget *frmInputLawan::control(int index) const
{
    // The index is used directly as the array position. The field values from QuickName to
    // QuickOffice must therefore match txtLawan's order. QuickNumber gives the number box, and any
    // other index gives null.
    if (index >= cp::QuickName && index <= cp::QuickOffice)
        return txtLawan[static_cast<std::size_t>(index)];
    return index == cp::QuickNumber ? mskNPWP : nullptr;
}
