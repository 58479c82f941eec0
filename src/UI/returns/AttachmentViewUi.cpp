/*
 * Builds the widgets that the attachment view windows share: a totals row of three read-only
 * boxes, a paged invoice list (ListPart) and the View form with its header, command buttons and
 * totals. ListPart::open queries the invoices of one taxpayer and period into pages_, and
 * showPage, step and pageSizeEntered then show pages from it. The pages_.busy() checks turn away
 * calls that arrive while a run is under way. View::takeReturn copies the open return from the
 * session into npwp_ and period_, which showTotals reads, so it must run first.
 */
#include "UI/returns/AttachmentViewUi.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "Platform/Twips.h"
#include "UI/forms/CounterpartySupport.h"
#include "UI/forms/ListView.h"
#include "UI/forms/Pictures.h"
#include "UI/mdlLIRNQEL.h"

#include <QFrame>
#include <QHeaderView>

namespace av = Core::attachmentViews;
using namespace mdlLIRNQEL;

namespace {

const QColor kBlue(0, 0, 255);

QFont boldFont(double points = 8.25) { return Forms::font(QStringLiteral("Tahoma"), points, true); }

// Every label is 255 twips high; left, top and width are twips as well.
QLabel *label(QWidget *parent, const QString &text, const QFont &f, double left, double top, double width,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(text, parent);
    l->setFont(f);
    l->setAlignment(align);
    Forms::place(l, left, top, width, 255);
    return l;
}

// The three columns of a totals row (DPP, PPN, PPn BM).
constexpr double kTotalLeft[3] = {6180, 8340, 10500};
// Columns start 2160 twips apart, so each 2040-wide box leaves a 120-twip gap, and the last ends
// at 12540.
constexpr double kTotalWidth = 2040;

}  // namespace

namespace AttachmentViewUi {

QFont plainFont() { return Forms::font(QStringLiteral("Tahoma"), 8.25); }

// The row's caption sits 300 below top, the column captions at top, and the boxes at top + 270
// with a height of 315. Boxes start as "0" until showTotals fills them.
std::array<QLineEdit *, 3> totalsRow(QWidget *parent, const QString &caption, double top)
{
    static const char *const kCaptions[3] = {"DPP (Rupiah)", "PPN (Rupiah)", "PPn BM (Rupiah)"};
    label(parent, caption, boldFont(), 120, top + 300, 4500);
    std::array<QLineEdit *, 3> boxes{};
    for (int i = 0; i < 3; ++i) {
        label(parent, QString::fromLatin1(kCaptions[i]), plainFont(), kTotalLeft[i], top, kTotalWidth, Qt::AlignCenter);
        auto *b = new QLineEdit(QStringLiteral("0"), parent);
        b->setFont(plainFont());
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        b->setReadOnly(true);
        Forms::setForeColor(b, kBlue);
        Forms::setBackColor(b, Forms::kReadOnlyColour);
        Forms::place(b, kTotalLeft[i], top + 270, kTotalWidth, 315);
        boxes[static_cast<std::size_t>(i)] = b;
    }
    return boxes;
}

// ------------------------------------------------------------------ one list

void ListPart::build(QWidget *parent, double width, double top, const std::array<QString, 4> &buttonNames)
{
    list = new QTreeWidget(parent);
    list->setFont(plainFont());
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSortingEnabled(false);
    list->header()->setSectionsMovable(false);
    std::vector<Forms::ListColumn> columns;
    for (const QString &c : av::kColumns)
        columns.push_back({"", c == av::kColumns.front() ? av::kNumberColumnWidth : av::kColumnWidth});
    Forms::setColumns(list, columns);
    list->setHeaderLabels(av::kColumns);
    // Each caption aligned as its column, with rows or without.
    const auto aligned = alignments();
    for (std::size_t c = 0; c < aligned.size(); ++c)
        list->headerItem()->setTextAlignment(static_cast<int>(c), aligned[c]);
    // The 120-twip margin on each side is why 240 is taken off the width.
    Forms::place(list, 120, top, width - 240, 3240);

    // The pager row starts 90 twips below the list's 3240-twip height.
    const double row = top + 3330;
    records = label(parent, av::kRecordCountBase, plainFont(), 120, row + 30, 2400);
    label(parent, QStringLiteral("Data Per Halaman :"), plainFont(), 2640, row + 30, 1680);
    size = new QLineEdit(QString::number(Core::kDefaultPageSize), parent);
    size->setFont(plainFont());
    size->setAlignment(Qt::AlignCenter);
    Forms::place(size, 4380, row, 720, 315);

    using CounterpartyUi::PageButton;
    const double right = width - 120;
    // Positions count back from the right margin: First at -3840, Previous at -3450, the page
    // label from -3060 to -780, Next at -750 and Last at -360.
    buttons_[0] = CounterpartyUi::pageButton(parent, PageButton::First, buttonNames[0], right - 3840, row - 15);
    buttons_[1] = CounterpartyUi::pageButton(parent, PageButton::Previous, buttonNames[1], right - 3450, row - 15);
    page = label(parent, Core::kPageLabelBase, plainFont(), right - 3060, row + 30, 2280, Qt::AlignCenter);
    Forms::setForeColor(page, kBlue);
    buttons_[2] = CounterpartyUi::pageButton(parent, PageButton::Next, buttonNames[2], right - 750, row - 15);
    buttons_[3] = CounterpartyUi::pageButton(parent, PageButton::Last, buttonNames[3], right - 360, row - 15);
}

void ListPart::open(const QString &npwp, const Platform::Period &p)
{
    if (!list || pages_.busy())
        return;
    npwp_ = npwp;
    period_ = p;
    // npwp_ and period_ are kept so that a page-size entry can reopen the same query.
    const av::InvoicePages::Opened o = pages_.open(av::queryInvoices(gCon, *gLib, which_, npwp, p), size->text());
    Platform::showInTurn(o.told);
    // Messages may have been shown above, so the list is checked again before it is used.
    if (!list)
        return;
    // With no rows, showPage is still called, so the list is cleared after the labels go back to
    // their base texts.
    if (!o.hasRows) {
        page->setText(Core::kPageLabelBase);
        records->setText(av::kRecordCountBase);
        if (o.resetBox)
            size->setText(QString::number(Core::kDefaultPageSize));
    }
    showPage();
}

void ListPart::showPage()
{
    if (!list || pages_.busy())
        return;
    list->clear();
    const av::InvoicePages::Page shown = pages_.fill();
    Platform::showInTurn(shown.told);
    if (!list || !shown.shown)
        return;  // the window may have closed while events got through
    records->setText(shown.recordLabel);
    page->setText(shown.pageLabel);
    Forms::fillList(list, shown.rows, false);
    align();
}

void ListPart::step(Core::PageStep s)
{
    // Only a step that pages_ accepts redraws the list.
    if (pages_.step(s))
        showPage();
}

void ListPart::pageSizeEntered(Forms::Form &form)
{
    if (!size || pages_.busy())
        return;
    // A refused entry is shown, but the box still takes e.text and the list is reopened with it.
    const Core::PageSizeEntry e = Core::pageSizeOnEnter(size->text(), av::kPageSizeReading);
    if (!e.refusal.ok())
        e.refusal.show();
    // The refusal box may have let the window close.
    if (!size)
        return;
    size->setText(e.text);
    open(npwp_, period_);
    // Focus returns to the box only if it still exists after the reopen.
    if (size)
        form.SetFocus(size);
}

std::array<Qt::Alignment, ListPart::kColumnCount> ListPart::alignments() const
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Eleven alignments, one per column. The fifth column is centred only when dateCentred is set.
    // The last five columns are right, right, right, centre, centre.
    return {left, left, left, centre, dateCentred ? centre : left, left, right, right, right, centre, centre};
}

// Per-item alignment must be set after each fill, because fillList creates fresh items.
void ListPart::align()
{
    const auto columns = alignments();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        for (std::size_t c = 0; c < columns.size(); ++c)
            item->setTextAlignment(static_cast<int>(c), columns[c]);
    }
}

// ------------------------------------------------------------------ both views

View::View(const QString &name, const QString &caption, double height) : Form(name)
{
    // The view is an MDI child with a fixed single border and a minimize button but no maximize
    // button.
    design_.mdiChild = true;
    design_.border = Forms::Border::FixedSingle;
    design_.minButton = true;
    design_.maxButton = false;
    design_.caption = caption;
    design_.width = kWindowWidth;
    design_.height = height;
    setDesignFont(plainFont());
}

void View::buildHeader(QWidget *me, const QString &title, const QString &heading, const QString &qel)
{
    auto *emblem = new Forms::PictureBox(me);
    Forms::place(emblem, 120, 120, 840, 840);
    // The 840-twip picture is turned into pixels so that the emblem fills its placed box.
    emblem->setPicture(Pictures::emblem(QSize(Platform::twipsToPixels(840), Platform::twipsToPixels(840))));
    label(me, title, boldFont(12), 1080, 180, 9000);
    label(me, heading, boldFont(9.75), 1080, 540, 10620);

    auto *box = new QFrame(me);
    box->setFrameShape(QFrame::Box);
    // At the right end of the body, clear of the window's border.
    Forms::place(box, kBodyWidth - 1440, 120, 1440, 900);
    label(box, QStringLiteral("KOVA"), boldFont(12), 0, 150, 1440, Qt::AlignCenter);
    label(box, qel, boldFont(12), 0, 510, 1440, Qt::AlignCenter);

    // The caption is 1500 wide and the bold value starts 60 twips past it. The object name lets
    // the value be found by name later.
    auto field = [&](const QString &caption, const QString &name, double left, double top, double width) {
        label(me, caption, plainFont(), left, top, 1500);
        QLabel *l = label(me, QString(), boldFont(), left + 1560, top, width);
        l->setObjectName(name);
        return l;
    };
    lblMasa = field(QStringLiteral("Masa Pajak       :"), QStringLiteral("lblMasa"), 120, 1140, 3300);
    lblPembetulan = field(QStringLiteral("Pembetulan Ke :"), QStringLiteral("lblPembetulan"), 120, 1440, 3300);
    // The values reach the right end of the body.
    lblNPWP = field(QStringLiteral("N.P.W.P"), QStringLiteral("lblNPWP"), 6780, 1140, kBodyWidth - 6780 - 1560);
    lblNama = field(QStringLiteral("Nama PKP"), QStringLiteral("lblNama"), 6780, 1440, kBodyWidth - 6780 - 1560);
}

void View::buildCommands(QWidget *me, double top)
{
    auto button = [&](const QString &caption, const QString &name, double left) {
        auto *b = new QPushButton(caption, me);
        b->setObjectName(name);
        b->setFont(plainFont());
        Forms::place(b, left, top, 1215, 375);
        return b;
    };
    // The three 1215-wide buttons stand 1290 apart, leaving 75 twips between them.
    cmdCetak = button(QStringLiteral("&Cetak"), QStringLiteral("cmdCetak"), 9360);
    cmdHelp = button(QStringLiteral("&Help"), QStringLiteral("cmdHelp"), 10650);
    cmdClose = button(QStringLiteral("&Keluar"), QStringLiteral("cmdClose"), 11940);
    onClick(cmdCetak, [this] { cmdCetak_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
}

void View::takeReturn()
{
    npwp_ = gNPWP;
    // The third part of the period is the correction number, which lblPembetulan shows.
    period_ = Platform::Period{gMsPjk, gThPjk, gCorrSeq};
    lblMasa->setText(av::periodText(period_));
    lblPembetulan->setText(QString::number(period_.corr));
    lblNama->setText(gNamaWP);
    lblNPWP->setText(FormatNPWP(npwp_));
}

void View::showTotals(const std::vector<QLineEdit *> &boxes, av::Sheet sheet)
{
    const av::Totals totals = av::totals(gCon, *gLib, sheet, npwp_, period_);
    Platform::showInTurn(totals.told);
    if (!totals.texts)
        return;
    const std::vector<std::optional<QString>> &texts = *totals.texts;
    // The loop stops at the shorter of the two lists. A box that is null or has no text for its
    // entry keeps what it showed.
    for (std::size_t i = 0; i < boxes.size() && i < texts.size(); ++i) {
        if (boxes[i] && texts[i])
            boxes[i]->setText(*texts[i]);
    }
}

void View::setHelpContext(std::vector<QWidget *> controls, long context)
{
    HelpContextID = context;
    // The command buttons are taken as well, so call this after buildCommands.
    controls.insert(controls.end(), {cmdCetak, cmdHelp, cmdClose});
    for (QWidget *w : controls)
        Forms::setHelpContext(w, context);
}

}  // namespace AttachmentViewUi
