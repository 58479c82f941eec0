/*
 * Edits the main sheet of the return that was open for work when the window loaded. Form_Load
 * copies the session's open return into return_, fills the note list from the reference notes,
 * then LoadSPT reads the stored sheet into the labels, boxes, ticks and date. ChkL1 drives
 * ChkKuasa, and ChkL2 opens or closes the SSP boxes, which refill from storedSsp_. Save runs
 * ValidasiSPT on entries() against return_, then SimpanSPT stores them and loads the sheet again.
 * Print always uses return_, never the current session globals.
 */
#include "UI/returns/frmLIRNQEL.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CReportKOVAQEL/clsReportSPT.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "UI/forms/ListView.h"
#include "UI/mdlLIRNQEL.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace ms = Core::mainSheet;
namespace mb = Platform::mb;
using namespace mdlLIRNQEL;

// The window's controls are made in frmLIRNQELControls.cpp; here are its
// loading and its commands.

frmLIRNQEL::frmLIRNQEL() : Form(QStringLiteral("frmLIRNQEL"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::FixedSingle;
    design_.minButton = true;
    design_.maxButton = false;
    design_.caption = ms::kCaption;
    // A client area of 9360 x 7350 inside the single frame and the caption.
    design_.width = 9450;
    design_.height = 7830;
    setDesignFont(Forms::font(QStringLiteral("Tahoma"), 8.25));
}

// Opens only for a taxpayer on file: what it stores belongs to one.
bool frmLIRNQEL::mayOpen() { return mdlLIRNQEL::TaxpayerOnFile(); }

void frmLIRNQEL::Form_Load()
{
    CenterForm(*this);
    // Taken once, before the loads below: LoadSPT, Save, print and the labels all read return_, so
    // a later change of gMsPjk, gThPjk or gCorrSeq does not reach this window.
    return_ = ms::Return{gNPWP, {gMsPjk, gThPjk, gCorrSeq}, gSPTEditable};
    // The notes must be listed before LoadSPT, which ticks rows of lvlampiran by their text; in
    // the other order no note would be ticked.
    LoadRefLampiran();
    LoadSPT();
    cmdSave->setEnabled(return_.editable);
    SetHelpContext();
}

void frmLIRNQEL::LoadRefLampiran()
{
    const Platform::Result<std::vector<ms::Note>> notes = ms::notes(gCon, *gLib);
    notes.show();
    // On a failed read or no notes the list is not filled, and a later save gets no notes.
    if (!notes.ok() || notes->empty())
        return;
    std::vector<Core::ListRow> rows;
    for (const ms::Note &n : *notes)
        rows.push_back({{n.text}, QString::number(n.kode)});
    Forms::fillList(lvlampiran, rows, true);
}

void frmLIRNQEL::LoadSPT()
{
    const ms::Sheet s = ms::load(gCon, *gLib, return_);
    Platform::showInTurn(s.told);
    // Showing the messages can let the window be unloaded; then nothing is filled.
    if (!isLoaded())
        return;
    for (std::size_t i = 0; i < lblKOVA.size(); ++i) {
        // A value the load did not return leaves that label's design text.
        if (s.profile[i])
            lblKOVA[i]->setText(*s.profile[i]);
    }
    lblKOVA1[0]->setText(ms::periodLabel(return_));
    lblKOVA1[1]->setText(ms::correctionLabel(return_));
    for (int i = 0; i < ms::kBoxCount; ++i) {
        if (s.boxes[i])
            txtKOVA[i]->setText(*s.boxes[i]);
    }
    // Set before ChkL2_Click below, because setSlipOpen fills an opened box from storedSsp_.
    storedSsp_ = s.storedSsp;
    if (s.lamp1)
        ChkL1->setChecked(*s.lamp1);
    if (s.lamp2)
        ChkL2->setChecked(*s.lamp2);
    // Running both handlers brings the dependent controls in line with the loaded ticks: ChkKuasa
    // copies ChkL1, and the SSP boxes open or clear by ChkL2. A stored kuasa value set just after
    // overrides the copy made here.
    ChkL1_Click();
    ChkL2_Click();
    // A note is ticked when its text is stored in any slot; none is unticked.
    for (int i = 0; i < lvlampiran->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvlampiran->topLevelItem(i);
        if (ms::tickedAtLoad(s.slotTexts, item->text(0)))
            item->setCheckState(0, Qt::Checked);
    }
    if (s.kuasa)
        ChkKuasa->setChecked(*s.kuasa);
    if (s.pengurus)
        ChkPKP->setChecked(*s.pengurus);
    if (s.reportDate)
        dtSPT->setDate(*s.reportDate);
    // The PPnBM slip boxes close when the loaded PPnBM amounts do not call for them, even if
    // ChkL2_Click opened them.
    if (!ms::ppnbmSlipsApply(txtKOVA[ms::PpnbmA1]->text(), txtKOVA[ms::PpnbmB]->text())) {
        setSlipOpen(ms::PpnbmSheets, false);
        setSlipOpen(ms::PpnbmRupiah, false);
    }
}

void frmLIRNQEL::SetHelpContext()
{
    HelpContextID = ms::kHelpContext;
    // The thirteen amount boxes, then ten other controls, all under the one help context.
    std::vector<QWidget *> controls(txtKOVA.begin(), txtKOVA.end());
    controls.insert(controls.end(), {ChkL1, ChkL2, ChkPKP, ChkKuasa, lvlampiran, cmdCetak, cmdSave, cmdClose,
                                     cmdHelp, dtSPT});
    for (QWidget *w : controls)
        Forms::setHelpContext(w, ms::kHelpContext);
}

// ------------------------------------------------------------------ controls

void frmLIRNQEL::ChkL1_Click()
{
    // The proxy signs when the special power of attorney is attached.
    ChkKuasa->setChecked(ChkL1->isChecked());
}

void frmLIRNQEL::ChkL2_Click()
{
    if (!ChkL2->isChecked()) {
        // Unticked: every SSP box, kFirstSspBox up to kFirstSspBox + kSspBoxCount - 1, is closed
        // and emptied.
        for (int box = ms::kFirstSspBox; box < ms::kFirstSspBox + ms::kSspBoxCount; ++box)
            setSlipOpen(box, false);
        return;
    }
    // Ticked: the PPN boxes always open; the PPnBM ones open only when the PPnBM amounts call for
    // them.
    setSlipOpen(ms::PpnSheets, true);
    setSlipOpen(ms::PpnRupiah, true);
    if (ms::ppnbmSlipsApply(txtKOVA[ms::PpnbmA1]->text(), txtKOVA[ms::PpnbmB]->text())) {
        setSlipOpen(ms::PpnbmSheets, true);
        setSlipOpen(ms::PpnbmRupiah, true);
    }
}

void frmLIRNQEL::setSlipOpen(int box, bool open)
{
    QLineEdit *b = txtKOVA[box];
    b->setEnabled(open);
    b->setFrame(open);
    Forms::setBackColor(b, open ? QColor() : Forms::kReadOnlyColour);
    // A closed box is emptied, so entries() reads an empty string for it. An opened box shows the
    // value from the last load, not what was typed before it closed. box must be an SSP index,
    // since it is offset by kFirstSspBox.
    if (!open)
        b->clear();
    else if (const auto &stored = storedSsp_[static_cast<std::size_t>(box - ms::kFirstSspBox)])
        b->setText(*stored);
}

void frmLIRNQEL::ChkL1_KeyDown(int &keyCode)
{
    if (keyCode != Forms::vk::Return)
        return;
    // Zeroing the key consumes Enter. Focus then moves to ChkL2, and from ChkL2 to the PPN sheets
    // box only while that box is open.
    keyCode = 0;
    SetFocus(ChkL2);
}

void frmLIRNQEL::ChkL2_KeyDown(int &keyCode)
{
    if (keyCode != Forms::vk::Return)
        return;
    keyCode = 0;
    if (ChkL2->isChecked())
        SetFocus(txtKOVA[ms::PpnSheets]);
}

void frmLIRNQEL::txtKOVA_KeyPress(int index, int &keyAscii)
{
    // Guarded because the Tab sent below can run handlers that destroy the box; it is checked
    // again before use.
    QPointer<QLineEdit> box = txtKOVA[index];
    if (keyAscii == 13) {
        // On to the next control as Tab goes, then the number grouped.
        keyAscii = 0;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &tab);
        if (!box)
            return;
        if (const auto text = ms::enteredText(box->text()))
            box->setText(*text);
        return;
    }
    // Only SSP boxes filter keys here; a key that reachesSspBox rejects is dropped.
    if (index >= ms::kFirstSspBox && !ms::reachesSspBox(keyAscii))
        keyAscii = 0;
}

void frmLIRNQEL::txtKOVA_LostFocus(int index)
{
    QLineEdit *box = txtKOVA[static_cast<std::size_t>(index)];
    if (!isLoaded() || !box)
        return;
    // The box is rewritten only when the text changes.
    if (const auto text = ms::leftText(box->text()); text && *text != box->text())
        box->setText(*text);
}

// ------------------------------------------------------------------ commands

// The printed main sheet of the return the window loaded, as stored: changes
// not saved are not printed. Available whether or not the return may be saved.
void frmLIRNQEL::cmdCetak_Click()
{
    clsReportSPT server;
    // The period and correction come from return_, so another return chosen meanwhile is not
    // printed.
    server.printRIXEQEL(gCon, return_.npwp, static_cast<qint16>(return_.period.month), static_cast<qint16>(return_.period.year),
                        static_cast<qint16>(return_.period.corr));
}

void frmLIRNQEL::cmdSave_Click()
{
    if (ValidasiSPT())
        SimpanSPT();
}

bool frmLIRNQEL::ValidasiSPT()
{
    // A control on the tab not shown has its tab brought forward.
    return !refuse(ms::check(entries(), return_));
}

void frmLIRNQEL::SimpanSPT()
{
    const Platform::Messages failed = ms::save(gCon, *gLib, return_, entries());
    Platform::showInTurn(failed);
    // Any failure message stops here: no success notice and no reload.
    if (!failed.empty())
        return;
    Platform::MsgBox(ms::kSaved, mb::Information, ms::kKonfirmasi);
    // Reloading refreshes the boxes and storedSsp_ to what was stored. The message box may have
    // let the window unload, hence the check.
    if (isLoaded())
        LoadSPT();
}

ms::Entries frmLIRNQEL::entries() const
{
    ms::Entries e;
    for (int i = 0; i < ms::kSspBoxCount; ++i)
        e.ssp[static_cast<std::size_t>(i)] = txtKOVA[ms::kFirstSspBox + i]->text();
    // Whether PPnBM slips apply is read from the box's enabled state, as setSlipOpen left it.
    e.ppnbmOpen = txtKOVA[ms::PpnbmSheets]->isEnabled();
    e.lamp1 = ChkL1->isChecked();
    e.lamp2 = ChkL2->isChecked();
    e.kuasa = ChkKuasa->isChecked();
    e.pengurus = ChkPKP->isChecked();
    e.reportDate = dtSPT->date();
    for (int i = 0; i < lvlampiran->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvlampiran->topLevelItem(i);
        // A key that is not a number gives code 0.
        e.notes.push_back({{static_cast<qint16>(Forms::rowKey(item).toInt()), item->text(0)},
                           item->checkState(0) == Qt::Checked});
    }
    return e;
}

QWidget *frmLIRNQEL::control(int index) const
{
    // Indexes 0 to kBoxCount - 1 name the boxes and ms::ReportDate names the date; any other index
    // names no control.
    if (index >= 0 && index < ms::kBoxCount)
        return txtKOVA[index];
    return index == ms::ReportDate ? dtSPT.data() : nullptr;
}

void frmLIRNQEL::cmdHelp_Click() { ShowHelpContext(1, ms::kHelpContext); }
