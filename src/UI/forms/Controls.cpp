// Controls of the forms framework: colours, fonts, placing in twips, help
// context numbers, the masked box and the picture control.

#include "UI/forms/Forms.h"
#include "UI/forms/FormsInternal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace Forms {

using detail::invalidProperty;
using detail::px;

namespace {

// Name of the dynamic property on each widget that holds its help context number; helpContextOf()
// reads it back.
const char *const kHelpProperty = "HelpContextID";
// Name of the property in which setReadOnlyLook() keeps a widget's disabled-group text colours, so
// that ending the look can restore them.
const char *const kSavedDisabledText = "zembraDisabledText";

// Sets one colour role in all three colour groups, so the colour stays the same whether the window
// is active, inactive or disabled. An invalid colour puts back the application palette's colour
// for that widget's class.
void setRole(QWidget *w, QPalette::ColorRole role, const QColor &colour)
{
    QPalette p = w->palette();
    const QColor c = colour.isValid() ? colour : QApplication::palette(w).color(role);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, role, c);
    w->setPalette(p);
}

}  // namespace

// ------------------------------------------------------------------ helpers

QFont font(const QString &family, double points, bool bold, bool italic)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Text entries and item views paint their field with Base, and a combo box also paints with
// Button. Other widgets use Window and need autoFillBackground to paint at all; an invalid colour
// turns auto-fill off, so the parent shows through again.
void setBackColor(QWidget *w, const QColor &colour)
{
    if (!w)
        return;
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QTextEdit *>(w)
        || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractItemView *>(w)) {
        setRole(w, QPalette::Base, colour);
        return;
    }
    if (qobject_cast<QComboBox *>(w)) {
        setRole(w, QPalette::Base, colour);
        setRole(w, QPalette::Button, colour);
        return;
    }
    setRole(w, QPalette::Window, colour);
    w->setAutoFillBackground(colour.isValid());
}

void setForeColor(QWidget *w, const QColor &colour)
{
    if (!w)
        return;
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QTextEdit *>(w)
        || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QComboBox *>(w)
        || qobject_cast<QAbstractItemView *>(w))
        setRole(w, QPalette::Text, colour);
    else if (qobject_cast<QAbstractButton *>(w))
        setRole(w, QPalette::ButtonText, colour);
    // WindowText is set for every widget in addition to Text or ButtonText, which covers labels,
    // frames and group titles.
    setRole(w, QPalette::WindowText, colour);
}

// Builds a band of the given width, 495 twips high, at the parent's top-left corner, with centred
// bold white text on blue.
QLabel *headingBand(QWidget *parent, const QString &text, double width)
{
    auto *band = new QLabel(text, parent);
    band->setFont(font(QStringLiteral("Verdana"), 9.75, true));
    band->setAlignment(Qt::AlignCenter);
    setBackColor(band, QColor(53, 73, 142));
    setForeColor(band, Qt::white);
    place(band, 0, 0, width, 495);
    return band;
}

void setReadOnlyLook(QWidget *w, bool readOnly)
{
    if (!w)
        return;
    setBackColor(w, readOnly ? kReadOnlyColour : QColor());
    // A box that is locked, or disabled under the read-only look, is read as
    // it is shown: its text keeps the colour it has while enabled. The
    // colours it had while disabled come back with the look's end, so that
    // a truly disabled control still looks disabled.
    static const QPalette::ColorRole roles[] = {QPalette::Text, QPalette::WindowText, QPalette::ButtonText};
    QPalette p = w->palette();
    const QVariant saved = w->property(kSavedDisabledText);
    if (readOnly) {
        // The disabled colours are saved only on the first call with true. A second call would
        // otherwise save the already copied active colours over the originals.
        if (!saved.isValid()) {
            QVariantList colours;
            for (QPalette::ColorRole role : roles)
                colours << p.color(QPalette::Disabled, role);
            w->setProperty(kSavedDisabledText, colours);
        }
        // Copies the active colours into the disabled group, so the text of a disabled widget
        // reads as if it were enabled.
        for (QPalette::ColorRole role : roles)
            p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
    } else if (saved.isValid()) {
        const QVariantList colours = saved.toList();
        // Restores the saved colours in the order of roles, then clears the property so that the
        // next call with true saves again.
        for (int i = 0; i < colours.size() && i < 3; ++i)
            p.setColor(QPalette::Disabled, roles[i], colours[i].value<QColor>());
        w->setProperty(kSavedDisabledText, QVariant());
    } else {
        // Ending a look that was never applied leaves the palette untouched.
        return;
    }
    w->setPalette(p);
}

void lock(QWidget *w, bool locked)
{
    if (!w)
        return;
    // Text editors become read-only, so their text can still be selected; any other widget is
    // disabled instead.
    if (auto *le = qobject_cast<QLineEdit *>(w))
        le->setReadOnly(locked);
    else if (auto *sb = qobject_cast<QAbstractSpinBox *>(w))
        sb->setReadOnly(locked);
    else if (auto *te = qobject_cast<QTextEdit *>(w))
        te->setReadOnly(locked);
    else if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
        pe->setReadOnly(locked);
    else
        w->setEnabled(!locked);
    setReadOnlyLook(w, locked);
}

void place(QWidget *w, double left, double top, double width, double height)
{
    if (w)
        w->setGeometry(px(left), px(top), px(width), px(height));
}

void move(QWidget *w, double left, double top)
{
    if (w)
        w->move(px(left), px(top));
}

// Twips to pixels goes through px() and back through twipsOf(), so values read back can differ
// slightly from the values set.
double twipsOf(int pixels) { return Platform::pixelsToTwips(pixels); }

double leftOf(const QWidget *w) { return w ? twipsOf(w->x()) : 0; }
double topOf(const QWidget *w) { return w ? twipsOf(w->y()) : 0; }
double widthOf(const QWidget *w) { return w ? twipsOf(w->width()) : 0; }
double heightOf(const QWidget *w) { return w ? twipsOf(w->height()) : 0; }

void setLeft(QWidget *w, double twips)
{
    if (w)
        w->move(px(twips), w->y());
}

void setTop(QWidget *w, double twips)
{
    if (w)
        w->move(w->x(), px(twips));
}

void setWidth(QWidget *w, double twips)
{
    // A negative size goes to invalidProperty() even when w is null.
    if (twips < 0)
        invalidProperty();
    if (w)
        w->resize(px(twips), w->height());
}

void setHeight(QWidget *w, double twips)
{
    if (twips < 0)
        invalidProperty();
    if (w)
        w->resize(w->width(), px(twips));
}

void setHelpContext(QWidget *w, long context)
{
    if (w)
        w->setProperty(kHelpProperty, QVariant::fromValue<qlonglong>(context));
}

long helpContextOf(const QWidget *w)
{
    if (!w)
        return 0;
    const QVariant v = w->property(kHelpProperty);
    // A widget without the property gives 0, the same value as "no help context".
    return v.isValid() ? static_cast<long>(v.toLongLong()) : 0;
}

// ------------------------------------------------------------------ masked box

MaskedBox::MaskedBox(QWidget *parent) : QLineEdit(parent) {}

void MaskedBox::setMask(const QString &mask)
{
    mask_ = mask;
    apply();
}

// When a mask is set, apply() clears the box, so the typed text is saved first and put back under
// the new prompt.
void MaskedBox::setPromptChar(QChar prompt)
{
    prompt_ = prompt;
    if (!mask_.isEmpty()) {
        const QString typed = text();
        apply();
        setText(typed);
    }
}

// Translates the mask into QLineEdit input-mask codes and records, for each display position,
// whether it holds a literal. For example, the mask "##/##" gives "99/99" and literal_ {false,
// false, true, false, false}.
void MaskedBox::apply()
{
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;");
    QString qt;
    literal_.clear();
    for (int i = 0; i < mask_.size(); ++i) {
        const QChar c = mask_.at(i);
        auto placeholder = [&](char q) {
            qt += QLatin1Char(q);
            literal_.push_back(false);
        };
        switch (c.unicode()) {
        case '#': placeholder('9'); break;
        case '9': placeholder('0'); break;
        case '?': placeholder('A'); break;
        case 'A': placeholder('N'); break;
        case 'a': placeholder('n'); break;
        case '&': placeholder('X'); break;
        case 'C': placeholder('x'); break;
        case '>':
        // The case markers pass through unchanged and take no display position, so they add no
        // entry to literal_.
        case '<': qt += c; break;
        // A backslash makes the next character a literal; a backslash at the very end is dropped.
        case '\\':
            if (i + 1 < mask_.size()) {
                ++i;
                qt += QLatin1Char('\\');
                qt += mask_.at(i);
                literal_.push_back(true);
            }
            break;
        default:
            // Characters that QLineEdit reads as mask codes are escaped so that they stay literal.
            if (qtSpecial.contains(c))
                qt += QLatin1Char('\\');
            qt += c;
            literal_.push_back(true);
            break;
        }
    }
    if (qt.isEmpty())
        setInputMask(QString());
    else
        setInputMask(qt + QLatin1Char(';') + prompt_);
    // Every change of mask empties the box.
    clear();
}

QString MaskedBox::Text() const
{
    // With a mask, displayText() gives the literals and the prompt characters as shown.
    return mask_.isEmpty() ? text() : displayText();
}

// Keeps only the typed characters: literals and prompt characters are left out. For example,
// "12/__" under "##/##" gives "12". A typed character equal to the prompt is dropped as well.
QString MaskedBox::ClipText() const
{
    if (mask_.isEmpty())
        return text();
    const QString shown = displayText();
    QString out;
    for (int i = 0; i < shown.size() && i < static_cast<int>(literal_.size()); ++i) {
        if (!literal_[static_cast<std::size_t>(i)] && shown.at(i) != prompt_)
            out += shown.at(i);
    }
    return out;
}

// ------------------------------------------------------------------ picture

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {}

void PictureBox::setPicture(const QPixmap &picture)
{
    picture_ = picture;
    // update() schedules a repaint with the new picture.
    update();
}

void PictureBox::setStretch(bool stretch)
{
    stretch_ = stretch;
    update();
}

// A null picture draws nothing. With stretch the picture is scaled to the whole widget; without
// it, it is drawn at its own size from the top-left corner.
void PictureBox::paintEvent(QPaintEvent *)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (stretch_)
        p.drawPixmap(rect(), picture_);
    else
        p.drawPixmap(0, 0, picture_);
}

}  // namespace Forms
