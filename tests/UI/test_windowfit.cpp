// Every window of the program as a clerk sees it: each caption, label, check
// box, option and button fits inside its control with the font it has, each
// column title of a list fits its column or is drawn elided at its end, and
// every control lies inside the window or frame that holds it.
// No two of a window's controls other than its captions share a name: the
// windows bind their members to their tables' controls by name.
// With ZEMBRA_GRAB_DIR set, each window is also written there as a PNG.

#include "InputDaskaTestSupport.h"

#include "CompactDBKOVA/FrmMain.h"
#include "Platform/Fonts.h"
#include "core/returns/Posting.h"
#include "UI/entry/frmInputDASKA.h"
#include "UI/interchange/frmCreateFile.h"
#include "UI/interchange/frmEksporFile.h"
#include "UI/interchange/frmImporFile.h"
#include "UI/interchange/frmImporLawan.h"
#include "UI/lists/frmFind.h"
#include "UI/lists/frmInputLawan.h"
#include "UI/lists/frmListLIRNQEL.h"
#include "UI/lists/frmRefFktr.h"
#include "UI/lists/frmRefLampDASK.h"
#include "UI/lists/frmRefLawan.h"
#include "UI/returns/frmCetak.h"
#include "UI/returns/frmHapusSPT.h"
#include "UI/returns/frmKonfirmasi.h"
#include "UI/returns/frmLIRNQEL.h"
#include "UI/returns/frmLIRNQEL1.h"
#include "UI/returns/frmLIRNQEL2.h"
#include "UI/returns/frmPosting.h"
#include "UI/returns/frmSPTNonTrans.h"
#include "UI/returns/frmSettingSPT.h"
#include "UI/shell/frmAbout.h"
#include "UI/shell/frmLogin.h"
#include "UI/shell/frmMain.h"
#include "UI/shell/frmODBCLogon.h"
#include "UI/shell/frmProfile.h"
#include "UI/shell/frmUbahPWD.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPaintEngine>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStatusBar>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

#include <limits>
#include <optional>

namespace {

using UITest::pump;

// The text a control shows of its caption: "&&" is one "&", a single "&"
// marks the access key and is not drawn.
QString shownText(const QString &caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

int widestLine(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

QString nameOf(const QWidget *w)
{
    QStringList path;
    for (const QWidget *p = w; p && !qobject_cast<const Forms::FormWindow *>(p) && !p->isWindow();
         p = p->parentWidget()) {
        if (!p->objectName().isEmpty()) {
            path.prepend(p->objectName());
            break;
        }
    }
    return path.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : path.join(QLatin1Char('/'));
}

// Controls that are parts of another control (a box's buttons, a list's
// header and scroll bars) are checked through that control, not alone.
bool insideCompound(const QWidget *w, const QWidget *root)
{
    for (const QWidget *p = w->parentWidget(); p && p != root; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || qobject_cast<const QComboBox *>(p) || qobject_cast<const QTabBar *>(p))
            return true;
    }
    return qobject_cast<const QTabBar *>(w) || w->inherits("QScrollBar") || w->inherits("QAbstractScrollAreaScrollBarContainer")
           || w->inherits("QFocusFrame") || w->inherits("QMdiSubWindow") || w->inherits("QSizeGrip");
}

void need(QStringList &out, const QWidget *w, const QString &text, const char *what, int needed, int room)
{
    if (needed > room)
        out << QStringLiteral("%1 \"%2\": %3 needs %4 px, has %5").arg(nameOf(w), text, QString::fromLatin1(what))
                   .arg(needed).arg(room);
}

void checkLabel(QStringList &out, const QLabel *l)
{
    if (l->text().isEmpty() || !l->pixmap().isNull() || l->textFormat() == Qt::RichText
        || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
        return;
    const QString text = l->buddy() ? shownText(l->text()) : l->text();
    const QFontMetrics fm(l->font());
    int inset = 2 * l->margin();
    if (l->indent() > 0)
        inset += l->indent();
    else if (l->frameWidth() > 0)
        inset += fm.horizontalAdvance(QLatin1Char('x')) / 2;  // the default indent of a framed label
    const QRect room = l->contentsRect().adjusted(0, 0, -inset, -2 * l->margin());
    if (l->wordWrap()) {
        const QRect used = fm.boundingRect(room, int(l->alignment()) | Qt::TextWordWrap, text);
        need(out, l, text, "height", used.height(), room.height());
        need(out, l, text, "width", used.width(), room.width());
        return;
    }
    need(out, l, text, "width", widestLine(fm, text), room.width());
    need(out, l, text, "height", fm.height() * int(text.count(QLatin1Char('\n')) + 1), room.height());
}

// The part of a push button, check box or option its text is laid out in;
// empty for the pictures that act as buttons (they draw no text of their
// own).
QRect buttonTextRoom(const QAbstractButton *b, QStyle::SubElement *element)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (qobject_cast<const QCheckBox *>(b))
        *element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(b))
        *element = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QPushButton *>(b))
        *element = QStyle::SE_PushButtonContents;
    else
        return {};
    return b->style()->subElementRect(*element, &opt, b);
}

// Where a group box's style draws its title.
QRect groupTitle(const QGroupBox *g)
{
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opt.features = g->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    opt.lineWidth = 1;
    return g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
}

void checkButton(QStringList &out, const QAbstractButton *b)
{
    if (b->text().isEmpty())
        return;
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    const QRect room = buttonTextRoom(b, &element);
    if (room.isNull())
        return;
    const QFontMetrics fm(b->font());
    const QString text = shownText(b->text());
    int needed = widestLine(fm, text);
    if (!b->icon().isNull() && element == QStyle::SE_PushButtonContents)
        needed += b->iconSize().width() + 4;
    need(out, b, text, "width", needed, room.width());
    need(out, b, text, "height", fm.height(), std::min(room.height(), b->height()));
}

void checkGroupBox(QStringList &out, const QGroupBox *g)
{
    if (g->title().isEmpty())
        return;
    const QRect label = groupTitle(g);
    // The style sizes the title's place to its text: it must end inside the box.
    need(out, g, shownText(g->title()), "title right edge", label.right(), g->rect().right());
}

// A paint device that draws nothing and keeps each text painted on it: the
// text, where its line starts and how wide it is, in the device's pixels.
class DrawnTexts : public QPaintDevice {
public:
    struct Text {
        QString text;
        QPointF start;  // the start of its base line
        double width;
    };

    explicit DrawnTexts(const QWidget *like) : size_(like->size()), dpiX_(like->logicalDpiX()), dpiY_(like->logicalDpiY())
    {
    }
    QPaintEngine *paintEngine() const override { return &engine_; }
    const std::vector<Text> &texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return size_.width() * 254 / (10 * dpiX_);
        case PdmHeightMM: return size_.height() * 254 / (10 * dpiY_);
        case PdmNumColors: return std::numeric_limits<int>::max();
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX: return dpiX_;
        case PdmDpiY:
        case PdmPhysicalDpiY: return dpiY_;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyTransform)
                transform = state.transform();
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            texts.push_back({item.text(), transform.map(p), transform.map(QLineF(p, p + QPointF(item.width(), 0))).dx()});
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        Type type() const override { return User; }

        QTransform transform;
        std::vector<Text> texts;
    };

    QSize size_;
    int dpiX_;
    int dpiY_;
    mutable Engine engine_;
};

// Where the style draws the text of a header's section, in the section's own
// place: the section less the style's margins and, where it shows, the sort
// indicator.
QRect headerTextRoom(const QHeaderView *header, int section, const QString &text)
{
    QStyleOptionHeader opt;
    opt.initFrom(header);
    opt.orientation = header->orientation();
    opt.section = section;
    opt.text = text;
    if (opt.orientation == Qt::Horizontal) {
        opt.state |= QStyle::State_Horizontal;
        opt.rect = QRect(0, 0, header->sectionSize(section), header->height());
    } else {
        opt.rect = QRect(0, 0, header->width(), header->sectionSize(section));
    }
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
        opt.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                               : QStyleOptionHeader::SortUp;
    return header->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, header);
}

bool elidedAtEnd(const QString &drawn, const QString &title)
{
    for (const QString &ellipsis : {QStringLiteral("\u2026"), QStringLiteral("...")}) {
        if (drawn.endsWith(ellipsis) && title.startsWith(drawn.chopped(ellipsis.size())))
            return true;
    }
    return false;
}

// What a header draws of its section's title, scrolled into view, placed
// from the section's start; nothing where it draws none of it.
std::optional<DrawnTexts::Text> drawnTitle(QHeaderView *header, int section, const QString &title)
{
    const int offset = header->offset();
    header->setOffset(header->sectionPosition(section));
    DrawnTexts drawn(header);
    header->render(&drawn);
    const bool across = header->orientation() == Qt::Horizontal;
    const int from = header->sectionViewportPosition(section);
    const QPoint sectionStart = header->viewport()->pos() + (across ? QPoint(from, 0) : QPoint(0, from));
    header->setOffset(offset);
    for (DrawnTexts::Text t : drawn.texts()) {
        t.start -= sectionStart;
        const double begin = across ? t.start.x() : t.start.y();
        const double end = across ? t.start.x() + t.width : t.start.y();
        if ((t.text == title || elidedAtEnd(t.text, title)) && end > 0 && begin < header->sectionSize(section))
            return t;
    }
    return std::nullopt;
}

// Every section of a list's headers that is not hidden, scrolled into view or
// not, draws its title whole in the room the style gives it, or elided with
// the ellipsis at its end; never cut off at its sides.
void checkHeaders(QStringList &out, const QAbstractItemView *view)
{
    for (QHeaderView *header : view->findChildren<QHeaderView *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (header->isHidden() || !header->model())
            continue;
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
                continue;
            const QString title = header->model()->headerData(section, header->orientation()).toString();
            if (title.isEmpty())
                continue;
            const std::optional<DrawnTexts::Text> drawn = drawnTitle(header, section, title);
            if (!drawn) {
                out << QStringLiteral("%1 column title \"%2\" is not drawn").arg(nameOf(view), title);
                continue;
            }
            const QRect room = headerTextRoom(header, section, title);
            // Up to a pixel over is the rounding of the text's place.
            const double left = drawn->start.x(), right = drawn->start.x() + drawn->width;
            if (left < room.left() - 1 || right > room.right() + 2)
                out << QStringLiteral("%1 column title \"%2\" is drawn as \"%3\" from %4 to %5 px of its "
                                      "section, its room is %6 to %7")
                           .arg(nameOf(view), title, drawn->text)
                           .arg(left, 0, 'f', 1).arg(right, 0, 'f', 1).arg(room.left()).arg(room.right() + 1);
        }
    }
}

// What a control shows lies inside what holds it (a frame, a tab page, the
// window): a box, button, list or framed control whole, a plain label its
// text. A control placed wholly out of sight is not shown at all, and one
// pixel over the edge is the rounding of twips to pixels.
void checkInside(QStringList &out, const QWidget *w, const QWidget *root)
{
    const QWidget *parent = w->parentWidget();
    if (!parent || parent == root->parentWidget() || qobject_cast<const QAbstractScrollArea *>(parent)
        || parent->inherits("QStackedWidget") || !parent->rect().intersects(w->geometry()))
        return;
    // Places the layout gives past the client area, under the window's border.
    static const QStringList placedByLayout = {QStringLiteral("frmAbout/Label4"), QStringLiteral("frmAbout/Frame1")};
    if (placedByLayout.contains(root->objectName() + QLatin1Char('/') + w->objectName()))
        return;
    QRect shown = w->geometry();
    const auto *label = qobject_cast<const QLabel *>(w);
    const auto *frame = qobject_cast<const QFrame *>(w);
    if (label && label->frameShape() == QFrame::NoFrame) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return;  // a coloured panel or a picture
        const QFontMetrics fm(label->font());
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        shown = fm.boundingRect(label->contentsRect(), flags, label->text()).translated(w->pos());
    } else if (frame && !label && frame->frameShape() == QFrame::NoFrame
               && !qobject_cast<const QAbstractScrollArea *>(w)) {
        return;  // a plain container: its controls are checked themselves
    }
    if (!parent->rect().adjusted(-1, -1, 1, 1).contains(shown))
        out << QStringLiteral("%1 lies outside %2: %3,%4 %5x%6 in %7x%8")
                   .arg(nameOf(w), nameOf(parent))
                   .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                   .arg(parent->width()).arg(parent->height());
}

// The words of a label are not covered by a control stacked above it (a box
// placed in a gap of the line must fit the gap).
void checkUncovered(QStringList &out, const QLabel *l)
{
    if (l->text().isEmpty() || !l->pixmap().isNull() || l->wordWrap() || l->text().contains(QLatin1Char('\n')))
        return;
    const QFontMetrics fm(l->font());
    const QString text = l->text();
    const QRect whole = fm.boundingRect(l->contentsRect(), int(l->alignment()), text).translated(l->pos());
    std::vector<std::pair<QString, QRect>> words;
    for (qsizetype start = 0; start < text.size();) {
        if (text[start].isSpace()) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        const int x = whole.x() + fm.horizontalAdvance(text.left(start));
        words.push_back({text.mid(start, end - start),
                         QRect(x, whole.y(), fm.horizontalAdvance(text.mid(start, end - start)), whole.height())});
        start = end;
    }
    const QObjectList &siblings = l->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(const_cast<QLabel *>(l)) + 1; i < siblings.size(); ++i) {
        const auto *w = qobject_cast<const QWidget *>(siblings[i]);
        if (!w || w->isWindow() || !w->isVisible())
            continue;
        const auto *other = qobject_cast<const QLabel *>(w);
        if (other && !other->autoFillBackground())
            continue;  // a label without a background of its own hides nothing
        const auto *line = qobject_cast<const QFrame *>(w);
        if (line && (line->frameShape() == QFrame::HLine || line->frameShape() == QFrame::VLine || line->height() <= 1))
            continue;  // a line (an underline)
        for (const auto &[word, rect] : words) {
            if (w->geometry().intersects(rect))
                out << QStringLiteral("%1 \"%2\": \"%3\" is covered by %4").arg(nameOf(l), text, word, nameOf(w));
        }
    }
}

// Every control that shows a caption, of the window's client area `root`.
QStringList misfits(QWidget *root)
{
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root) || insideCompound(w, root))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            checkLabel(out, l);
            checkUncovered(out, l);
        }
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            checkButton(out, b);
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            checkGroupBox(out, g);
        if (auto *v = qobject_cast<QAbstractItemView *>(w))
            checkHeaders(out, v);
        checkInside(out, w, root);
    }
    return out;
}

// Where a control draws its text, in its own coordinates; empty where it
// draws none (a picture, a picture that acts as a button, an empty caption).
QRect drawnText(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLabel *>(w)) {
        if (l->text().isEmpty() || !l->pixmap().isNull())
            return {};
        const QFontMetrics fm(l->font());
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QString text = l->buddy() ? shownText(l->text()) : l->text();
        return fm.boundingRect(room, flags, text) & l->rect();
    }
    if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
        if (b->text().isEmpty())
            return {};
        if (const auto *tool = qobject_cast<const QToolButton *>(b)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                return {};
            // The text beside the icon, as the style lays it out.
            QStyleOptionToolButton o;
            o.initFrom(tool);
            o.text = tool->text();
            o.icon = tool->icon();
            o.iconSize = tool->iconSize();
            o.toolButtonStyle = tool->toolButtonStyle();
            const int frame = tool->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, tool);
            const QRect room = tool->style()
                                   ->subControlRect(QStyle::CC_ToolButton, &o, QStyle::SC_ToolButton, tool)
                                   .adjusted(frame, frame, -frame, -frame);
            const int iconWidth = tool->icon().isNull() ? 0 : tool->icon().actualSize(tool->iconSize()).width() + 4;
            return tool->style()->itemTextRect(tool->fontMetrics(), room.adjusted(iconWidth, 0, 0, 0),
                                               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                                               tool->isEnabled(), tool->text())
                   & tool->rect();
        }
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        const QRect room = buttonTextRoom(b, &element);
        if (room.isNull())
            return {};
        const int alignment =
            element == QStyle::SE_PushButtonContents ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
        return b->style()->itemTextRect(b->fontMetrics(), room, alignment | Qt::TextShowMnemonic, b->isEnabled(),
                                        b->text())
               & b->rect();
    }
    if (const auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title().isEmpty() ? QRect() : groupTitle(g);
    if (const auto *bar = qobject_cast<const QStatusBar *>(w)) {
        if (bar->currentMessage().isEmpty())
            return {};
        return bar->fontMetrics().boundingRect(bar->rect().adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                               bar->currentMessage());
    }
    return {};
}

// No two texts of the client area `root` (labels, buttons, group titles,
// status bar texts) are drawn on the same pixels, each where it is seen: its
// text's rectangle cut by the controls that hold it.
QStringList overlaps(QWidget *root)
{
    struct Shown {
        const QWidget *w;
        QString text;
        QRect rect;  // in root's coordinates
    };
    std::vector<Shown> texts;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root) || insideCompound(w, root))
            continue;
        QRect rect = drawnText(w);
        for (const QWidget *p = w; p != root && !rect.isEmpty(); p = p->parentWidget())
            rect = rect.translated(p->pos()) & p->parentWidget()->rect();
        if (rect.isEmpty())
            continue;
        const auto *l = qobject_cast<const QLabel *>(w);
        const auto *b = qobject_cast<const QAbstractButton *>(w);
        const auto *g = qobject_cast<const QGroupBox *>(w);
        const QString text = l ? l->text() : b ? shownText(b->text()) : g ? shownText(g->title())
                                                                         : static_cast<const QStatusBar *>(w)->currentMessage();
        texts.push_back({w, text, rect});
    }
    QStringList out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const QRect both = texts[i].rect & texts[j].rect;
            if (!both.isEmpty())
                out << QStringLiteral("%1 \"%2\" and %3 \"%4\" share %5x%6 px at %7,%8")
                           .arg(nameOf(texts[i].w), texts[i].text, nameOf(texts[j].w), texts[j].text)
                           .arg(both.width()).arg(both.height()).arg(both.x()).arg(both.y());
        }
    }
    return out;
}

// The names that more than one control of `root` carries, its captions
// aside (the entry dialog's are all "Label").
QStringList twiceNamed(const QWidget *root)
{
    QStringList seen, twice;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || qobject_cast<const QLabel *>(w))
            continue;
        if (seen.contains(name))
            twice << name;
        seen << name;
    }
    twice.removeDuplicates();
    return twice;
}

void grab(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZEMBRA_GRAB_DIR");
    if (folder.isEmpty() || !window)
        return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

class WindowFitTest : public InputDaskaTest::Fixture {
protected:
    using Faults = QStringList (*)(QWidget *root);

    void SetUp() override
    {
        Fixture::SetUp();
        using namespace mdlLIRNQEL;
        con->Execute(QStringLiteral("DELETE FROM PROFILE"));
        con->Execute(QStringLiteral("INSERT INTO PROFILE (NPWP, NAMA_WP_PROFILE, ALAMAT, TELEPON, KOTA_WP, "
                                    "MEREK_USAHA, KLU, OPTNOMOR) VALUES (?, ?, ?, '021-3456789', 'Jakarta', "
                                    "'Dagang', '51900', '00')"),
                     {InputDaskaTest::kOwn, QStringLiteral("PT PEMUNGUT PAJAK NUSANTARA"),
                      QStringLiteral("Jl. Merdeka Barat No. 12, Jakarta Pusat")});
        gNamaWP = QStringLiteral("PT PEMUNGUT PAJAK NUSANTARA");
        for (int lamp : {1, 2}) {
            TestSupport::InvoiceRow()
                .NPWP(InputDaskaTest::kOwn).NPWP_PARTNER(InputDaskaTest::kPartner)
                .Nama_Partner(QStringLiteral("PT Mitra"))
                .KodeCabang(QStringLiteral("000")).NoSeriFaktur(QStringLiteral("070000000%1").arg(lamp))
                .TglFaktur(QStringLiteral("2007-03-10")).JnsLamp(lamp).JnsTransaksi(1)
                .KodeJnsFaktur(QStringLiteral("010"))
                .JnsDokumen(1).period(3, 2007, 0).JmlDPP(1000000).JmlPPN(100000).JmlPPnBM(0)
                .SPTFlag(0).FlagSN(0).FlagMod(0)
                .insert(con);
        }
        ASSERT_TRUE(Core::posting::post(con, *gLib, InputDaskaTest::kOwn, {3, 2007, 0}, true, {}).empty());
        gMsPjk = 3;
        gThPjk = 2007;
        gCorrSeq = 0;
        frmMain::instance().ShowReturnChosen();
        pump();
    }

    // Checks a window that is open, grabs it and closes it.
    void check(Forms::Form &f)
    {
        ASSERT_TRUE(f.isLoaded()) << f.name().toStdString() << " did not open: "
                                  << UITest::messageSummary(scripted()).toStdString();
        pump();
        QStringList found = faults_(f.me());
        EXPECT_TRUE(twiceNamed(f.me()).isEmpty())
            << f.name().toStdString() << " names twice: " << twiceNamed(f.me()).join(QStringLiteral(", ")).toStdString();
        grab(f.frame(), f.name());
        // Each page of its tabs as well.
        for (QTabWidget *tabs : f.me()->findChildren<QTabWidget *>()) {
            const int shown = tabs->currentIndex();
            for (int page = 0; page < tabs->count(); ++page) {
                if (page == shown || !tabs->isTabEnabled(page))
                    continue;
                tabs->setCurrentIndex(page);
                pump();
                found += faults_(f.me());
                grab(f.frame(), f.name() + QStringLiteral("Tab%1").arg(page));
            }
            tabs->setCurrentIndex(shown);
            pump();
        }
        found.removeDuplicates();
        EXPECT_TRUE(found.isEmpty()) << f.name().toStdString() << ":\n  "
                                     << found.join(QStringLiteral("\n  ")).toStdString();
    }
    void checkModeless(Forms::Form &f)
    {
        f.Show();
        pump();
        check(f);
        // A child window opens below the menu strip, never over it.
        const QWidget *strip = frmMain::instance().frame();
        if (f.isLoaded() && f.frame()->parentWidget() == Forms::mdiArea()->viewport())
            EXPECT_GE(f.frame()->y(), strip->geometry().bottom() + 1) << f.name().toStdString();
        grab(frmMenuDASK::instance().window(), f.name() + QStringLiteral("InMain"));
        f.Unload();
        pump();
    }
    // A dialog shown modally through its entry point.
    template <class Dialog>
    void checkModal(Dialog &dialog, const std::function<void()> &open)
    {
        const bool opened = whenModal<Dialog>(
            dialog, [this](Dialog &d) { check(d); }, [](Dialog &d) { d.Unload(); }, open);
        EXPECT_TRUE(opened) << dialog.name().toStdString() << " did not open";
        pump();
    }
    // Runs `faults` on the main window and every window the menu strip
    // opens, and those they open in turn, each of its tab pages as well.
    void checkEveryWindow(Faults faults)
    {
        faults_ = faults;
        // The main window with its strip and status bar.
        {
            const QStringList found = faults_(frmMenuDASK::instance().window());
            EXPECT_TRUE(found.isEmpty()) << "frmMenuDASK:\n  " << found.join(QStringLiteral("\n  ")).toStdString();
            grab(frmMenuDASK::instance().window(), QStringLiteral("frmMenuDASK"));
        }

        const std::vector<Forms::Form *> modeless = {
            &frmSettingSPT::instance(), &frmLIRNQEL::instance(),     &frmLIRNQEL1::instance(),
            &frmLIRNQEL2::instance(),   &frmListLIRNQEL::instance(), &frmSPTNonTrans::instance(),
            &frmPosting::instance(),    &frmHapusSPT::instance(),    &frmCetak::instance(),
            &frmCreateFile::instance(), &frmProfile::instance(),     &frmRefLawan::instance(),
            &frmRefLampDASK::instance(), &frmRefFktr::instance(),    &frmImporFile::instance(),
            &frmImporLawan::instance(), &frmEksporFile::instance(),  &frmUbahPWD::instance(),
            &frmAbout::instance(),      &frmODBCLogon::instance(),   &frmLogin::instance(),
        };
        for (Forms::Form *f : modeless)
            checkModeless(*f);

        checkModal(frmInputDASKA::instance(), [] { frmInputDASKA::Enter(newEntry()); });
        checkModal(frmFind::instance(), [] { frmFind::Pick(); });
        checkModal(frmInputLawan::instance(), [] { frmInputLawan::Enter(InputDaskaTest::kPartner); });
        frmKonfirmasi &confirmation = frmKonfirmasi::instance();
        checkModal(confirmation, [&] {
            confirmation.Tag = QStringLiteral("3;2007;0");
            confirmation.ShowModal();
        });

        // The compact tool's window.
        CompactDBKOVA::FrmMain compact(nullptr, db->path(QStringLiteral("repairedDB.db")));
        compact.show();
        pump();
        const QStringList found = faults_(&compact);
        EXPECT_TRUE(found.isEmpty()) << "CompactDBKOVA:\n  " << found.join(QStringLiteral("\n  ")).toStdString();
        grab(&compact, QStringLiteral("CompactDBKOVA"));
    }

private:
    Faults faults_ = misfits;
};

TEST_F(WindowFitTest, EveryCaptionOfEveryWindowFitsItsControl)
{
    // The families the layouts were made for are drawn with fonts of their widths.
    for (const Platform::FontMapping &m : Platform::fontMappings())
        EXPECT_EQ(QFontInfo(QFont(m.requested)).family(), m.drawnWith) << m.requested.toStdString();
    checkEveryWindow(misfits);
}

TEST_F(WindowFitTest, NoTextOfAnyWindowIsDrawnOverAnother)
{
    checkEveryWindow(overlaps);
}

}  // namespace
