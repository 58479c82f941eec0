// The entry dialog's fields while the user types: the change handling of
// the code and amount boxes, the replaced-kind list and the old-format
// switch, the keys, the texts on entering and leaving a box, the pop-up
// lists, the counterparty pick, and the checks when the focus leaves the
// counterparty number, the invoice date, the number and the amounts.

#include "UI/entry/frmInputDASKA.h"

#include "Platform/ComError.h"
#include "Platform/MessageService.h"
#include "Platform/Text.h"
#include "core/entry/EntryChecks.h"
#include "core/lists/Counterparty.h"
#include "UI/forms/Pick.h"
#include "UI/lists/frmFind.h"
#include "UI/lists/frmInputLawan.h"
#include "UI/mdlLIRNQEL.h"

#include <QFocusEvent>

#include <algorithm>

namespace mb = Platform::mb;
using namespace Core::entry;
using namespace mdlLIRNQEL;

namespace {

// These are the four boxes that have a description box at box + 1 and a table to look their code
// up in.
bool isCodeBox(int box)
{
    return box == BoxAttachment || box == BoxTransaction || box == BoxKind || box == BoxInvoiceCode;
}

bool isAmountBox(int box) { return box == BoxDPP || box == BoxPPN || box == BoxPPnBM; }

// Any box other than the first three gives InvoiceCode. It is only called with a code box.
CodeTable tableOfBox(int box)
{
    switch (box) {
    case BoxAttachment: return CodeTable::Attachment;
    case BoxTransaction: return CodeTable::Transaction;
    case BoxKind: return CodeTable::DocumentKind;
    default: return CodeTable::InvoiceCode;
    }
}

}  // namespace

void frmInputDASKA::connectFields()
{
    // The null slots 9 and 15 are skipped. The key filter reads the serial box's maximum length at
    // each key press, so it follows any change a layout makes.
    for (int i = 0; i < static_cast<int>(txtInput.size()); ++i) {
        QLineEdit *b = txtInput[static_cast<std::size_t>(i)];
        if (!b)
            continue;
        box(b, Forms::FreeText);
        onKeyPress(b, [this, i](int &key) { key = filterKey(i, txtInput[BoxSerial]->maxLength(), key); });
        // textChanged fires for typing and for programmatic text alike, so the load and the layout
        // tables also run codeChanged. The load's filling is marked by bSedangMemuat.
        if (isCodeBox(i))
            connect(b, &QLineEdit::textChanged, this, [this, i] { codeChanged(i); });
        if (isAmountBox(i)) {
            connect(b, &QLineEdit::textChanged, this, [this, i] { amountChanged(i); });
            onValidate(b, [this, i](bool &) { amountValidate(i); });
        }
    }
    // The year and serial boxes are checked on leaving. Their check never sets cancel, so the
    // focus always moves on.
    for (int i : {BoxYear, BoxSerial})
        onValidate(txtInput[static_cast<std::size_t>(i)], [this, i](bool &) { numberValidate(i); });

    box(MENPWP, Forms::RuledBox);
    onValidate(MENPWP, [this](bool &cancel) { partnerValidate(cancel); });
    box(mskTagih, Forms::RuledBox);
    box(MEDiganti, Forms::FreeText);
    // Enter (13) in the replaced number is swallowed and moves the focus to the invoice date.
    // Other keys reach the box.
    onKeyPress(MEDiganti, [this](int &key) {
        if (key == 13) {
            key = 0;
            SetFocus(dtTglFktr);
        }
    });
    for (QDateEdit *d : {dtTglFktr, DTSetorPPN, DTSetorPPNBM})
        box(d, Forms::EnterMovesOn);
    onValidate(dtTglFktr, [this](bool &cancel) { invoiceDateValidate(cancel); });

    // The list cannot be typed into: Enter moves on to the counterparty.
    onKeyPress(cmbDiganti, [this](int &key) {
        if (key == 13)
            SetFocus(MENPWP);
        key = 0;
    });
    connect(cmbDiganti, &QComboBox::currentIndexChanged, this, [this] {
        if (!applying_)
            replacedKindChanged();
    });
    connect(chkFormat, &QCheckBox::toggled, this, [this](bool ticked) {
        if (!applying_)
            formatChanged(ticked);
    });

    onClick(cmdJenisLampiran, [this] { showList(CodeTable::Attachment); });
    onClick(cmdDetail, [this] { showList(CodeTable::Transaction); });
    onClick(cmdDokumen, [this] { showList(CodeTable::DocumentKind); });
    onClick(cmdKdFaktur, [this] { showList(CodeTable::InvoiceCode); });
    onClick(cmdMtcWP, [this] { cmdMtcWP_Click(); });
    // Enter picks, Esc (27) closes, and any other key reaches the list unchanged, because of the
    // early return.
    onKeyPress(lstView, [this](int &key) {
        if (key == 13)
            pickFromList();
        else if (key == 27)
            closeList();
        else
            return;
        key = 0;
    });
    onDblClick(lstView, [this] { pickFromList(); });
}

// A snapshot of the controls and the open row, which the core's layout functions read. nextSerial
// is a function, so GetNoFaktur runs only if the core calls it.
LayoutState frmInputDASKA::layoutState() const
{
    LayoutState s;
    s.isNew = sKeyInput == kNewEntryKey;
    s.period = period();
    s.autoNumbering = gOptNomor == 0;
    s.kind = txtInput[BoxKind]->text();
    s.invoiceCode = txtInput[BoxInvoiceCode]->text();
    s.attachment = txtInput[BoxAttachment]->text();
    s.replacedIndex = cmbDiganti->currentIndex();
    s.oldFormat = chkFormat->isChecked();
    s.storedKind = row_.JnsDokumen.toInt();
    s.ppnDateEnabled = DTSetorPPN->isEnabled();
    s.ppnbmDateEnabled = DTSetorPPNBM->isEnabled();
    s.nextSerial = [] { return GetNoFaktur(); };
    return s;
}

// ------------------------------------------------------------------ change handling

void frmInputDASKA::codeChanged(int box)
{
    QLineEdit *b = txtInput[static_cast<std::size_t>(box)];
    QLineEdit *description = txtInput[static_cast<std::size_t>(box + 1)];
    const QString code = b->text();
    if (code.isEmpty()) {
        description->clear();
        return;
    }
    bool number = false;
    const int value = code.trimmed().toInt(&number);
    if (!number || value == 0) {
        b->clear();  // a code of 0 cannot stay
        return;
    }
    const CodeTable table = tableOfBox(box);
    // A kind change is checked only in an edit of a correction above 0, outside the load, and only
    // for a code other than the one last laid out. Setting acceptedKind_ back runs this handler
    // again with that code, so the check does not repeat.
    if (box == BoxKind && sKeyInput != kNewEntryKey && iCorr > 0 && !bSedangMemuat && code != acceptedKind_
        && !kindChangeAllowed(kindTag_, code)) {
        Platform::MsgBox(kKindChangeRefused, mb::Critical, kKonfirmasi);
        // Back to the kind laid out before, so that nothing it holds is lost.
        if (isLoaded())
            b->setText(acceptedKind_);
        return;
    }
    // The PPN lock follows the kind or invoice code before the look-up, so it holds even if the
    // look-up fails.
    if (box == BoxKind || box == BoxInvoiceCode)
        applyLayout(ppnLock(layoutState()));
    const Platform::Result<std::optional<QString>> found = lookUpCode(gCon, *gLib, table, value);
    found.show();
    if (!isLoaded())
        return;
    // A table that could not be read (its failure shown) leaves the
    // description as it was; the layout follows all the same.
    if (found.ok() && !found->has_value()) {
        b->clear();
        description->clear();
        Platform::MsgBox(codeNotFound(table), mb::Information, kInfromasi);
        return;
    }
    if (found.ok())
        description->setText(**found);
    // acceptedKind_ moves only when a code is laid out. If reading the table failed, the kind's
    // description is unchanged but its layout still follows.
    if (box == BoxKind) {
        acceptedKind_ = code;
        applyLayout(kindLayout(layoutState(), value));
    }
    // The attachment layout follows every code that is numeric, is not 0, and was not refused,
    // even when its table could not be read.
    applyLayout(attachmentLayout(layoutState()));
}

// Nothing is written when ppnDefault gives no value. Setting the PPN runs its change handling,
// which enables its payment date only when the amount is above 0.
void frmInputDASKA::writePpnDefault()
{
    if (const std::optional<QString> ppn = ppnDefault(txtInput[BoxDPP]->text())) {
        txtInput[BoxPPN]->setText(*ppn);
        // The default never opens a PPN that the invoice code keeps at 0.
        applyLayout(ppnLock(layoutState()));
    }
}

void frmInputDASKA::amountChanged(int box)
{
    QLineEdit *b = txtInput[static_cast<std::size_t>(box)];
    if (box == BoxDPP) {
        // The plain number on entry and the format on leaving are the same
        // value: they keep a PPN the user typed.
        const std::optional<double> value = readAmount(b->text());
        // dppSeen_ compares values, not texts. So the plain form of the number on entry and its
        // formatted form on leaving count as no change, and the PPN the user typed stays.
        const bool changed = value != dppSeen_;
        dppSeen_ = value;
        if (changed && !rewriting_ && !b->text().isEmpty())
            writePpnDefault();
        return;
    }
    // A blank PPN or PPnBM becomes "0". That runs this handler again, and the value 0 then
    // disables the box's payment date.
    if (Platform::trimBlanks(b->text()).isEmpty()) {
        b->setText(QStringLiteral("0"));
        return;
    }
    // A payment date is open only for an amount above 0. A text readAmount cannot read leaves the
    // date as it is.
    if (const std::optional<double> v = readAmount(b->text()))
        (box == BoxPPN ? DTSetorPPN : DTSetorPPNBM)->setEnabled(*v > 0);
}

void frmInputDASKA::replacedKindChanged() { applyLayout(replacedKindLayout(layoutState(), cmbDiganti->currentIndex())); }

void frmInputDASKA::formatChanged(bool ticked)
{
    applyLayout(formatSwitch(ticked));
    if (ticked)
        GetKodeFaktur();
}

// Does nothing unless the old-format switch is ticked. Both the switch and the counterparty check
// call it. If the look-up fails or finds no code, MEDiganti is left as it was.
void frmInputDASKA::GetKodeFaktur()
{
    if (!isLoaded() || !chkFormat->isChecked())
        return;
    // Typed in at the caret: the first nine places of the old-format mask.
    const Platform::Result<std::optional<QString>> code = ownInvoiceCode(gCon, *gLib, gNPWP);
    code.show();
    if (code.ok() && code->has_value())
        MEDiganti->insert(**code);
}

// ------------------------------------------------------------------ focus

int frmInputDASKA::boxIndexOf(const QObject *o) const
{
    for (int i = 0; i < static_cast<int>(txtInput.size()); ++i) {
        if (o && txtInput[static_cast<std::size_t>(i)] == o)
            return i;
    }
    return -1;
}

bool frmInputDASKA::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool focus = type == QEvent::FocusIn || type == QEvent::FocusOut;
    // Only focus changes that Forms::isOwnFocusChange accepts, in a loaded dialog, on one of the
    // txtInput boxes, are handled here.
    const int box = focus && isLoaded() && Forms::isOwnFocusChange(event) ? boxIndexOf(watched) : -1;
    // gotFocus runs before the framework's handling, so an amount is in its entry form by the time
    // the user edits it.
    if (box >= 0 && type == QEvent::FocusIn)
        gotFocus(box);
    // The framework's check of the box left comes first; a box whose check
    // keeps the focus is not left.
    const bool eaten = Form::eventFilter(watched, event);
    // The framework's check runs, through onValidate, before lostFocus. amountValidate therefore
    // sees the text as typed, and the shown format is written only when the focus really leaves.
    if (box >= 0 && type == QEvent::FocusOut && !eaten && isLoaded())
        lostFocus(box);
    return eaten;
}

// dppOnFocus_ is read after the text has turned into its entry form, so amountValidate compares
// values, not formats.
void frmInputDASKA::gotFocus(int box)
{
    QLineEdit *b = txtInput[static_cast<std::size_t>(box)];
    if (isAmountBox(box))
        b->setText(amountOnEntry(b->text()));
    if (box == BoxDPP)
        dppOnFocus_ = readAmount(b->text());
}

// Writing the padded invoice code fires codeChanged again with the new text.
void frmInputDASKA::lostFocus(int box)
{
    QLineEdit *b = txtInput[static_cast<std::size_t>(box)];
    if (isAmountBox(box))
        b->setText(amountShown(b->text()));
    else if (box == BoxInvoiceCode)
        b->setText(padDigits(b->text(), 2));
}

// ------------------------------------------------------------------ leaving a box

void frmInputDASKA::partnerValidate(bool &cancel)
{
    // The format check refuses and keeps the focus. An empty number passes here and is left for
    // the save.
    const QString digits = MENPWP->ClipText();
    if (const Core::Verdict refused = partnerNumberCheck(digits); !refused.ok()) {
        refused.show();
        cancel = true;
        return;
    }
    if (digits.isEmpty())
        return;  // the save asks for the counterparty
    const Platform::Result<std::optional<QString>> partner = lookUpPartner(gCon, *gLib, digits);
    partner.show();
    // A failed look-up, already shown, lets the focus go on and leaves the name as it was.
    if (!partner.ok() || !isLoaded())
        return;
    QLineEdit *name = txtInput[BoxPartnerName];
    if (partner->has_value()) {
        name->setText(**partner);
        GetKodeFaktur();
    } else {
        // The name of an earlier counterparty never stays beside this number.
        name->clear();
        // For an unknown number, frmInputLawan::Enter is offered. If the name is still empty after
        // it, the focus stays on the number.
        const std::optional<QString> stored = frmInputLawan::Enter(digits);
        if (!isLoaded())
            return;
        if (stored)
            name->setText(*stored);
        if (name->text().isEmpty()) {
            cancel = true;
            SetFocus(MENPWP);
            return;
        }
    }
    // A found or stored name is locked against typing.
    Forms::lock(name, true);
}

void frmInputDASKA::invoiceDateValidate(bool &cancel)
{
    if (const Core::Verdict refused = invoiceDateOnLeave(values()); !refused.ok()) {
        refused.show();
        cancel = true;
    }
}

void frmInputDASKA::numberValidate(int box)
{
    // An empty year or serial box is left as it is.
    if (txtInput[static_cast<std::size_t>(box)]->text().isEmpty())
        return;
    QLineEdit *serial = txtInput[BoxSerial];
    const NumberTexts t = numberOnLeave(txtInput[BoxKind]->text(), cmbDiganti->currentIndex(), serial->maxLength(),
                                        txtInput[BoxYear]->text(), serial->text());
    // Both boxes are rewritten from numberOnLeave, which is worked out from the kind, the
    // replaced-kind index and the serial box's maximum length.
    serial->setText(t.serial);
    txtInput[BoxYear]->setText(t.yearDigits);
    // Told, not kept: the focus goes on whatever the answer.
    noDuplicateNumber(gCon, *gLib, values()).show();
}

void frmInputDASKA::amountValidate(int box)
{
    QLineEdit *b = txtInput[static_cast<std::size_t>(box)];
    // Only a DPP changed since the box got the focus gives the PPN its
    // default: tabbing through keeps the PPN typed.
    if (box == BoxDPP && readAmount(b->text()) != dppOnFocus_)
        writePpnDefault();
    // amountOnLeave is told whether the kind box holds "2". When it gives nothing, the text is
    // left as typed.
    if (const std::optional<QString> shown = amountOnLeave(b->text(), txtInput[BoxKind]->text() == QLatin1String("2")))
        b->setText(*shown);
}

// ------------------------------------------------------------------ pop-up lists

void frmInputDASKA::showList(CodeTable table)
{
    // Attachment is the default. InvoiceCode keeps the attachment description for alignment, which
    // shares the kText left edge with the other descriptions.
    QPushButton *button = cmdJenisLampiran;
    QLineEdit *alignWith = txtInput[BoxAttachmentText];
    switch (table) {
    case CodeTable::Attachment: break;
    case CodeTable::Transaction:
        button = cmdDetail;
        alignWith = txtInput[BoxTransactionText];
        break;
    case CodeTable::DocumentKind:
        button = cmdDokumen;
        alignWith = txtInput[BoxKindText];
        break;
    case CodeTable::InvoiceCode: button = cmdKdFaktur; break;
    }
    try {
        Platform::Result<QStringList> lines = listLines(gCon, *gLib, table);
        lines.show();
        if (!lines.ok() || !isLoaded())
            return;
        // When a table is empty, the Attachment and InvoiceCode buttons still toggle the frame,
        // with its old lines and iJenisDaftar unchanged.
        if (lines->isEmpty()) {
            // An empty table: these two lists change nothing, the others
            // show or hide the list as it stands.
            if (table == CodeTable::Transaction || table == CodeTable::DocumentKind)
                return;
        } else {
            if (table == CodeTable::DocumentKind) {
                // In an edit, restrictedKindLines may narrow the kinds offered. When it gives
                // nothing, the full list is shown.
                if (std::optional<QStringList> only = restrictedKindLines(sKeyInput != kNewEntryKey, iCorr, kindTag_))
                    lines = *only;
            }
            iJenisDaftar = static_cast<int>(table);
            lstView->clear();
            lstView->addItems(*lines);
        }
        // A list button toggles the frame: pressed while the frame is shown, it hides it.
        fraView->setVisible(fraView->isHidden());
        // The frame is placed under the button, at the left edge of its description box.
        Forms::move(fraView, Forms::leftOf(alignWith), Forms::topOf(button) + Forms::heightOf(button));
        fraView->raise();
        if (lstView->count() > 0)
            lstView->setCurrentRow(0);
        if (!fraView->isHidden())
            SetFocus(lstView);
    } catch (const std::exception &e) {
        Platform::MsgBox(Platform::errorDescription(e), mb::OKOnly);
    }
}

void frmInputDASKA::pickFromList()
{
    // Nothing happens with no current line.
    const QListWidgetItem *item = lstView->currentItem();
    if (!item)
        return;
    // The list and the line are copied now, so takePicked uses the pick even if iJenisDaftar or
    // the list changes before it runs.
    Forms::afterPick(lstView, [this, list = iJenisDaftar, line = item->text()] { takePicked(list, line); });
}

void frmInputDASKA::takePicked(int list, const QString &line)
{
    if (!isLoaded())
        return;
    // A line is "code | description". A line without " | " is taken whole as the code, with an
    // empty description.
    const qsizetype at = line.indexOf(QStringLiteral(" | "));
    const QString code = at < 0 ? line : line.left(at);
    const QString description = at < 0 ? QString() : line.mid(at + 3);
    static const int codeBoxes[] = {BoxAttachment, BoxTransaction, BoxKind, BoxInvoiceCode};
    // The list number is held to the range 0 to 3 and chooses from the four code boxes in this
    // order.
    const int box = codeBoxes[std::clamp(list, 0, 3)];
    QLineEdit *codeBox = txtInput[static_cast<std::size_t>(box)];
    QLineEdit *descriptionBox = txtInput[static_cast<std::size_t>(box + 1)];
    if (box == BoxKind) {
        // The kind's description first, then the code, whose change lays
        // the dialog out.
        descriptionBox->setText(description);
        codeBox->setText(code);
    } else {
        // The code's change handling writes the looked-up description, and the line's description
        // then replaces it.
        codeBox->setText(code);
        descriptionBox->setText(description);
    }
    // The code's change handling can show messages and unload the dialog, so the focus and the
    // list are touched only if it is still loaded.
    if (!isLoaded())
        return;
    SetFocus(codeBox);
    closeList();
}

void frmInputDASKA::closeList()
{
    lstView->clear();
    fraView->hide();
}

// ------------------------------------------------------------------ counterparty pick

void frmInputDASKA::cmdMtcWP_Click()
{
    try {
        // sPartner is cleared first, so a cancelled pick leaves it empty and nothing is changed.
        sPartner.clear();
        if (const std::optional<QString> picked = frmFind::Pick())
            sPartner = *picked;
        if (!isLoaded() || sPartner.isEmpty())
            return;
        const Core::counterparty::Choice choice = Core::counterparty::splitHandBack(sPartner);
        // The number is written formatted, and the focus goes back to it, so its check runs when
        // the user leaves it.
        MENPWP->setText(FormatNPWP(choice.number));
        txtInput[BoxPartnerName]->setText(choice.name);
        SetFocus(MENPWP);
    } catch (const std::exception &e) {
        Platform::MsgBox(Platform::errorDescription(e), mb::OKOnly);
    }
}
