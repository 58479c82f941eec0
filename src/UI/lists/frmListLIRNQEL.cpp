#include "UI/lists/frmListLIRNQEL.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "UI/forms/ListView.h"
#include "UI/forms/Pictures.h"
#include "UI/lists/CounterpartySupport.h"
#include "UI/mdlLIRNQEL.h"
#include "UI/shell/clsLayoutManager.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QSignalBlocker>

namespace mb = Platform::mb;
namespace il = Core::invoiceList;
using namespace mdlLIRNQEL;

namespace {

const QColor kBand(0, 0, 128);
const QColor kBlue(0, 0, 255);

// The list's columns, captions and widths in twips; the last two hidden.
const std::vector<Forms::ListColumn> kListColumns = {
    {"No.", 600},
    {"N.P.W.P", 2000},
    {"Nama Lawan Transaksi", 2600},
    {"Jenis Lampiran", 2000},
    {"Jenis Faktur", 2000},
    {"Jenis Dokumen", 2000},
    {"Kode dan Nomor Seri", 2300},
    {"Kode dan No Seri FP yg Diganti", 2500},
    {"Tanggal Faktur", 1300},
    {"Nilai DPP", 1500},
    {"Masa Pajak", 1100},
    {"Pembetulan", 1000},
    {"Keterangan", 1100},
    {"", 0},
    {"", 0},
};

// The criteria box of the tax period and correction ("Masa Pajak").
constexpr int kPeriodBox = 0;

// The information-background colour that disabled value fields show when
// the window opens.
QColor infoBackground(const QWidget *w) { return w->palette().color(QPalette::ToolTipBase); }

// A focus change of the user's inside the window, not the coming and going
// of a pop-up or of another window.
bool ownFocusChange(const QEvent *event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

QFont plainFont() { return Forms::font(QStringLiteral("Tahoma"), 8.25); }

// A control of the window: named, in the window's font, placed in twips.
template <class T>
T *make(QWidget *parent, const char *name, double left, double top, double width, double height)
{
    auto *c = new T(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setFont(plainFont());
    Forms::place(c, left, top, width, height);
    return c;
}

// A caption of one line.
QLabel *label(QWidget *parent, const QString &text, double left, double top, double width)
{
    auto *l = make<QLabel>(parent, "", left, top, width, 255);
    l->setText(text);
    return l;
}

// The centred and the right-aligned columns of the rows.
void alignColumns(QTreeWidget *list)
{
    const QSignalBlocker quiet(list);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        for (int c : {il::ColDate, il::ColPeriod, il::ColCorrection, il::ColNote})
            item->setTextAlignment(c - 1, Qt::AlignCenter);
        item->setTextAlignment(il::ColDPP - 1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

}  // namespace

frmListLIRNQEL::frmListLIRNQEL() : Form(QStringLiteral("frmListLIRNQEL"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::Sizable;
    design_.minButton = false;
    design_.maxButton = true;
    design_.maximized = true;
    design_.caption = il::kCaption;
    design_.width = 11730;
    design_.height = 8610;
    setDesignFont(Forms::font(QStringLiteral("Tahoma"), 8.25));
}

frmListLIRNQEL::~frmListLIRNQEL() = default;

// ------------------------------------------------------------------ the controls

void frmListLIRNQEL::build(Forms::FormWindow *me)
{
    // The header band.
    Label1 = make<QLabel>(me, "Label1", 0, 0, 11610, 810);
    Forms::setBackColor(Label1, kBand);
    Label6 = make<QLabel>(me, "Label6", 9120, 0, 2490, 810);
    Forms::setBackColor(Label6, QColor(0, 0, 160));
    Label13 = make<QLabel>(me, "Label13", 0, 810, 11610, 45);
    Forms::setBackColor(Label13, QColor(255, 204, 0));
    imgPjk = make<Forms::PictureBox>(me, "imgPjk", 120, 60, 690, 690);
    imgPjk->setPicture(Pictures::icon(Pictures::Icon::Input).pixmap(48, 48));
    Label4 = make<QLabel>(me, "Label4", 930, 255, 8070, 300);
    Label4->setText(il::kCaption);
    Label4->setFont(Forms::font(QStringLiteral("Tahoma"), 9.75, true));
    Label4->setAlignment(Qt::AlignCenter);
    Label5 = make<QLabel>(me, "Label5", 9360, 180, 2130, 450);
    Label5->setText(QStringLiteral("KOVA QEL"));
    Label5->setFont(Forms::font(QStringLiteral("Tahoma"), 15.75, true));
    for (QLabel *l : {Label4.data(), Label5.data()})
        Forms::setForeColor(l, Qt::white);

    // The taxpayer.
    label(me, QStringLiteral("N.P.W.P"), 120, 990, 900);
    txtNPWP = make<QLineEdit>(me, "txtNPWP", 1080, 960, 2400, 315);
    label(me, QStringLiteral("Nama PKP"), 3720, 990, 900);
    txtNmWP = make<QLineEdit>(me, "txtNmWP", 4620, 960, 6870, 315);
    for (QLineEdit *b : {txtNPWP.data(), txtNmWP.data()})
        Forms::lock(b, true);

    fraDASKA = make<QGroupBox>(me, "fraDASKA", 120, 1350, 11370, 1500);
    fraDASKA->setTitle(QStringLiteral("KRITERIA PENCARIAN"));
    fraDASKA->setFont(Forms::font(QStringLiteral("Tahoma"), 8.25, true));
    buildCriteria();
    buildListArea(me);
}

void frmListLIRNQEL::buildCriteria()
{
    QWidget *f = fraDASKA;
    struct Box {
        const char *caption;
        double left, top;
    };
    static const Box kBoxes[7] = {{"Masa Pajak", 150, 300},     {"Jenis Dokumen", 3750, 300},
                                  {"Tanggal Faktur", 7680, 300}, {"Nama WP", 3750, 1080},
                                  {"Nomor Seri", 150, 690},      {"Jenis Faktur", 3750, 690},
                                  {"Jenis lampiran", 150, 1080}};
    for (int i = 0; i < 7; ++i) {
        const QByteArray name = "chkFind" + QByteArray::number(i);
        auto *c = make<QCheckBox>(f, name.constData(), kBoxes[i].left, kBoxes[i].top, 1500, 255);
        c->setText(QString::fromLatin1(kBoxes[i].caption));
        chkFind[static_cast<std::size_t>(i)] = c;
    }
    chkFind[kPeriodBox]->setChecked(true);

    dtThPjk = make<QDateEdit>(f, "dtThPjk", 1680, 270, 1200, 315);
    dtThPjk->setDisplayFormat(QStringLiteral(" MM - yyyy"));
    label(f, QStringLiteral("/"), 2900, 300, 150)->setAlignment(Qt::AlignCenter);
    txtCorrSeq = make<QLineEdit>(f, "txtCorrSeq", 3060, 270, 450, 315);
    txtCorrSeq->setText(QStringLiteral("0"));
    txtCorrSeq->setAlignment(Qt::AlignCenter);
    txtCorrSeq->setMaxLength(2);

    cboJnsFktr = make<QComboBox>(f, "cboJnsFktr", 5280, 270, 2160, 315);
    dtTglFaktur = make<QDateEdit>(f, "dtTglFaktur", 9210, 270, 1500, 315);
    dtTglFaktur->setDisplayFormat(Platform::Regional::kShortDate);
    txtNoSeri = make<QLineEdit>(f, "txtNoSeri", 1680, 660, 1830, 315);
    cboMsPjk = make<QComboBox>(f, "cboMsPjk", 5280, 660, 4200, 315);
    cmbJenisLampiran = make<QComboBox>(f, "cmbJenisLampiran", 1680, 1050, 1830, 315);
    txtWP = make<QLineEdit>(f, "txtWP", 5280, 1050, 4200, 315);
    cmdView = make<QPushButton>(f, "cmdView", 9690, 990, 1530, 375);
    cmdView->setText(QStringLiteral("&Tampilkan Data"));
    for (QWidget *w : std::initializer_list<QWidget *>{cboJnsFktr, dtTglFaktur, txtNoSeri, cboMsPjk,
                                                       cmbJenisLampiran, txtWP}) {
        w->setEnabled(false);
        Forms::setBackColor(w, infoBackground(w));
    }

    box(txtCorrSeq, Forms::SelectAllOnEntry);
    onKeyPress(txtCorrSeq, [](int &key) {
        if (!((key >= '0' && key <= '9') || key == 8))
            key = 0;
    });
    box(txtWP, Forms::FreeText);
    box(txtNoSeri, Forms::FreeText);
    for (int i = 0; i < 7; ++i)
        connect(chkFind[static_cast<std::size_t>(i)], &QCheckBox::toggled, this, [this, i] { chkFind_Click(i); });
    connect(dtThPjk, &QDateEdit::dateChanged, this, [this] { periodChanged(); });
    connect(txtCorrSeq, &QLineEdit::textChanged, this, [this] { corrChanged(); });
    onClick(cmdView, [this] { cmdView_Click(); });
}

void frmListLIRNQEL::buildListArea(Forms::FormWindow *me)
{
    lblJmlRec = label(me, il::kCountLabelBase, 120, 2940, 4000);
    lblJmlRec->setObjectName(QStringLiteral("lblJmlRec"));
    // The label grows with the window behind the list: its text stays at its
    // top, above the list.
    lblJmlRec->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lvListDASK = make<QTreeWidget>(me, "lvListDASK", 120, 3210, 11370, 3690);
    lvListDASK->setRootIsDecorated(false);
    lvListDASK->setUniformRowHeights(true);
    lvListDASK->setAllColumnsShowFocus(true);
    lvListDASK->setSelectionMode(QAbstractItemView::SingleSelection);
    lvListDASK->setSortingEnabled(false);
    Forms::setColumns(lvListDASK, kListColumns);
    for (int c : {il::ColFlagMod - 1, il::ColOwnCorr - 1})
        lvListDASK->setColumnHidden(c, true);
    lvListDASK->headerItem()->setTextAlignment(il::ColDPP - 1, Qt::AlignRight | Qt::AlignVCenter);
    lvListDASK->header()->setSectionsClickable(true);
    lvListDASK->header()->setSectionsMovable(false);
    connect(lvListDASK->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { lvListDASK_ColumnClick(section + 1); });
    connect(lvListDASK, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int column) {
        if (column == 0)
            ticksChanged();
    });

    fraDel = make<QGroupBox>(me, "fraDel", 1800, 4500, 8010, 900);
    Label10 = label(fraDel, QString(), 120, 120, 7770);
    Label7 = label(fraDel, QStringLiteral("Progress :"), 120, 480, 900);
    Label7->setFont(Forms::font(QStringLiteral("Tahoma"), 8.25, true, true));
    pbDelete = make<QProgressBar>(fraDel, "pbDelete", 1080, 465, 6120, 285);
    pbDelete->setTextVisible(false);
    lblDelete = label(fraDel, QString(), 7260, 480, 630);
    fraDel->hide();

    Label9 = label(me, QStringLiteral("Data Per Halaman :"), 120, 7020, 1500);
    txtJmlData = make<QLineEdit>(me, "txtJmlData", 1680, 6990, 600, 315);
    txtJmlData->setText(QString::number(Core::kDefaultPageSize));
    txtJmlData->setAlignment(Qt::AlignCenter);
    Forms::setForeColor(txtJmlData, kBlue);
    box(txtJmlData, Forms::SelectAllOnEntry);
    onKeyPress(txtJmlData, [this](int &key) {
        if (key == 13) {
            key = 0;
            txtJmlData_Enter();
        }
    });

    using CounterpartyUi::PageButton;
    cmdFirstLast[0] = CounterpartyUi::pageButton(me, PageButton::First, QStringLiteral("cmdFirstLast0"), 7710, 6975);
    cmdNextPrevPg[0] = CounterpartyUi::pageButton(me, PageButton::Previous, QStringLiteral("cmdNextPrevPg0"), 8100, 6975);
    Label3 = make<QLabel>(me, "Label3", 8490, 6990, 2190, 315);
    Label3->setFrameShape(QFrame::Box);
    lblPg = make<QLabel>(me, "lblPg", 8520, 7020, 2130, 255);
    lblPg->setText(il::kPageLabelBase);
    lblPg->setAlignment(Qt::AlignCenter);
    Forms::setForeColor(lblPg, kBlue);
    cmdNextPrevPg[1] = CounterpartyUi::pageButton(me, PageButton::Next, QStringLiteral("cmdNextPrevPg1"), 10710, 6975);
    cmdFirstLast[1] = CounterpartyUi::pageButton(me, PageButton::Last, QStringLiteral("cmdFirstLast1"), 11100, 6975);
    for (int i = 0; i < 2; ++i) {
        onClick(cmdFirstLast[static_cast<std::size_t>(i)], [this, i] { cmdFirstLast_Click(i); });
        onClick(cmdNextPrevPg[static_cast<std::size_t>(i)], [this, i] { cmdNextPrevPg_Click(i); });
    }

    Frame1 = make<QFrame>(me, "Frame1", 120, 7380, 11370, 45);
    Frame1->setFrameShape(QFrame::HLine);
    Frame1->setFrameShadow(QFrame::Sunken);
    chkSelAll = make<QCheckBox>(me, "chkSelAll", 120, 7530, 2700, 285);
    chkSelAll->setText(QStringLiteral("Pilih Semua ( Per Halaman )"));
    connect(chkSelAll, &QCheckBox::toggled, this, [this] { chkSelAll_Click(); });

    const auto button = [me](const char *caption, const char *name, double left, double width) {
        auto *b = make<QPushButton>(me, name, left, 7500, width, 375);
        b->setText(QString::fromLatin1(caption));
        return b;
    };
    cmdNew = button("&Baru", "cmdNew", 4650, 1050);
    cmdEdit = button("&Ubah", "cmdEdit", 5760, 1050);
    cmdDel = button("&Hapus ", "cmdDel", 6870, 1050);
    cmdGenSPT = button("Posting &SPT", "cmdGenSPT", 7980, 1200);
    cmdGenSPT->setToolTip(QStringLiteral("Posting Seluruh data pada masa tersebut."));
    cmdClose = button("&Keluar", "cmdClose", 9240, 1050);
    cmdHelp = button("&Help", "cmdHelp", 10350, 1050);
    cmdEdit->setEnabled(false);
    cmdDel->setEnabled(false);
    onClick(cmdNew, [this] { cmdNew_Click(); });
    onClick(cmdEdit, [this] { cmdEdit_Click(); });
    onClick(cmdDel, [this] { cmdDel_Click(); });
    onClick(cmdGenSPT, [this] { cmdGenSPT_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
}

void frmListLIRNQEL::SetHelpContext()
{
    HelpContextID = il::kHelpContext;
    for (QWidget *w : me()->findChildren<QWidget *>())
        Forms::setHelpContext(w, il::kHelpContext);
}

void frmListLIRNQEL::AturLayout()
{
    setWidth(11730);
    setHeight(8610);
    layout_->setForm(this);
    layout_->setMDIAdjustment(true);
    // The manager measures every control against the window. The controls
    // that follow another control (the title against its band, the criteria
    // boxes and the progress frame against the list, the progress bar and its
    // labels against the frame) follow a reference that itself changes by the
    // window's change alone, so they are registered with the same flags
    // against the window, in the same order: the effect is the same.
    const auto add = [this](QWidget *w, bool l, bool t, bool r, bool b) { layout_->Add(this, w, l, t, r, b); };
    add(imgPjk, true, true, false, false);
    add(Label1, true, true, true, false);
    add(Label5, false, true, true, false);
    add(Label6, false, true, true, false);
    add(fraDASKA, true, true, true, false);
    add(lvListDASK, true, true, true, true);
    add(lblJmlRec, true, true, true, true);
    add(Label9, true, false, false, true);
    add(txtJmlData, true, false, false, true);
    for (QWidget *w : std::initializer_list<QWidget *>{cmdFirstLast[0], cmdNextPrevPg[0], Label3, lblPg,
                                                       cmdNextPrevPg[1], cmdFirstLast[1]})
        add(w, false, false, true, true);
    add(Frame1, true, false, true, false);
    add(chkSelAll, true, false, false, false);
    for (QWidget *w : std::initializer_list<QWidget *>{cmdNew, cmdEdit, cmdDel, cmdGenSPT, cmdClose, cmdHelp})
        add(w, false, false, false, false);
    add(Label4, true, true, true, false);
    add(txtWP, true, true, true, false);
    add(txtNoSeri, true, true, false, false);
    add(cmdView, false, true, true, false);
    add(fraDel, true, true, true, false);
    for (QWidget *w : std::initializer_list<QWidget *>{Label10, lblDelete, pbDelete})
        add(w, true, true, true, false);
}

// ------------------------------------------------------------------ loading

// Opens only for a taxpayer on file: what it stores belongs to one.
bool frmListLIRNQEL::mayOpen() { return mdlLIRNQEL::TaxpayerOnFile(); }

void frmListLIRNQEL::Form_Load()
{
    shown_.reset();
    rows_.clear();
    order_ = il::Order();
    iHalaman_ = 1;
    records_ = 0;
    pageSize_ = Core::kDefaultPageSize;
    iJmlPilih_ = 0;
    iMaxCorr_ = 0;
    busy_ = false;
    SetHelpContext();
    layout_ = std::make_unique<clsLayoutManager>();
    AturLayout();
    CenterForm(*this);
    txtNPWP->setText(FormatNPWP(gNPWP));
    txtNmWP->setText(gNamaWP);
    IsiJenisFaktur();
    IsiJenisLamp();
    CekPembetulan();
    const QDate today = Platform::Regional::today();
    dtThPjk->setDate(today);
    dtThPjk->setDate(QDate(today.year(), today.month(), 1));
    dtTglFaktur->setDate(today);
    CekPembetulan();
}

void frmListLIRNQEL::Form_Unload(bool &)
{
    layout_.reset();
    shown_.reset();
    rows_.clear();
}

bool frmListLIRNQEL::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool corrBox = isLoaded() && watched == txtCorrSeq && (type == QEvent::FocusIn || type == QEvent::FocusOut)
                         && ownFocusChange(event);
    // The correction box is never left empty: it reads "0" when entered
    // (before its text is selected) and when left.
    if (corrBox && type == QEvent::FocusIn && txtCorrSeq->text().isEmpty())
        txtCorrSeq->setText(QStringLiteral("0"));
    const bool eaten = Form::eventFilter(watched, event);
    if (corrBox && type == QEvent::FocusOut && !eaten && isLoaded() && txtCorrSeq->text().isEmpty())
        txtCorrSeq->setText(QStringLiteral("0"));
    return eaten;
}

void frmListLIRNQEL::IsiJenisFaktur()
{
    cboMsPjk->clear();
    if (const std::optional<QStringList> names = il::invoiceCodeNames(gCon, *gLib))
        cboMsPjk->addItems(*names);
}

void frmListLIRNQEL::IsiJenisLamp()
{
    cmbJenisLampiran->clear();
    cmbJenisLampiran->addItems(il::kAttachmentEntries);
    cmbJenisLampiran->setCurrentIndex(-1);
}

// ------------------------------------------------------------------ criteria

std::optional<int> frmListLIRNQEL::chosenCorrection() const
{
    const QString text = txtCorrSeq->text().trimmed();
    bool ok = false;
    const int corr = text.toInt(&ok);
    return ok && !text.isEmpty() ? std::optional<int>(corr) : std::nullopt;
}

std::optional<il::Period> frmListLIRNQEL::chosenPeriod() const
{
    if (!chkFind[kPeriodBox]->isChecked())
        return std::nullopt;
    const QDate d = dtThPjk->date();
    return il::Period{d.month(), d.year(), chosenCorrection().value_or(0)};
}

il::Criteria frmListLIRNQEL::criteria() const
{
    il::Criteria c;
    c.npwp = gNPWP;
    c.period = chosenPeriod();
    if (chkFind[1]->isChecked())
        c.kind = cboJnsFktr->currentIndex() + 1;
    if (chkFind[2]->isChecked())
        c.invoiceDate = dtTglFaktur->date();
    if (chkFind[3]->isChecked())
        c.name = txtWP->text();
    if (chkFind[4]->isChecked())
        c.number = txtNoSeri->text();
    if (chkFind[5]->isChecked())
        c.invoiceCode = cboMsPjk->currentIndex() + 1;
    if (chkFind[6]->isChecked())
        c.attachment = cmbJenisLampiran->currentIndex();
    return c;
}

bool frmListLIRNQEL::rowsCurrent() const
{
    if (!shown_)
        return false;
    const std::optional<il::Period> now = chosenPeriod();
    const std::optional<il::Period> &then = shown_->period;
    if (!now || !then)
        return !now && !then;
    return now->month == then->month && now->year == then->year && now->corr == then->corr;
}

void frmListLIRNQEL::chkFind_Click(int index)
{
    if (!isLoaded())
        return;
    bool any = false;
    for (QCheckBox *c : chkFind)
        any = any || c->isChecked();
    cmdView->setEnabled(any);
    const bool on = chkFind[static_cast<std::size_t>(index)]->isChecked();
    const QColor look = on ? QColor() : Forms::kReadOnlyColour;
    switch (index) {
    case kPeriodBox:
        dtThPjk->setDate(Platform::Regional::today());
        dtThPjk->setEnabled(on);
        txtCorrSeq->setText(on ? QStringLiteral("0") : QString());
        txtCorrSeq->setEnabled(on);
        Forms::setBackColor(txtCorrSeq, look);
        if (on)
            updateButtons();  // the correction rule has the last word
        else
            cmdNew->setEnabled(false);
        return;
    case 1:
        cboJnsFktr->clear();
        if (on) {
            cboJnsFktr->addItems(il::kKindEntries);
            cboJnsFktr->setCurrentIndex(0);
        }
        cboJnsFktr->setEnabled(on);
        Forms::setBackColor(cboJnsFktr, look);
        return;
    case 2:
        dtTglFaktur->setDate(Platform::Regional::today());
        dtTglFaktur->setEnabled(on);
        return;
    case 3:
    case 4: {
        QLineEdit *b = index == 3 ? txtWP : txtNoSeri;
        if (!on)
            b->clear();
        b->setEnabled(on);
        Forms::setBackColor(b, look);
        return;
    }
    case 5:
        if (on && cboMsPjk->count() > 0)
            cboMsPjk->setCurrentIndex(0);
        cboMsPjk->setEnabled(on);
        Forms::setBackColor(cboMsPjk, look);
        return;
    case 6:
        cmbJenisLampiran->setEnabled(on);
        Forms::setBackColor(cmbJenisLampiran, look);
        return;
    default: return;
    }
}

void frmListLIRNQEL::periodChanged() { CekPembetulan(); }

void frmListLIRNQEL::corrChanged()
{
    if (!txtCorrSeq->text().trimmed().isEmpty())
        CekPembetulan();
    else
        updateButtons();  // no rule for an empty box, but the rows shown may no longer be current
}

void frmListLIRNQEL::CekPembetulan()
{
    if (!isLoaded())
        return;
    const QDate d = dtThPjk->date();
    iMaxCorr_ = gLib->pGetMaxCorr(gCon, gNPWP, static_cast<short>(d.month()), static_cast<short>(d.year()),
                                  il::kTaxKind);
    updateButtons();
}

void frmListLIRNQEL::updateButtons()
{
    if (!isLoaded())
        return;
    const il::Buttons now{cmdNew->isEnabled(), cmdEdit->isEnabled(), cmdDel->isEnabled()};
    const il::Buttons b = il::buttonsFor(now, iJmlPilih_, chosenCorrection(), iMaxCorr_, rowsCurrent());
    cmdNew->setEnabled(b.add);
    cmdEdit->setEnabled(b.edit);
    cmdDel->setEnabled(b.remove);
}

// ------------------------------------------------------------------ the statement

void frmListLIRNQEL::cmdView_Click()
{
    if (!isLoaded() || busy_)
        return;
    const il::Criteria c = criteria();
    if (c.period) {
        const short maxInvoice = gLib->pGetMaxCorrFaktur(gCon, gNPWP, static_cast<short>(c.period->month),
                                                         static_cast<short>(c.period->year), il::kTaxKind);
        if (il::beyondLatest(c, iMaxCorr_, maxInvoice)) {
            // Nothing to show beyond the latest correction; the labels stay.
            clearRows();
            shown_.reset();
            records_ = 0;
            updateButtons();
            return;
        }
    }
    const std::optional<long> size = Core::requestedPageSize(txtJmlData->text(), il::kPageSizeReading);
    if (size && *size >= 1)
        pageSize_ = *size;
    else
        Platform::MsgBox(il::kPageSizeRefused, mb::OKOnly);
    shown_ = c;
    showPage(1, true);
}

void frmListLIRNQEL::lvListDASK_ColumnClick(int column)
{
    if (busy_)
        return;
    if (il::clickColumn(order_, column))
        cmdView_Click();
}

// ------------------------------------------------------------------ pages

void frmListLIRNQEL::clearRows()
{
    rows_.clear();
    lvListDASK->clear();
    // Every fill leaves the rows unticked: the count and "Pilih Semua" with them.
    iJmlPilih_ = 0;
    const QSignalBlocker quiet(chkSelAll);
    chkSelAll->setChecked(false);
}

void frmListLIRNQEL::showPage(long page, bool fresh)
{
    clearRows();
    if (shown_) {
        il::Page p;
        try {
            p = il::readPage(gCon, *gLib, *shown_, order_, page, pageSize_);
        } catch (const std::exception &e) {
            Platform::MsgBox(Platform::errorDescription(e), mb::OKOnly);
        }
        if (p.read && p.records > 0) {
            records_ = p.records;
            iHalaman_ = p.page;
            lblJmlRec->setText(il::countLabel(p.records));
            lblPg->setText(il::pageLabel(p.page, p.pageCount()));
            std::vector<Core::ListRow> texts;
            texts.reserve(p.rows.size());
            for (const il::InvoiceRow &r : p.rows)
                texts.push_back(il::listRow(r));
            rows_ = std::move(p.rows);
            Forms::fillList(lvListDASK, texts, true);
            alignColumns(lvListDASK);
        } else if (fresh) {
            records_ = 0;
            lblPg->setText(il::kPageLabelBase);
            lblJmlRec->setText(il::kCountLabelBase);
            if (Core::requestedPageSize(txtJmlData->text(), il::kPageSizeReading) != Core::kDefaultPageSize)
                txtJmlData->setText(QString::number(Core::kDefaultPageSize));
        }
    }
    updateButtons();
}

void frmListLIRNQEL::toPage(Core::PageStep step)
{
    if (!isLoaded() || busy_ || !shown_)
        return;
    const long target = Core::pageAfter(step, iHalaman_, Core::pageCount(records_, pageSize_));
    if (target > 0)
        showPage(target, false);
}

void frmListLIRNQEL::cmdFirstLast_Click(int index) { toPage(index == 0 ? Core::PageStep::First : Core::PageStep::Last); }

void frmListLIRNQEL::cmdNextPrevPg_Click(int index)
{
    toPage(index == 0 ? Core::PageStep::Previous : Core::PageStep::Next);
}

void frmListLIRNQEL::txtJmlData_Enter()
{
    if (!isLoaded() || busy_)
        return;
    const Core::PageSizeEntry e = Core::pageSizeOnEnter(txtJmlData->text(), il::kPageSizeReading);
    if (e.refusal)
        Platform::MsgBox(e.refusal->text, e.refusal->style, e.refusal->title);
    if (!isLoaded())
        return;
    txtJmlData->setText(e.text);
    cmdView_Click();
    if (isLoaded())
        SetFocus(txtJmlData);
}

// ------------------------------------------------------------------ ticks

void frmListLIRNQEL::ticksChanged()
{
    iJmlPilih_ = Forms::tickedCount(lvListDASK);
    updateButtons();
}

void frmListLIRNQEL::chkSelAll_Click()
{
    if (!isLoaded() || busy_)
        return;
    if (chkSelAll->isChecked() || iJmlPilih_ > 0)
        Forms::tickAll(lvListDASK, chkSelAll->isChecked());
    ticksChanged();
}

int frmListLIRNQEL::firstTickedRow() const
{
    for (int i = 0; i < lvListDASK->topLevelItemCount(); ++i) {
        if (lvListDASK->topLevelItem(i)->checkState(0) == Qt::Checked)
            return i;
    }
    return -1;
}
