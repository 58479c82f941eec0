// The controls of the main sheet window, as designed: a client area of
// 9360 x 7350 twips; every place and size below is in twips.

#include "UI/returns/frmLIRNQEL.h"

#include "Platform/Regional.h"
#include "Platform/Twips.h"
#include "UI/forms/ListView.h"
#include "UI/forms/Pictures.h"

#include <QFontMetrics>

#include <algorithm>
#include <iterator>

namespace ms = Core::mainSheet;

namespace {

// Blue is the text of the read-only amount boxes, dark is the background of the title block and
// the taxpayer band, and white is the text on both.
const QColor kBlue(0, 0, 255);
const QColor kDark(0, 0, 128);
const QColor kWhite(255, 255, 255);

// Most controls use the plain font; boldFont keeps the same size by default and is raised only for
// the titles and the title block.
QFont plainFont() { return Forms::font(QStringLiteral("Tahoma"), 8.25); }
QFont boldFont(double points = 8.25) { return Forms::font(QStringLiteral("Tahoma"), points, true); }

// Makes a label on parent with the given font and alignment, placed in twips; the default height
// of 255 fits one line, and the label is returned so callers can keep or recolour it.
QLabel *label(QWidget *parent, const QString &text, const QFont &f, double left, double top, double width,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, double height = 255)
{
    auto *l = new QLabel(text, parent);
    l->setFont(f);
    l->setAlignment(align);
    Forms::place(l, left, top, width, height);
    return l;
}

// The taxpayer band: caption, value label (its placeholder), left, top.
struct BandRow {
    const char *caption;
    const char *name;
    double left, top;
};
// Two columns, at lefts 120 and 5040, with rows 270 twips apart. buildHeader collects the value
// labels in this order: lblKOVA takes the first ones, and entries 4 and 5 ("Masa", "Pembetulan
// Ke") also go into lblKOVA1, so reordering rows changes which label is which.
const BandRow kBand[] = {
    {"Nama PKP", "lblKOVA0", 120, 90},       {"N.P.W.P", "lblKOVA1", 120, 360},
    {"Usaha", "lblKOVA2", 120, 630},         {"No. Telpon", "lblKOVA3", 5040, 90},
    {"Masa", "lblKOVA1_4", 5040, 360},       {"Pembetulan Ke", "lblKOVA1_5", 5040, 630},
};
// The caption is as wide as this offset, so the value starts where its caption ends; for example
// "Nama PKP" at 120 has its value running from 1320 to 4320, clear of the right column at 5040.
constexpr double kBandValueOffset = 1200;
constexpr double kBandValueWidth = 3000;

// Tab "BAGIAN A - B": a row's caption, its box and the row's top.
struct AmountRow {
    const char *caption;
    int box;
    double top;
};
// Box numbers are txtKOVA indices and do not follow the top order: the row at 1500 writes box 5
// while 1860 and 2220 write 3 and 4. The nine rows use indices 0 to 8 once each. The larger step
// from 2220 to 2940 leaves room for the B heading at 2640.
const AmountRow kAmountRows[] = {
    {"1.   PPN yang dipungut oleh Penerbit SPM melalui KPPN", 0, 420},
    {"PPn BM yang dipungut oleh Penerbit SPM melalui KPPN", 1, 780},
    {"Jumlah PPN dan PPn BM yang dipungut oleh Penerbit SPM melalui KPPN", 2, 1140},
    {"2.  PPN yang dipungut oleh Bendahara Pengeluaran", 5, 1500},
    {"PPn BM yang dipungut oleh Bendahara Pengeluaran", 3, 1860},
    {"Jumlah PPN dan PPn BM yang dipungut oleh Bendahara Pengeluaran", 4, 2220},
    {"PPN yang dipungut ", 8, 2940},
    {"PPn BM yang dipungut ", 6, 3300},
    {"Jumlah PPN dan PPn BM yang dipungut ", 7, 3660},
};
// Captions begin at 360 and the boxes run from 6480 to 8760, inside the 9120-wide tab.
constexpr double kAmountCaptionLeft = 360;
constexpr double kAmountBoxLeft = 6480;
constexpr double kAmountBoxWidth = 2280;

// Tab "LAMPIRAN": the SSP boxes in the gaps of their lines: the number of
// sheets between "sebanyak" and "Lembar", the rupiah after "Rp". Where a gap
// lies follows from the line's text in its font; the widths are at most these.
struct SlipBox {
    int box;
    double top, width;
    Qt::Alignment align;
};
// Entries come in pairs per line: the even one is the sheets box and the odd one the rupiah box.
// buildAttachments picks the line by i / 2 and the kind by i % 2, so the order must stay. Tops 840
// and 1200 are 30 above the line labels at 870 and 1230.
const SlipBox kSlipBoxes[] = {
    {ms::PpnSheets, 840, 1080, Qt::AlignCenter},
    {ms::PpnRupiah, 840, 2280, Qt::AlignRight | Qt::AlignVCenter},
    {ms::PpnbmSheets, 1200, 1080, Qt::AlignCenter},
    {ms::PpnbmRupiah, 1200, 2280, Qt::AlignRight | Qt::AlignVCenter},
};
constexpr double kBoxHeight = 315;
constexpr double kGap = 60;  // between a box and the words beside it

// The left edge and width (twips) of a line's sheets box and rupiah box.
struct SlipPlaces {
    double sheetsLeft, sheetsWidth, rupiahLeft;
};
// Measures the line's text in its own font, converts to twips and adds the label's left. The text
// must contain both "sebanyak" and "Lembar". For example, if "sebanyak" ends at 2800 and "Lembar"
// starts at 4300, the gap is 2860 to 4240 (1380 wide), the width is min(1080, 1380) = 1080 and the
// left is 2860 + 150 = 3010.
SlipPlaces slipPlaces(const QLabel *line, double sheetsWidth)
{
    const QFontMetrics fm(line->font());
    const QString text = line->text();
    // Where the first n characters of the line end.
    const auto endOf = [&](qsizetype n) {
        return Forms::leftOf(line) + Forms::twipsOf(fm.horizontalAdvance(text.left(n)));
    };
    // 8 is the length of "sebanyak", so word counts the characters up to and including that word.
    const qsizetype word = text.indexOf(QLatin1String("sebanyak")) + 8;
    const double gapStart = endOf(word) + kGap;
    const double gapEnd = endOf(text.indexOf(QLatin1String("Lembar"))) - kGap;
    // A gap narrower than sheetsWidth gives the box the whole gap; a wider one keeps sheetsWidth
    // and centres the box in it.
    const double width = std::min(sheetsWidth, gapEnd - gapStart);
    // The rupiah box starts kGap after the end of the whole line, which ends with "Rp".
    return {gapStart + (gapEnd - gapStart - width) / 2, width, endOf(text.size()) + kGap};
}

QCheckBox *checkBox(QWidget *parent, const QString &caption, const QString &name, double left, double top,
                    double width)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setFont(plainFont());
    Forms::place(c, left, top, width, kBoxHeight);
    return c;
}

}  // namespace

// Order matters: buildAmounts and buildAttachments create the txtKOVA boxes that the loop below
// names and wires, so the loop must follow them.
void frmLIRNQEL::build(Forms::FormWindow *me)
{
    buildHeader(me);

    SSTab1 = new QTabWidget(me);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setFont(plainFont());
    // The tab starts at 2160, below the band that ends at 1080 + 960 = 2040, and ends at 6720,
    // above the buttons at 6840.
    Forms::place(SSTab1, 120, 2160, 9120, 4560);
    auto *amounts = new QWidget;
    auto *attachments = new QWidget;
    SSTab1->addTab(amounts, QStringLiteral("BAGIAN A - B"));
    SSTab1->addTab(attachments, QStringLiteral("LAMPIRAN"));
    buildAmounts(amounts);
    buildAttachments(attachments);
    SSTab1->setCurrentIndex(0);

    buildCommands(me);

    for (int i = 0; i < ms::kBoxCount; ++i) {
        QLineEdit *b = txtKOVA[static_cast<std::size_t>(i)];
        b->setObjectName(QStringLiteral("txtKOVA%1").arg(i));
        b->setFont(plainFont());
        box(b, Forms::SelectAllOnEntry);
        onKeyPress(b, [this, i](int &key) { txtKOVA_KeyPress(i, key); });
        // Only boxes from ms::kFirstSspBox on react to leaving with txtKOVA_LostFocus; the others
        // get only the key handler.
        if (i >= ms::kFirstSspBox)
            connect(b, &QLineEdit::editingFinished, this, [this, i] { txtKOVA_LostFocus(i); });
    }
    // toggled also fires when code calls setChecked, so the click handlers run for changes made by
    // code as well as by the user.
    connect(ChkL1, &QCheckBox::toggled, this, [this] { ChkL1_Click(); });
    connect(ChkL2, &QCheckBox::toggled, this, [this] { ChkL2_Click(); });
    onKeyDown(ChkL1, [this](int &code, int) { ChkL1_KeyDown(code); });
    onKeyDown(ChkL2, [this](int &code, int) { ChkL2_KeyDown(code); });
}

void frmLIRNQEL::buildHeader(QWidget *me)
{
    imgPjk = new Forms::PictureBox(me);
    imgPjk->setObjectName(QStringLiteral("imgPjk"));
    Forms::place(imgPjk, 120, 120, 840, 840);
    // The emblem is drawn at the pixel size of the 840-twip box rather than scaled afterwards.
    imgPjk->setPicture(Pictures::emblem(QSize(Platform::twipsToPixels(840), Platform::twipsToPixels(840))));
    const char *const titles[] = {"SURAT PEMBERITAHUAN MASA", "PAJAK PERTAMBAHAN NILAI (SPT MASA PPN)",
                                  "BAGI PEMUNGUT PPN"};
    // Three title lines at tops 150, 420 and 690, each 270 high, in a column from 1080 to 7560,
    // left of the title block at 7620.
    for (int i = 0; i < 3; ++i)
        label(me, QString::fromLatin1(titles[i]), boldFont(9.75), 1080, 150 + i * 270.0, 6480, Qt::AlignCenter, 270);

    auto *kova = new QLabel(me);
    Forms::setBackColor(kova, kDark);
    kova->setAutoFillBackground(true);
    Forms::place(kova, 7620, 180, 1620, 720);
    // Label5 is a child of the block, so 0,0 with the block's own size fills it.
    Label5 = label(kova, QStringLiteral("KOVA QEL"), boldFont(15.75), 0, 0, 1620, Qt::AlignCenter, 720);
    Label5->setObjectName(QStringLiteral("Label5"));
    Forms::setForeColor(Label5, kWhite);

    auto *band = new QLabel(me);
    Forms::setBackColor(band, kDark);
    band->setAutoFillBackground(true);
    Forms::place(band, 120, 1080, 9120, 960);
    std::array<QLabel *, 6> values{};
    for (std::size_t i = 0; i < std::size(kBand); ++i) {
        const BandRow &r = kBand[i];
        QLabel *caption = label(band, QString::fromLatin1(r.caption), plainFont(), r.left, r.top, kBandValueOffset);
        values[i] = label(band, QStringLiteral(": -"), boldFont(), r.left + kBandValueOffset, r.top, kBandValueWidth);
        values[i]->setObjectName(QString::fromLatin1(r.name));
        for (QLabel *l : {caption, values[i]})
            Forms::setForeColor(l, kWhite);
    }
    for (std::size_t i = 0; i < lblKOVA.size(); ++i) {
        lblKOVA[i] = values[i];
        // Each value label carries a "Tag" from ms::profileColumns() at the same index, so that
        // list needs at least lblKOVA.size() entries.
        lblKOVA[i]->setProperty("Tag", ms::profileColumns()[i]);
    }
    lblKOVA1 = {values[4], values[5]};
}

void frmLIRNQEL::buildAmounts(QWidget *page)
{
    label(page, QStringLiteral("A. PPN DAN PPn BM YANG DIPUNGUT OLEH BENDAHARAWAN PEMERINTAH"), boldFont(), 120, 120,
          8700);
    label(page, QStringLiteral("B. PPN DAN PPn BM YANG DIPUNGUT OLEH SELAIN BENDAHARAWAN PEMERINTAH"), boldFont(),
          120, 2640, 8700);
    for (const AmountRow &r : kAmountRows) {
        // The caption sits 30 twips lower than its box because (315 - 255) / 2 = 30, which lines
        // the two texts up.
        label(page, QString::fromLatin1(r.caption), plainFont(), kAmountCaptionLeft, r.top + 30, 6000);
        auto *b = new QLineEdit(QStringLiteral("0"), page);
        b->setReadOnly(true);
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Forms::setForeColor(b, kBlue);
        Forms::setBackColor(b, Forms::kReadOnlyColour);
        Forms::place(b, kAmountBoxLeft, r.top, kAmountBoxWidth, kBoxHeight);
        txtKOVA[static_cast<std::size_t>(r.box)] = b;
    }
}

void frmLIRNQEL::buildAttachments(QWidget *page)
{
    label(page, QStringLiteral("Lampiran :"), plainFont(), 120, 150, 1080);
    ChkL1 = checkBox(page, QStringLiteral("Surat Kuasa Khusus"), QStringLiteral("ChkL1"), 1320, 120, 2400);
    ChkL2 = checkBox(page, QStringLiteral("SSP"), QStringLiteral("ChkL2"), 1320, 480, 2400);
    // The runs of spaces make the gaps that slipPlaces measures; changing them or the font moves
    // the boxes.
    const QLabel *lines[] = {
        label(page, QStringLiteral("1. PPN sebanyak                                   Lembar       Rp"), plainFont(),
              1680, 870, 6000),
        label(page, QStringLiteral("2. PPn BM sebanyak                             Lembar       Rp"), plainFont(),
              1680, 1230, 6000),
    };
    for (std::size_t i = 0; i < std::size(kSlipBoxes); ++i) {
        const SlipBox &s = kSlipBoxes[i];
        const SlipPlaces at = slipPlaces(lines[i / 2], kSlipBoxes[i / 2 * 2].width);
        auto *b = new QLineEdit(QStringLiteral("0"), page);
        b->setAlignment(s.align);
        if (i % 2 == 0)
            Forms::place(b, at.sheetsLeft, s.top, at.sheetsWidth, kBoxHeight);
        else
            Forms::place(b, at.rupiahLeft, s.top, s.width, kBoxHeight);
        txtKOVA[static_cast<std::size_t>(s.box)] = b;
    }

    // The frame starts at 1620, below the second slip line's boxes, which end at 1200 + 315 =
    // 1515.
    Frame1 = new QGroupBox(QStringLiteral("Lampiran Tambahan "), page);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFont(plainFont());
    Forms::place(Frame1, 120, 1620, 5400, 2400);
    lvlampiran = new QTreeWidget(Frame1);
    lvlampiran->setObjectName(QStringLiteral("lvlampiran"));
    lvlampiran->setFont(plainFont());
    lvlampiran->setRootIsDecorated(false);
    lvlampiran->setSelectionMode(QAbstractItemView::SingleSelection);
    Forms::setColumns(lvlampiran, {{"Lampiran", 4800}});
    // The list is 5160 wide inside the 5400 frame and its single column takes 4800 of it.
    Forms::place(lvlampiran, 120, 240, 5160, 2040);

    ChkPKP = checkBox(page, QStringLiteral("Pemungut"), QStringLiteral("ChkPKP"), 5760, 1740, 1500);
    ChkKuasa = checkBox(page, QStringLiteral("Kuasa"), QStringLiteral("ChkKuasa"), 5760, 2100, 1500);
    ChkKuasa->setEnabled(false);  // it follows ChkL1
    label(page, QStringLiteral("Tanggal Pelaporan SPT :"), plainFont(), 5760, 2700, 2400);
    dtSPT = new QDateEdit(Platform::Regional::today(), page);
    dtSPT->setObjectName(QStringLiteral("dtSPT"));
    dtSPT->setFont(plainFont());
    dtSPT->setDisplayFormat(Platform::Regional::kShortDate);
    dtSPT->setCalendarPopup(true);
    dtSPT->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    Forms::place(dtSPT, 5760, 3000, 1560, kBoxHeight);
}

void frmLIRNQEL::buildCommands(QWidget *me)
{
    // Buttons are 1215 wide at lefts 1260 apart, leaving 45 between them; the last ends at 9255
    // and the bottom is at 7215, inside the 9360 x 7350 client area.
    auto button = [&](const QString &caption, const QString &name, double left) {
        auto *b = new QPushButton(caption, me);
        b->setObjectName(name);
        b->setFont(plainFont());
        Forms::place(b, left, 6840, 1215, 375);
        return b;
    };
    cmdCetak = button(QStringLiteral("&Cetak"), QStringLiteral("cmdCetak"), 4260);
    cmdSave = button(QStringLiteral("&Simpan"), QStringLiteral("cmdSave"), 5520);
    cmdClose = button(QStringLiteral("&Keluar"), QStringLiteral("cmdClose"), 6780);
    cmdHelp = button(QStringLiteral("&Help"), QStringLiteral("cmdHelp"), 8040);
    onClick(cmdCetak, [this] { cmdCetak_Click(); });
    onClick(cmdSave, [this] { cmdSave_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
}
