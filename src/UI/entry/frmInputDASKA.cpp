// The entry dialog: its window, the loading of the row it works on, the
// values its controls hold, the save and the unloading.

#include "UI/entry/frmInputDASKA.h"

#include "Platform/ComError.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "core/entry/EntryChecks.h"
#include "UI/forms/DialogDesign.h"
#include "UI/mdlLIRNQEL.h"

#include <QRegularExpression>
#include <QScopedValueRollback>

namespace mb = Platform::mb;
using namespace Core::entry;
using namespace mdlLIRNQEL;

namespace {

std::optional<QString> textOf(const QVariant &v)
{
    // A null value gives nothing, so setIf leaves the box as it was.
    if (Platform::isNull(v))
        return std::nullopt;
    return v.toString();
}

// A date column (a date) or a date kept as text ("dd/MM/yyyy").
std::optional<QDate> dateOf(const QVariant &v)
{
    if (Platform::isNull(v))
        return std::nullopt;
    // Tries a real date value first, then the regional text form, then ISO. An invalid date in any
    // form gives nothing.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate().isValid() ? std::optional<QDate>(v.toDate()) : std::nullopt;
    if (std::optional<QDate> d = Platform::Regional::parseDate(v.toString()))
        return d;
    const QDate iso = QDate::fromString(v.toString(), Qt::ISODate);
    return iso.isValid() ? std::optional<QDate>(iso) : std::nullopt;
}

// A code column shown in its box: empty for 0.
std::optional<QString> codeOf(const QVariant &v)
{
    const std::optional<QString> t = textOf(v);
    // A stored 0, even with blanks around it, becomes empty text and still overwrites the box. A
    // null leaves the box alone.
    if (t && t->trimmed() == QLatin1String("0"))
        return QString();
    return t;
}

void setIf(QLineEdit *box, const std::optional<QString> &text)
{
    // A missing box or missing text leaves the box unchanged.
    if (box && text)
        box->setText(*text);
}

}  // namespace

frmInputDASKA::frmInputDASKA() : Form(QStringLiteral("frmInputDASKA"))
{
    Forms::dialog::modal(design_, QStringLiteral("INPUT DATA "), kWidth, kHeight);
}

void frmInputDASKA::Enter(const HandOver &h)
{
    // The period, correction and key are set on the shared instance before it is shown modally,
    // because Form_Load and SiapkanData read them.
    frmInputDASKA &f = instance();
    f.dtMasa = h.dtMasa;
    f.iCorr = static_cast<qint16>(h.iCorr);
    f.sKeyInput = h.sKeyInput;
    f.ShowModal();
}

void frmInputDASKA::build(Forms::FormWindow *me)
{
    buildControls(me);
    connectFields();
    onClick(cmdSave, [this] { cmdSave_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
    // Closing and picking a counterparty never wait for an unfinished box.
    setCausesValidation(cmdClose, false);
    setCausesValidation(cmdMtcWP, false);
}

void frmInputDASKA::SetHelpContext()
{
    HelpContextID = kHelp;
    // Every input box and each listed control open the same help topic.
    for (QLineEdit *b : txtInput)
        Forms::setHelpContext(b, kHelp);
    for (QWidget *w : std::initializer_list<QWidget *>{cmdClose, cmdDetail, cmdDokumen, cmdHelp, cmdJenisLampiran,
                                                        cmdKdFaktur, cmdMtcWP, cmdSave, cmdStatus, DTSetorPPN,
                                                        DTSetorPPNBM, dtTglFktr, mskTagih, MENPWP})
        Forms::setHelpContext(w, kHelp);
}

// Opens only for a taxpayer on file: what it stores belongs to one.
bool frmInputDASKA::mayOpen() { return mdlLIRNQEL::TaxpayerOnFile(); }

void frmInputDASKA::Form_Load()
{
    // The remembered DPP amounts start from the box's current text, and no value from an earlier
    // focus is kept.
    dppSeen_ = readAmount(txtInput[BoxDPP]->text());
    dppOnFocus_.reset();
    CenterForm(*this);
    SetHelpContext();
    // Month and year come from dtMasa and make the caption, e.g. the month's name + " - 2024".
    iMasaPjk = static_cast<qint16>(dtMasa.month());
    iTahunPjk = static_cast<qint16>(dtMasa.year());
    txtMsPjk->setText(Platform::Regional::monthName(iMasaPjk) + QStringLiteral(" - ") + QString::number(iTahunPjk));
    txtCorrSeq->setText(QString::number(iCorr));
    MENPWP->clear();
    cmbDiganti->clear();
    // The list holds an empty item and the two replacement texts; ReplacedNone selects the
    // starting item.
    cmbDiganti->addItems({QString(), kReplacedStandardText, kReplacedTreatedText});
    cmbDiganti->setCurrentIndex(ReplacedNone);
    // Both payment dates start at the default for the period's month. fillDates replaces them when
    // the row holds dates.
    const QDate payment = paymentDefault(period().monthOfYear(), true);
    DTSetorPPN->setDate(payment);
    DTSetorPPNBM->setDate(payment);
    // The kind tag, accepted kind and row are cleared before loading, so nothing of a previous
    // entry carries over.
    kindTag_.clear();
    acceptedKind_.clear();
    row_ = FakturRow();
    SiapkanData();
}

void frmInputDASKA::Form_Unload(bool &)
{
    // Whatever was not saved is undone: the placeholder row, a version
    // copied for the correction, a counterparty of the quick entry.
    work_.reset();
}

void frmInputDASKA::cmdHelp_Click() { ShowHelpContext(1, kHelp); }

// ------------------------------------------------------------------ loading

bool frmInputDASKA::SiapkanData()
{
    // The remembered values start empty each time; only fillNumber sets them, and only for a kind
    // 5 row.
    sNoFPDigantiLama.clear();
    sNoSeriLama.clear();
    sTglFakturLama.clear();
    // kNewEntryKey marks a new entry. Any other key names the row to edit and is split by
    // splitKey.
    const bool isNew = sKeyInput == kNewEntryKey;
    // The previous work is released before a new one begins, so two are never held at once.
    work_.reset();
    work_ = beginWork(gCon);
    if (isNew) {
        txtInput[BoxSerial]->clear();
        for (int box : {BoxDPP, BoxPPN, BoxPPnBM})
            txtInput[static_cast<std::size_t>(box)]->setText(QStringLiteral("0"));
        // The mask is removed while the box is cleared and then the new-entry mask goes on,
        // leaving an empty box under it.
        MEDiganti->setMask(QString());
        MEDiganti->clear();
        chkFormat->setChecked(false);
        MEDiganti->setMask(kMaskNewEntry);
    }
    // Both paths give an Opened whose messages are shown when it holds no row.
    const Opened o = isNew ? openNew(gCon, *gLib, gNPWP, period())
                           : openEdit(gCon, *gLib, gNPWP, period(), splitKey(sKeyInput));
    if (!o.value) {
        // The dialog never works without a row: the save would have none.
        Platform::showInTurn(o.told);
        work_.reset();
        Unload();
        return false;
    }
    row_ = *o.value;

    // bSedangMemuat stays true while the boxes are filled and returns to its earlier value on
    // every exit from this scope.
    const QScopedValueRollback<bool> loading(bSedangMemuat, true);
    if (!isNew) {
        fillBoxes(row_);
        fillNumber(row_);
    }
    // The number behind the name; the placeholder's "-" leaves the number
    // of the previous entry.
    if (!txtInput[BoxPartnerName]->text().trimmed().isEmpty()) {
        const QString partner = textOf(row_.NPWP_PARTNER).value_or(QString());
        // The counterparty's number is shown only if it holds at least one digit.
        if (partner.contains(QRegularExpression(QStringLiteral("[0-9]"))))
            MENPWP->setText(partner);
    }
    fillDates(row_);
    // Editing a correction records the kind shown and switches to that kind's correction layout.
    if (!isNew && iCorr > 0) {
        kindTag_ = txtInput[BoxKind]->text();
        applyLayout(correctionEditLayout(kindTag_));
    }
    return true;
}

void frmInputDASKA::fillBoxes(const FakturRow &r)
{
    setIf(txtInput[BoxAttachment], codeOf(r.JnsLamp));
    setIf(txtInput[BoxTransaction], codeOf(r.JnsTransaksi));
    if (const std::optional<QString> kind = textOf(r.JnsDokumen))
        txtInput[BoxKind]->setText(kind->left(1));
    setIf(txtInput[BoxPartnerName], textOf(r.Nama_Partner));
    const std::pair<int, QVariant> amounts[] = {{BoxDPP, r.JmlDPP}, {BoxPPN, r.JmlPPN}, {BoxPPnBM, r.JmlPPnBM}};
    for (const auto &[box, value] : amounts) {
        if (!Platform::isNull(value))
            txtInput[static_cast<std::size_t>(box)]->setText(Platform::Regional::amountText(value));
    }
    setIf(txtInput[BoxInvoiceCode], textOf(r.KodeJnsFaktur));  // two characters: the status digit stays out
    setIf(txtInput[BoxBranch], textOf(r.KodeCabang));
}

void frmInputDASKA::fillNumber(const FakturRow &r)
{
    const QString kind = txtInput[BoxKind]->text();
    // The full stored kind tells standard from treated replacements: 5 or 51 is standard for kind
    // 5, and 4 or 41 for kind 4.
    const int stored = r.JnsDokumen.toInt();
    const QString serial = textOf(r.NoSeriFaktur).value_or(QString());
    const QString replaced = textOf(r.NoFPDiganti).value_or(QString());
    auto split = [&] {
        // The serial carries the two year digits first; they go to their own box and the rest to
        // the serial box.
        txtInput[BoxYear]->setText(serial.left(2));
        txtInput[BoxSerial]->setText(serial.mid(2));
    };
    auto lockList = [&] {
        Forms::setReadOnlyLook(cmbDiganti, true);
        cmbDiganti->setEnabled(false);
    };
    // Kinds 2 and 3 show the whole serial, with no year split off.
    if (kind == QLatin1String("3") || kind == QLatin1String("2")) {
        txtInput[BoxSerial]->setText(serial);
    } else if (kind == QLatin1String("5")) {
        const bool standard = stored == 51 || stored == 5;
        cmbDiganti->setCurrentIndex(standard ? ReplacedStandard : ReplacedTreated);
        lockList();
        if (standard) {
            split();
            // A 16-character replaced number is shown under the loaded mask as
            // @@@-@@@.@@.@@@@@@@@. Any other length ticks the old-format box and is shown as
            // stored.
            if (replaced.size() == 16) {
                MEDiganti->setMask(kMaskLoaded);
                MEDiganti->setText(FormatAt(replaced, QStringLiteral("@@@-@@@.@@.@@@@@@@@")));
            } else {
                chkFormat->setChecked(true);
                MEDiganti->setText(replaced);
            }
        } else {
            txtInput[BoxSerial]->setText(serial);
            MEDiganti->setText(replaced);
        }
        // The replaced number, serial and date as loaded are passed to the checks later as
        // loadedReplaced, loadedSerial and loadedDate.
        sNoFPDigantiLama = replaced;
        sNoSeriLama = serial;
        sTglFakturLama = dateOf(r.TglFaktur) ? Platform::Regional::formatDate(*dateOf(r.TglFaktur)) : QString();
    } else if (kind == QLatin1String("4")) {
        lockList();
        if (stored == 41 || stored == 4) {
            cmbDiganti->setCurrentIndex(ReplacedStandard);
            split();
        } else {
            cmbDiganti->setCurrentIndex(ReplacedTreated);
            txtInput[BoxSerial]->setText(serial);
        }
    } else {
        split();
    }
}

void frmInputDASKA::fillDates(const FakturRow &r)
{
    // The fallback comes from today and the period's month. It is used when the row has no invoice
    // date and as the billing text when the row has none.
    const QDate fallback = defaultInvoiceDate(Platform::Regional::today(), period().monthOfYear());
    if (const std::optional<QDate> d = dateOf(r.TglFaktur))
        dtTglFktr->setDate(*d);
    else if (fallback.isValid())
        dtTglFktr->setDate(fallback);
    // The billing date as typed; a text that does not fit the mask leaves
    // the box as it was.
    const QString billing = textOf(r.TglTagih).value_or(Platform::Regional::formatDate(fallback));
    static const QRegularExpression fits(QStringLiteral("^([0-9]{2}/[0-9]{2}/[0-9]{4})?$"));
    // The pattern also accepts empty text, which clears the box.
    if (fits.match(billing).hasMatch())
        mskTagih->setText(billing);
    if (const std::optional<QDate> d = dateOf(r.TglSetorPPN))
        DTSetorPPN->setDate(*d);
    if (const std::optional<QDate> d = dateOf(r.TglSetorPPNBM))
        DTSetorPPNBM->setDate(*d);
}

// ------------------------------------------------------------------ values

EntryValues frmInputDASKA::values() const
{
    EntryValues v;
    v.period = period();
    v.keyInput = sKeyInput;
    v.npwp = gNPWP;
    v.kps = gOptKPS != 0;
    // A nonzero gOptKPS turns kps on, and a gOptNomor of 0 means automatic numbering.
    v.autoNumbering = gOptNomor == 0;
    auto text = [this](int box) { return txtInput[static_cast<std::size_t>(box)]->text(); };
    v.attachment = text(BoxAttachment);
    v.transaction = text(BoxTransaction);
    v.kind = text(BoxKind);
    v.partnerName = text(BoxPartnerName);
    v.yearDigits = text(BoxYear);
    v.serial = text(BoxSerial);
    // The serial box's maximum length goes along so the checks can judge the serial's length.
    v.serialMaxLength = txtInput[BoxSerial]->maxLength();
    v.dpp = text(BoxDPP);
    v.ppn = text(BoxPPN);
    v.ppnbm = text(BoxPPnBM);
    v.invoiceCode = text(BoxInvoiceCode);
    v.branch = text(BoxBranch);
    v.partnerDigits = MENPWP->ClipText();
    v.replacedIndex = cmbDiganti->currentIndex();
    v.oldFormat = chkFormat->isChecked();
    v.replacedClip = MEDiganti->ClipText();
    v.replacedShown = MEDiganti->Text();
    v.replacedMasked = !MEDiganti->Mask().isEmpty();
    v.invoiceDate = dtTglFktr->date();
    v.ppnDateEnabled = DTSetorPPN->isEnabled();
    v.ppnDate = DTSetorPPN->date();
    v.ppnbmDateEnabled = DTSetorPPNBM->isEnabled();
    v.ppnbmDate = DTSetorPPNBM->date();
    v.billingEnabled = mskTagih->isEnabled();
    v.billingClip = mskTagih->ClipText();
    v.billingShown = mskTagih->Text();
    // The open row's id and its replaced number go in with the values remembered at load, so the
    // checks can compare what changed.
    v.rowId = row_.rowId;
    v.openRowReplaced = textOf(row_.NoFPDiganti).value_or(QString());
    v.loadedReplaced = sNoFPDigantiLama;
    v.loadedSerial = sNoSeriLama;
    v.loadedDate = sTglFakturLama;
    return v;
}

// ------------------------------------------------------------------ the save

void frmInputDASKA::cmdSave_Click()
{
    // The save does nothing once the dialog has been unloaded.
    if (!isLoaded())
        return;
    try {
        EntryValues v = values();
        const Validation checked =
            validate(gCon, *gLib, v, [](const Platform::Failure &question) { return question.show(); });
        Platform::showInTurn(checked.told);
        // A question answered during the checks may have unloaded the dialog; then the save stops
        // here.
        if (!isLoaded())
            return;
        if (checked.amountsRewritten) {
            // A credit note's amounts as the checks made them; the PPN keeps
            // its own amount.
            const QScopedValueRollback<bool> rewriting(rewriting_, true);
            txtInput[BoxDPP]->setText(v.dpp);
            txtInput[BoxPPN]->setText(v.ppn);
            txtInput[BoxPPnBM]->setText(v.ppnbm);
        }
        if (!checked.passed) {
            // A failed check moves the focus to the control that the checks named.
            focusControl(checked.focus);
            return;
        }
        // The invoice of the values as the checks left them, which the boxes
        // now show (the rewritten amounts have closed the payment dates).
        const Saved saved = save(gCon, *gLib, *checked.invoice, work_.get());
        switch (saved.state) {
        case Saved::Done:
            work_.reset();
            // An edit closes the dialog after its confirmation. A new entry reopens the form for
            // the next invoice.
            if (sKeyInput != kNewEntryKey) {
                Platform::MsgBox(kSavedEdit, mb::Information, kKonfirmasi);
                Unload();
                return;
            }
            Platform::MsgBox(kSavedNew, mb::Information, kKonfirmasi);
            openAgain();
            return;
        case Saved::Failed:
            // Nothing stored; the dialog's work stays open for another try.
            Platform::showInTurn(saved.told);
            saved.failure.show();
            return;
        case Saved::WorkLost:
            // The engine has ended the work: the dialog goes on with a row
            // opened anew.
            Platform::showInTurn(saved.told);
            saved.failure.show();
            openAgain();
            return;
        }
    } catch (const std::exception &e) {
        // Any exception ends the save and shows its description in a message.
        Platform::MsgBox(Platform::errorDescription(e), mb::OKOnly);
    }
}

void frmInputDASKA::openAgain()
{
    // Stops if the dialog is gone or no fresh row could be opened, in which case SiapkanData has
    // already unloaded it. It also stops when the dialog was editing an existing row.
    if (!isLoaded() || !SiapkanData() || sKeyInput != kNewEntryKey)
        return;
    // Focus goes to an editable serial box. Otherwise, with automatic numbering, the next number
    // is filled in.
    if (txtInput[BoxSerial]->isEnabled())
        SetFocus(txtInput[BoxSerial]);
    else if (gOptNomor == 0)
        txtInput[BoxSerial]->setText(GetNoFaktur());
}
