// The entry dialog's controls as designed, one row each in tab order, and
// the layout table of the core applied to them.

#include "UI/entry/frmInputDASKA.h"

#include "UI/forms/ControlTable.h"

#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace Core::entry;

namespace {

using namespace Forms;  // the control table's row, kinds and styles

// Rows of 375 twips from under the heading band; labels stand 30 lower than
// their boxes.
constexpr double row(int r) { return 615 + r * 375; }
// Each row(r) is 615 + 375·r twips, so row(1) is 990 and row(16) is 6615. Labels sit at row(r) +
// 30 so their text lines up with the 315-high box beside them.
constexpr double kLabelLeft = 45, kLabelWidth = 1875, kBoxH = 315, kLabelH = 255;
constexpr double kInput = 1935;                           // the input column
constexpr double kCode = 450, kDots = 330;                // a code box and its list button
constexpr double kDotsLeft = kInput + kCode + 30;          // 2415
constexpr double kText = kDotsLeft + kDots + 45;           // 2790: the description beside
constexpr double kRight = 10380;                           // the right edge of the controls
// Every description box starts at kText, so this width runs it to the right edge: 10380 − 2790 =
// 7590.
constexpr double kTextWidth = kRight - kText;
constexpr double kAmountLabelWidth = 3855, kAmount = 3960, kAmountWidth = 2100;
constexpr double kDateLabel = 6180, kDateLabelWidth = 1875, kDate = 8160, kDateWidth = 1800;
// The buttons sit 120 below row 16, at 6735, and end at 7110, inside the form's height of 7260.
constexpr double kButtonTop = row(16) + 120, kButtonW = 1095, kButtonH = 375;

// A label has index -1 and the name "Label", so it is never bound to a member and the dialog
// cannot reach it.
#define LABEL(r, text) {"Label", -1, Kind::Label, kLabelLeft, row(r) + 30, kLabelWidth, kLabelH, 0, text, Plain}
// Adds four controls: the label, the code box at index box, its list button, and a locked,
// untabbed description box at index box + 1. codeChanged and takePicked rely on the description
// being at box + 1.
#define CODE_ROW(r, text, box, length, button)                                                                \
    LABEL(r, text), {"txtInput", box, Kind::Box, kInput, row(r), kCode, kBoxH, length, "", Plain},             \
        {button, -1, Kind::Button, kDotsLeft, row(r), kDots, kBoxH, 0, "...", Plain},                          \
        {"txtInput", box + 1, Kind::Locked, kText, row(r), kTextWidth, kBoxH, 0, "", NoTab}
// An amount box starts with the text "0", right-aligned. The amount change handling replaces a
// blank PPN or PPnBM with that same text.
#define AMOUNT_ROW(r, text, box)                                                                               \
    {"Label", -1, Kind::Label, kLabelLeft, row(r) + 30, kAmountLabelWidth, kLabelH, 0, text, Plain},           \
        {"txtInput", box, Kind::Box, kAmount, row(r), kAmountWidth, kBoxH, 0, "0", Right}

// Indices of -1 are bound by name. The txtInput rows carry their index in txtInput. Right to left,
// the buttons end at kRight with 105 between them: Help at 9285, Keluar at 8085 and Simpan at
// 6885.
const ControlRow kControls[] = {
    LABEL(0, "Masa Pajak       :"),
    {"txtMsPjk", -1, Kind::Locked, kInput, row(0), 2325, kBoxH, 0, "", NoTab},
    {"Label", -1, Kind::Label, 4500, row(0) + 30, 1500, kLabelH, 0, "Pembetulan Ke :", Plain},
    {"txtCorrSeq", -1, Kind::Locked, 6060, row(0), 600, kBoxH, 0, "", NoTab | Centred},
    CODE_ROW(1, "Jenis Lampiran", BoxAttachment, 1, "cmdJenisLampiran"),
    CODE_ROW(2, "Jenis Transaksi", BoxTransaction, 1, "cmdDetail"),
    CODE_ROW(3, "Status Transaksi", BoxInvoiceCode, 2, "cmdKdFaktur"),
    CODE_ROW(4, "Dokumen Transaksi", BoxKind, 1, "cmdDokumen"),
    {"lblDiganti", -1, Kind::Label, kLabelLeft, row(5) + 30, kLabelWidth, kLabelH, 0, "Dokumen Yg Diganti", Plain},
    {"cmbDiganti", -1, Kind::Combo, kInput, row(5), 4800, kBoxH, 0, "", Disabled},
    LABEL(6, "N.P.W.P"),
    {"MENPWP", -1, Kind::Masked, kInput, row(6), 2325, kBoxH, 0, "##.###.###.#-###.###", Plain},
    {"cmdMtcWP", -1, Kind::Button, kInput + 2325 + 30, row(6), kDots, kBoxH, 0, "...", Plain},
    LABEL(7, "Nama Wajib Pajak"),
    {"txtInput", BoxPartnerName, Kind::Locked, kInput, row(7), kRight - kInput, kBoxH, 0, "", NoTab},
    {"lblNoSeri", -1, Kind::Label, kLabelLeft, row(8) + 30, kLabelWidth, kLabelH, 0, "Nomor Seri Faktur", Plain},
    {"txtInput", BoxBranch, Kind::Box, kInput, row(8), 510, kBoxH, 3, "", Centred},
    {"txtInput", BoxYear, Kind::Locked, 2460, row(8), 400, kBoxH, 2, "", Centred | NoTab},
    {"txtInput", BoxSerial, Kind::Box, kSerialLeft, row(8), kSerialWidth, kBoxH, kSerialLength, "", Plain},
    LABEL(9, "No. FP Yg Diganti"),
    {"MEDiganti", -1, Kind::Masked, kReplacedLeft, row(9), kReplacedWidth, kBoxH, 0, "###.###-##.########", NoTab},
    {"chkFormat", -1, Kind::Check, 4380, row(9), 1800, kBoxH, 0, "Format Lama", Disabled},
    LABEL(10, "Tanggal Faktur"),
    {"dtTglFktr", -1, Kind::Date, kInput, row(10), 1800, kBoxH, 0, "", Calendar},
    LABEL(11, "Status"),
    {"txtIDStatus", -1, Kind::Box, kInput, row(11), kCode, kBoxH, 0, "", Disabled},
    {"cmdStatus", -1, Kind::Button, kDotsLeft, row(11), kDots, kBoxH, 0, "...", Disabled},
    {"txtNmStatus", -1, Kind::Locked, kText, row(11), kTextWidth, kBoxH, 0, "", Disabled | NoTab},
    LABEL(12, "Tanggal Bayar Tagihan"),
    {"mskTagih", -1, Kind::Masked, kInput, row(12), 1500, kBoxH, 0, "##/##/####", Plain},
    AMOUNT_ROW(13, "Dasar Pengenaan Pajak (DPP)", BoxDPP),
    AMOUNT_ROW(14, "Pajak Pertambahan Nilai (PPN)", BoxPPN),
    {"Label", -1, Kind::Label, kDateLabel, row(14) + 30, kDateLabelWidth, kLabelH, 0, "Tanggal Setor PPN", Plain},
    {"DTSetorPPN", -1, Kind::Date, kDate, row(14), kDateWidth, kBoxH, 0, "", Inactive | Calendar},
    AMOUNT_ROW(15, "Pajak Penjualan Atas Barang Mewah (PPnBM)", BoxPPnBM),
    {"Label", -1, Kind::Label, kDateLabel, row(15) + 30, kDateLabelWidth, kLabelH, 0, "Tanggal Setor PPn BM", Plain},
    {"DTSetorPPNBM", -1, Kind::Date, kDate, row(15), kDateWidth, kBoxH, 0, "", Inactive | Calendar},
    {"cmdSave", -1, Kind::Button, kRight - 3 * kButtonW - 210, kButtonTop, kButtonW, kButtonH, 0, "&Simpan", Plain},
    {"cmdClose", -1, Kind::Button, kRight - 2 * kButtonW - 105, kButtonTop, kButtonW, kButtonH, 0, "&Keluar", Plain},
    {"cmdHelp", -1, Kind::Button, kRight - kButtonW, kButtonTop, kButtonW, kButtonH, 0, "&Help", Plain},
};

// In the heading band, at its right end, in its font.
const ControlRow kHeading[] = {
    {"", -1, Kind::Label, frmInputDASKA::kWidth - 2000, 0, 1880, 495, 0, "KOVA QEL", Right},
};

// The frame of the pop-up list, hidden until a list button shows it; made
// after the rest, so that it lies above it.
const ControlRow kPopUp[] = {
    {"fraView", -1, Kind::Frame, kText, row(2), 6000, 1800, 0, "", Flat | Hidden},
};

}  // namespace

// The heading band is made first, and its right-hand label is a child of the band, in the band's
// font. The table's controls must exist before the bind calls, which find them by their names.
void frmInputDASKA::buildControls(Forms::FormWindow *me)
{
    lblHeading = Forms::headingBand(me, QStringLiteral("INPUT DATA "), kWidth);
    const QFont heading = lblHeading->font();
    // kHeading holds one row, so front() is that label.
    Forms::setForeColor(Forms::makeControls(kHeading, lblHeading, &heading).front(), Qt::white);

    Forms::makeControls(kControls, me);
    // Binds every "txtInput" control to the slot of its index. No control has index 9 or 15, so
    // those two slots stay null.
    Forms::bind(me, txtInput, "txtInput", Forms::Plain);
    FORMS_BIND(me, txtMsPjk);
    FORMS_BIND(me, txtCorrSeq);
    FORMS_BIND(me, txtIDStatus);
    FORMS_BIND(me, txtNmStatus);
    FORMS_BIND(me, cmdJenisLampiran);
    FORMS_BIND(me, cmdDetail);
    FORMS_BIND(me, cmdKdFaktur);
    FORMS_BIND(me, cmdDokumen);
    FORMS_BIND(me, cmdMtcWP);
    FORMS_BIND(me, cmdStatus);
    FORMS_BIND(me, cmdSave);
    FORMS_BIND(me, cmdClose);
    FORMS_BIND(me, cmdHelp);
    FORMS_BIND(me, cmbDiganti);
    FORMS_BIND(me, MENPWP);
    FORMS_BIND(me, MEDiganti);
    FORMS_BIND(me, mskTagih);
    FORMS_BIND(me, chkFormat);
    FORMS_BIND(me, dtTglFktr);
    FORMS_BIND(me, DTSetorPPN);
    FORMS_BIND(me, DTSetorPPNBM);
    FORMS_BIND(me, lblNoSeri);
    FORMS_BIND(me, lblDiganti);
    // The replaced number is typed only where the layout opens it.
    MEDiganti->setEnabled(false);
    // The box is disabled and also looks read-only until a layout table opens it for typing.
    Forms::setReadOnlyLook(MEDiganti, true);

    // The pop-up list: a plain list of texts that fills its frame (the
    // table has no kind for it).
    Forms::makeControls(kPopUp, me);
    // The frame is made after kControls, so it lies above them. The list fills it, with a margin
    // of one pixel.
    FORMS_BIND(me, fraView);
    auto *inner = new QVBoxLayout(fraView);
    inner->setContentsMargins(1, 1, 1, 1);
    lstView = new QListWidget(fraView);
    lstView->setObjectName(QStringLiteral("lstView"));
    inner->addWidget(lstView);
}

// Ids from 0 to 16 are txtInput indices, so ids 9 and 15 give null. Other ids come from the
// switch, and an id not listed there gives null as well. applyLayout skips every id that gives
// null.
QWidget *frmInputDASKA::control(int id) const
{
    if (id >= 0 && id < static_cast<int>(txtInput.size()))
        return txtInput[static_cast<std::size_t>(id)];
    switch (id) {
    case PartnerNumber: return MENPWP;
    case ReplacedKind: return cmbDiganti;
    case ReplacedNumber: return MEDiganti;
    case InvoiceDate: return dtTglFktr;
    case PPNDate: return DTSetorPPN;
    case PPnBMDate: return DTSetorPPNBM;
    case BillingDate: return mskTagih;
    case OldFormat: return chkFormat;
    case LabelNumber: return lblNoSeri;
    case LabelReplaced: return lblDiganti;
    case ButtonTransaction: return cmdDetail;
    case ButtonKind: return cmdDokumen;
    default: return nullptr;
    }
}

void frmInputDASKA::applyLayout(const Layout &layout)
{
    // The table holds what the list's selection and the old-format switch
    // raise: those reactions stay off while it is applied. The amounts'
    // change handling runs.
    const QScopedValueRollback<bool> guard(applying_, true);
    for (const auto &[id, c] : layout) {
        QWidget *w = control(id);
        // A reaction to an earlier entry can unload the dialog. From then on, every remaining
        // entry is skipped.
        if (!w || !isLoaded())
            continue;
        auto *box = qobject_cast<QLineEdit *>(w);
        // Each setting is optional, and only the settings the table sets are changed. Settings for
        // a kind of control that w is not are ignored.
        if (c.enabled)
            w->setEnabled(*c.enabled);
        if (c.locked && box)
            box->setReadOnly(*c.locked);
        if (c.readOnlyLook)
            Forms::setReadOnlyLook(w, *c.readOnlyLook);
        if (c.visible)
            w->setVisible(*c.visible);
        if (c.tabStop)
            w->setFocusPolicy(*c.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
        if (c.left)
            Forms::setLeft(w, *c.left);
        if (c.width)
            Forms::setWidth(w, *c.width);
        if (c.mask) {
            if (auto *masked = qobject_cast<Forms::MaskedBox *>(w))
                masked->setMask(*c.mask);
        }
        if (c.maxLength && box)
            box->setMaxLength(*c.maxLength);
        // Setting the text of a code or amount box fires its change handling here. That handling
        // can apply further tables and show messages.
        if (c.text && box)
            box->setText(*c.text);
        if (c.caption) {
            if (auto *label = qobject_cast<QLabel *>(w))
                label->setText(*c.caption);
        }
        if (c.checked) {
            if (auto *check = qobject_cast<QCheckBox *>(w))
                check->setChecked(*c.checked);
        }
        // The combo's index change fires currentIndexChanged, which applying_ keeps from running
        // replacedKindChanged.
        if (c.index) {
            if (auto *list = qobject_cast<QComboBox *>(w))
                list->setCurrentIndex(*c.index);
        }
        if (c.date) {
            if (auto *picker = qobject_cast<QDateEdit *>(w))
                picker->setDate(*c.date);
        }
    }
}
