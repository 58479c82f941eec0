/*
 * Turns a report layout XML file into a LayoutDef of sections and controls. A Reader walks the
 * elements in order: the one <report>, its <section> elements, and inside each the control
 * elements named in kControlTags. Each attribute is either parsed or given its default, and any
 * value a layout cannot hold throws ComError with the file path and the reader's current line.
 * Font attributes cascade from report to section to control. loadLayout opens the file and keeps
 * layouts read from resource paths (those starting with ':') in a table guarded by a mutex, and
 * sectionKindName maps a kind back through the same table used for reading.
 */
#include "Platform/report/ReportLayout.h"

#include "Platform/ComError.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QXmlStreamReader>

namespace Platform::report {

namespace {

constexpr uint32_t kBadLayout = hr::OBJECT_ERROR_BASE + 2;

struct Kind {
    const char *name;
    SectionKind kind;
};
// This one table serves both directions: section() matches the kind attribute against it and
// sectionKindName looks names up in it, so a kind left out here is rejected on read and named ""
// on output.
constexpr Kind kSectionKinds[] = {
    {"reportHeader", SectionKind::ReportHeader}, {"pageHeader", SectionKind::PageHeader},
    {"groupHeader", SectionKind::GroupHeader},   {"detail", SectionKind::Detail},
    {"groupFooter", SectionKind::GroupFooter},   {"pageFooter", SectionKind::PageFooter},
    {"reportFooter", SectionKind::ReportFooter},
};

struct ControlTag {
    const char *tag;
    ControlKind kind;
};
// An element inside a section whose name is not in this table makes the whole load fail.
constexpr ControlTag kControlTags[] = {
    {"label", ControlKind::Label},  {"field", ControlKind::TextField}, {"check", ControlKind::CheckBox},
    {"line", ControlKind::Line},    {"rect", ControlKind::Rectangle}, {"picture", ControlKind::Picture},
    {"subreport", ControlKind::SubReport},
};

class Reader {
public:
    Reader(QXmlStreamReader &xml, const QString &path) : xml_(xml), path_(path) {}

    [[noreturn]] void fail(const QString &what) const
    {
        // The reported line is xml_'s current position, which is the element whose attribute is
        // being read.
        throw ComError(kBadLayout,
                       QStringLiteral("Layout %1, line %2: %3").arg(path_).arg(xml_.lineNumber()).arg(what));
    }

    QString attr(const char *name, const QString &fallback = QString()) const
    {
        const auto a = xml_.attributes();
        // With the default null fallback an absent attribute comes back as a null string, and
        // number and flag use that to tell "absent" apart from "given".
        return a.hasAttribute(QLatin1String(name)) ? a.value(QLatin1String(name)).toString() : fallback;
    }

    // With required set, an absent attribute fails instead of taking the fallback. A present value
    // must parse with toInt, so w="12.5" or w="" fails.
    int number(const char *name, int fallback = 0, bool required = false) const
    {
        const QString text = attr(name);
        if (text.isNull()) {
            if (required)
                fail(QStringLiteral("missing %1").arg(QLatin1String(name)));
            return fallback;
        }
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok)
            fail(QStringLiteral("%1 is no whole number").arg(QLatin1String(name)));
        return value;
    }

    bool flag(const char *name, bool fallback) const
    {
        const QString text = attr(name);
        if (text.isNull())
            return fallback;
        // Only "1", "true", "0" and "false" are accepted, so "yes" fails. fail is noreturn, so no
        // return follows it.
        if (text == QLatin1String("1") || text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("0") || text == QLatin1String("false"))
            return false;
        fail(QStringLiteral("%1 is no flag").arg(QLatin1String(name)));
    }

    // Any attribute that is not given keeps the base value. For example, a section with size="9"
    // passes 9 to each of its controls unless a control sets its own size.
    FontDef font(const FontDef &base) const
    {
        FontDef f = base;
        f.family = attr("font", base.family);
        const QString size = attr("size");
        if (!size.isNull()) {
            bool ok = false;
            f.size = size.toDouble(&ok);
            if (!ok || f.size <= 0)
                fail(QStringLiteral("size is no point size"));
        }
        f.bold = flag("bold", base.bold);
        f.italic = flag("italic", base.italic);
        f.underline = flag("underline", base.underline);
        return f;
    }

    Qt::Alignment alignment(Qt::Alignment fallbackV) const
    {
        // align falls back to left, while valign falls back to the caller's choice. So
        // align="right" with no valign and fallback AlignTop gives AlignRight|AlignTop.
        Qt::Alignment h = Qt::AlignLeft, v = fallbackV;
        const QString a = attr("align", QStringLiteral("left"));
        if (a == QLatin1String("center"))
            h = Qt::AlignHCenter;
        else if (a == QLatin1String("right"))
            h = Qt::AlignRight;
        else if (a != QLatin1String("left"))
            fail(QStringLiteral("align must be left, center or right"));
        const QString va = attr("valign");
        if (va == QLatin1String("top"))
            v = Qt::AlignTop;
        else if (va == QLatin1String("middle"))
            v = Qt::AlignVCenter;
        else if (va == QLatin1String("bottom"))
            v = Qt::AlignBottom;
        else if (!va.isNull())
            fail(QStringLiteral("valign must be top, middle or bottom"));
        return h | v;
    }

    ControlDef control(ControlKind kind, const FontDef &baseFont) const
    {
        ControlDef c;
        c.kind = kind;
        c.name = attr("name");
        c.visible = flag("visible", true);
        c.lineWidth = number("width", 15);
        // Lines, pictures, sub-reports and rectangles return early, so their text, font, alignment
        // and inset keep the ControlDef defaults.
        if (kind == ControlKind::Line) {
            c.line = QLine(number("x1", 0, true), number("y1", 0, true), number("x2", 0, true), number("y2", 0, true));
            // The end points may run in any direction. For x1=100 y1=50 x2=0 y2=0, normalizing
            // gives the box from (0,0) to (100,50).
            c.rect = QRect(c.line.p1(), c.line.p2()).normalized();
            return c;
        }
        c.rect = QRect(number("x", 0, true), number("y", 0, true), number("w", 0, true), number("h", 0, true));
        // A zero width or height is allowed; only negative sizes fail.
        if (c.rect.width() < 0 || c.rect.height() < 0)
            fail(QStringLiteral("negative size"));
        if (kind == ControlKind::Picture) {
            c.text = attr("src");
            if (c.text.isEmpty())
                fail(QStringLiteral("picture without src"));
            return c;
        }
        if (kind == ControlKind::SubReport) {
            c.canGrow = true;
            c.canShrink = flag("canShrink", false);
            return c;
        }
        // Check boxes and rectangles get a border unless border says otherwise; every other kind
        // has none by default.
        c.border = flag("border", kind == ControlKind::CheckBox || kind == ControlKind::Rectangle);
        if (kind == ControlKind::Rectangle)
            return c;
        c.text = attr("text");
        c.font = font(baseFont);
        // A check box shows its mark in the middle of its box.
        c.alignment = kind == ControlKind::CheckBox ? (alignment(Qt::AlignVCenter) & ~Qt::AlignHorizontal_Mask) |
                                                          Qt::AlignHCenter
                                                    : alignment(Qt::AlignTop);
        c.wordWrap = flag("wrap", true);
        c.canGrow = flag("canGrow", false);
        c.inset = number("inset", 0);
        // The inset must leave at least one twip of text width. With w=660, inset=330 fails (660
        // >= 660) and inset=329 leaves 2 twips.
        if (c.inset < 0 || 2 * c.inset >= c.rect.width())
            fail(QStringLiteral("inset must leave room for the text"));
        return c;
    }

    SectionDef section(const FontDef &baseFont)
    {
        SectionDef s;
        s.name = attr("name");
        if (s.name.isEmpty())
            fail(QStringLiteral("section without name"));
        const QString kind = attr("kind");
        bool known = false;
        // The loop does not break, but the names are distinct, so at most one entry matches.
        for (const Kind &k : kSectionKinds) {
            if (kind == QLatin1String(k.name)) {
                s.kind = k.kind;
                known = true;
            }
        }
        if (!known)
            fail(QStringLiteral("unknown section kind \"%1\"").arg(kind));
        s.height = number("height", 0, true);
        s.visible = flag("visible", true);
        s.repeat = flag("repeat", false);
        const FontDef sectionFont = font(baseFont);
        // This returns false at </section>, which ends the loop with the reader just past the
        // section.
        while (xml_.readNextStartElement()) {
            bool matched = false;
            for (const ControlTag &t : kControlTags) {
                if (xml_.name() == QLatin1String(t.tag)) {
                    s.controls.push_back(control(t.kind, sectionFont));
                    matched = true;
                }
            }
            if (!matched)
                fail(QStringLiteral("unknown control <%1>").arg(xml_.name().toString()));
            // Moving past the control's end element means anything nested in a control is ignored,
            // and the next read sees its sibling.
            xml_.skipCurrentElement();
        }
        return s;
    }

    std::shared_ptr<LayoutDef> report()
    {
        if (!xml_.readNextStartElement() || xml_.name() != QLatin1String("report"))
            fail(QStringLiteral("no <report> element"));
        auto layout = std::make_shared<LayoutDef>();
        layout->name = attr("name");
        layout->title = attr("title");
        FontDef base;
        // The default family is set before the report's own font attributes are applied, so a
        // report without font="..." keeps it.
        base.family = QStringLiteral("DejaVu Sans Condensed");
        base = font(base);
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("section"))
                fail(QStringLiteral("unknown element <%1>").arg(xml_.name().toString()));
            layout->sections.push_back(section(base));
        }
        // A parse error also stops readNextStartElement, so without this check a truncated or
        // malformed file would load as a layout with fewer sections.
        if (xml_.hasError())
            fail(xml_.errorString());
        return layout;
    }

private:
    QXmlStreamReader &xml_;
    QString path_;
};

}  // namespace

std::shared_ptr<const LayoutDef> loadLayout(const QString &path)
{
    // A layout compiled in as a resource never changes: it is read once and
    // shared by every report made of it (a LayoutDef is never changed).
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const LayoutDef>> resources;
    const bool resource = path.startsWith(QLatin1Char(':'));
    if (resource) {
        // The lock covers only the lookup and the insert, so two threads may parse the same
        // resource at once. The later insert replaces the earlier entry, and each caller still
        // returns the layout it parsed.
        const QMutexLocker lock(&mutex);
        if (const auto hit = resources.constFind(path); hit != resources.constEnd())
            return *hit;
    }
    // Paths that do not start with ':' are read and parsed again on every call.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ComError(kBadLayout, QStringLiteral("Layout %1 cannot be read: %2").arg(path, file.errorString()));
    QXmlStreamReader xml(&file);
    std::shared_ptr<const LayoutDef> layout = Reader(xml, path).report();
    if (resource) {
        const QMutexLocker lock(&mutex);
        resources.insert(path, layout);
    }
    return layout;
}

const char *sectionKindName(SectionKind kind)
{
    for (const Kind &k : kSectionKinds) {
        if (k.kind == kind)
            return k.name;
    }
    // Returned for a kind that has no entry in kSectionKinds.
    return "";
}

}  // namespace Platform::report
