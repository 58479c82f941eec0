#include "UI/lists/frmRefFktr.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "Platform/Text.h"
#include "core/lists/InvoiceNumber.h"
#include "UI/forms/ControlTable.h"
#include "UI/forms/DialogDesign.h"
#include "UI/mdlLIRNQEL.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPalette>
#include <QPointer>
#include <QValidator>

namespace mb = Platform::mb;
namespace number = Core::invoiceNumber;
using namespace mdlLIRNQEL;

namespace {

const QString kUbah = QStringLiteral("&Ubah");
const QString kSimpan = QStringLiteral("&Simpan");

// Typing into the number box: digits only, at most eight of them. A longer
// or other text that the window shows (a stored number as it stands) can
// still be shortened.
class NumberRule : public QValidator {
public:
    explicit NumberRule(QLineEdit *box) : QValidator(box), box_(box) {}
    State validate(QString &input, int &) const override
    {
        const QString before = box_ ? box_->text() : QString();
        if (input.size() < before.size())
            return Acceptable;  // a deletion
        if (input.size() > number::kDigits)
            return Invalid;
        for (QChar c : input) {
            if (!Platform::isDigit(c))
                return Invalid;
        }
        return Acceptable;
    }

private:
    QPointer<QLineEdit> box_;
};

using namespace Forms;  // the control table's row, kinds and styles

// The number (disabled at load) and the commands; the save's caption is the
// mode's, "&Ubah" at load.
const ControlRow kControls[] = {
    {"lblNomor", -1, Kind::Label, 120, 750, 1650, 255, 0, "NOMOR FAKTUR :", Bold},
    {"txtNoUrut", -1, Kind::Box, 1800, 720, 1455, 315, 0, "", Centred | Inactive, frmRefFktr::kHelp},
    {"cmdSave", -1, Kind::Button, 1800, 1260, 1140, 375, 0, "", Plain, frmRefFktr::kHelp},
    {"cmdClose", -1, Kind::Button, 3000, 1260, 1140, 375, 0, "&Keluar", Plain, frmRefFktr::kHelp},
};

}  // namespace

frmRefFktr::frmRefFktr() : Form(QStringLiteral("frmRefFktr"))
{
    Forms::dialog::fixed(design_, number::kCaption, 4290, 2190);
}

void frmRefFktr::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::dialog::plainFont();
    lblHeading = Forms::headingBand(me, number::kHeading, 4200);
    Forms::makeControls(kControls, me, &plain);
    FORMS_BIND(me, lblNomor);
    FORMS_BIND(me, txtNoUrut);
    FORMS_BIND(me, cmdSave);
    FORMS_BIND(me, cmdClose);
    cmdSave->setText(kUbah);
    txtNoUrut->setValidator(new NumberRule(txtNoUrut));
    // At load in the system's information background colour; the number
    // reads in the normal text colour also while the box is disabled (the
    // disabled grey is hard to read on that background).
    Forms::setBackColor(txtNoUrut, me->palette().color(QPalette::ToolTipBase));
    Forms::setForeColor(txtNoUrut, me->palette().color(QPalette::Active, QPalette::Text));

    // Entering selects the whole text (after the entering step, eventFilter)
    // and Enter moves on.
    box(txtNoUrut, Forms::RuledBox);
    onKeyPress(txtNoUrut, [this](int &key) { txtNoUrut_KeyPress(key); });
    onClick(cmdSave, [this] { cmdSave_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
}

bool frmRefFktr::eventFilter(QObject *watched, QEvent *event)
{
    // The box's own entering and leaving steps, through the form's filter,
    // which goes with the window (never on a box or a form being destroyed).
    // A menu opened over the box or another program taking the focus is no
    // leaving of the box.
    const QEvent::Type type = event->type();
    if (isLoaded() && watched == txtNoUrut && type == QEvent::FocusIn) {
        txtNoUrut_GotFocus();
    } else if (isLoaded() && watched == txtNoUrut && type == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            txtNoUrut_LostFocus();
    }
    return Form::eventFilter(watched, event);
}

void frmRefFktr::SetHelpContext()
{
    HelpContextID = kHelp;
    Forms::setHelpContexts(kControls, me());
}

void frmRefFktr::Form_Load()
{
    CenterForm(*this);
    SetHelpContext();
}

void frmRefFktr::Form_Activate()
{
    const Platform::Result<std::optional<QString>> stored = number::read(gCon, *gLib);
    stored.show();
    if (!stored.ok() || !isLoaded())
        return;  // the caption stays as it was
    if (*stored) {
        txtNoUrut->setText(**stored);
        gLib.release();
    }
    cmdSave->setText(kUbah);
}

void frmRefFktr::cmdSave_Click()
{
    if (!isLoaded())
        return;
    if (cmdSave->text() == kUbah) {
        txtNoUrut->setEnabled(true);
        Forms::setReadOnlyLook(txtNoUrut, false);
        SetFocus(txtNoUrut);
        cmdSave->setText(kSimpan);
        return;
    }

    // "&Simpan"
    const Platform::Result<std::optional<QString>> saved = number::save(gCon, *gLib, txtNoUrut->text());
    if (refuse(saved) || !*saved || !isLoaded())
        return;  // the box stays open with the number as typed
    txtNoUrut->setText(**saved);
    Platform::MsgBox(number::kSaved, mb::Information, number::kInfoTitle);
    if (!isLoaded())
        return;
    txtNoUrut->setEnabled(false);
    Forms::setReadOnlyLook(txtNoUrut, true);
    cmdSave->setText(kUbah);
    gLib.release();
}

void frmRefFktr::cmdClose_Click() { Unload(); }

QWidget *frmRefFktr::control(int index) const { return index == number::kNumberBox ? txtNoUrut : nullptr; }

void frmRefFktr::txtNoUrut_GotFocus()
{
    if (!isLoaded() || txtNoUrut->text().isEmpty())
        return;
    txtNoUrut->setText(number::forEditing(txtNoUrut->text()));
}

void frmRefFktr::txtNoUrut_KeyPress(int &keyAscii)
{
    if (keyAscii == 13 || keyAscii == 8 || (keyAscii >= '0' && keyAscii <= '9'))
        return;  // Enter moves on; digits and Backspace pass
    keyAscii = 0;
}

void frmRefFktr::txtNoUrut_LostFocus()
{
    if (!isLoaded())
        return;
    txtNoUrut->setText(number::forShowing(txtNoUrut->text()));
}
