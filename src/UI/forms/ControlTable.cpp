/*
 * Builds a window's widgets from a table of ControlRow entries. make() picks the Qt widget class
 * for a row's kind and applies settings specific to that kind, and makeControls() then names,
 * fonts, enables, places, tips and hides each widget in row order. setHelpContexts() and the
 * bind() helpers later find the same widgets by the object name nameOf() produces, so that name
 * format has to stay the same for all of them. A Required row also gets a separate star label,
 * placed after the width its caption's text measures.
 */
#include "UI/forms/ControlTable.h"

#include "Platform/Regional.h"
#include "UI/forms/CounterpartySupport.h"
#include "UI/forms/Forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace Forms {

namespace {

// Builds the List kind as a flat, single-selection tree view. Sorting stays off, so rows keep the
// order they are added in. With clickableHeader the header sections react to clicks but cannot be
// dragged; otherwise the header keeps the view's own settings.
QWidget *list(QWidget *parent, bool clickableHeader)
{
    auto *l = new QTreeWidget(parent);
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setAllColumnsShowFocus(true);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setSortingEnabled(false);
    if (clickableHeader) {
        l->header()->setSectionsClickable(true);
        l->header()->setSectionsMovable(false);
    }
    return l;
}

// Creates only the bare widget for one row under parent, reading the caption as Latin-1. Naming,
// font, geometry and state flags are left to makeControls(). The page kinds go to pageButton(),
// which also names the button and places it at the row's left and top.
QWidget *make(const ControlRow &r, QWidget *parent)
{
    const QString caption = QString::fromLatin1(r.caption);
    using CounterpartyUi::PageButton;
    const auto page = [&](PageButton which) {
        return CounterpartyUi::pageButton(parent, which, nameOf(r), r.left, r.top);
    };
    switch (r.kind) {
    case Kind::Label: {
        auto *l = new QLabel(caption, parent);
        if (r.style & Right)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Checked after Right, so a row with both Right and Centred ends up centred.
        if (r.style & Centred)
            l->setAlignment(Qt::AlignCenter);
        return l;
    }
    case Kind::Button: return new QPushButton(caption, parent);
    case Kind::Check: return new QCheckBox(caption, parent);
    case Kind::Option: return new QRadioButton(caption, parent);
    case Kind::Combo: return new QComboBox(parent);
    case Kind::Group: return new QGroupBox(caption, parent);
    case Kind::List: return list(parent, !(r.style & PlainHeader));
    case Kind::Picture: return new PictureBox(parent);
    case Kind::Frame: {
        auto *f = new QFrame(parent);
        f->setFrameShape(QFrame::Box);
        f->setFrameShadow(r.style & Flat ? QFrame::Plain : QFrame::Sunken);
        return f;
    }
    case Kind::Line: {
        auto *f = new QFrame(parent);
        f->setFrameShape(QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    }
    case Kind::Progress: {
        auto *p = new QProgressBar(parent);
        p->setTextVisible(false);
        return p;
    }
    case Kind::Date: {
        auto *d = new QDateEdit(parent);
        // An empty caption falls back to the regional short date format; any other caption is used
        // as the display format string.
        d->setDisplayFormat(caption.isEmpty() ? Platform::Regional::kShortDate : caption);
        if (r.style & Calendar)
            d->setCalendarPopup(true);
        return d;
    }
    case Kind::Masked: {
        auto *m = new MaskedBox(parent);
        // The prompt is set first: with the mask still empty, setPromptChar() only stores it, and
        // setMask() then builds the input mask with '_' already in place.
        m->setPromptChar(QLatin1Char('_'));
        m->setMask(caption);
        return m;
    }
    case Kind::Box:
    case Kind::Locked: {
        auto *b = new QLineEdit(caption, parent);
        // A length of 0 or less keeps QLineEdit's own maximum length.
        if (r.length > 0)
            b->setMaxLength(r.length);
        if (r.style & Right)
            b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (r.style & Centred)
            b->setAlignment(Qt::AlignCenter);
        // Locked differs from Box only here: lock() makes the box read-only and gives it the
        // read-only look.
        if (r.kind == Kind::Locked)
            lock(b, true);
        return b;
    }
    case Kind::PageFirst: return page(PageButton::First);
    case Kind::PagePrevious: return page(PageButton::Previous);
    case Kind::PageNext: return page(PageButton::Next);
    case Kind::PageLast: return page(PageButton::Last);
    }
    return nullptr;
}

// The red star after a required field's caption, as wide as the caption's text.
void markRequired(QLabel *caption, const QFont &font, const ControlRow &r)
{
    // adjustSize() replaces the label's placed width with its text width, so the star follows the
    // text rather than the row's box. For example, a row at left 120 with text 900 twips wide puts
    // the star at 1050.
    caption->adjustSize();
    requiredStar(caption->parentWidget(), font, r.left + widthOf(caption) + 30, r.top);
}

}  // namespace

QLabel *requiredStar(QWidget *parent, const QFont &font, double left, double top)
{
    auto *star = new QLabel(QStringLiteral("*"), parent);
    QFont bold = font;
    bold.setBold(true);
    star->setFont(bold);
    setForeColor(star, QColor(255, 0, 0));
    place(star, left, top, 150, 255);
    return star;
}

// For example, the name "txtInput" with index 0 gives "txtInput0" under Suffixed and "txtInput(0)"
// otherwise. An index of -1 gives the bare name.
QString nameOf(const ControlRow &r)
{
    const QString name = QString::fromLatin1(r.name);
    if (r.index < 0)
        return name;
    return r.style & Suffixed ? name + QString::number(r.index) : QStringLiteral("%1(%2)").arg(name).arg(r.index);
}

std::vector<QWidget *> makeControls(const ControlRow *rows, std::size_t count, QWidget *parent, const QFont *font)
{
    std::vector<QWidget *> made;
    made.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const ControlRow &r = rows[i];
        QWidget *w = make(r, parent);
        w->setObjectName(nameOf(r));
        // ParentFont rows skip setFont() and inherit their parent's font. Without a table font,
        // Bold has no effect.
        if (font && !(r.style & ParentFont)) {
            QFont f = *font;
            if (r.style & Bold)
                f.setBold(true);
            w->setFont(f);
        }
        // Disabled keeps the enabled text colours through the read-only look, while Inactive
        // leaves Qt's own disabled look.
        if (r.style & Disabled) {
            w->setEnabled(false);
            setReadOnlyLook(w, true);
        }
        if (r.style & Inactive)
            w->setEnabled(false);
        if (r.style & NoTab)
            w->setFocusPolicy(Qt::ClickFocus);
        // Placed before markRequired(), which then resizes a Required caption to its text.
        place(w, r.left, r.top, r.width, r.height);
        if (r.tip)
            w->setToolTip(QString::fromLatin1(r.tip));
        if (r.style & Required)
            markRequired(static_cast<QLabel *>(w), font ? *font : w->font(), r);
        if (r.style & Hidden)
            w->hide();
        made.push_back(w);
    }
    return made;
}

// Rows with help 0 are skipped, and so are rows whose named control cannot be found anywhere under
// root.
void setHelpContexts(const ControlRow *rows, std::size_t count, const QWidget *root)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (rows[i].help == 0)
            continue;
        if (QWidget *w = root->findChild<QWidget *>(nameOf(rows[i])))
            setHelpContext(w, rows[i].help);
    }
}

}  // namespace Forms
