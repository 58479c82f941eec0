#pragma once

// The reviewed list of a printed layout: one line for the report, one for
// each section and one for each control, in the layout's order, holding
// every property that makes the printed form. The lists are the files
// layoutlists/<layout>.txt beside this header; a layout as the program reads
// it (Platform::report::loadLayout of the compiled-in resource) is written
// out line by line in the same form and compared with its list, so that a
// control moved, resized, retyped, added or removed is named.
//
// The form of a line (tokens apart by blanks; texts in double quotes with
// \n, \" and \\ escaped; "-" for a control without a name):
//
//   report <name> [title="..."]
//   section <name> <kind> <height> [hidden] [repeat]
//   label|field|check <name> <x> <y> <w> <h> <size>pt [bold] [italic] [underline] [font="<family>"]
//         left|center|right top|middle|bottom [border] [nowrap] [inset=<twips>] [canGrow] [hidden]
//         [width=<twips>] [text="..."]
//   line <name> <x1> <y1> <x2> <y2> [hidden] [width=<twips>]
//   rect <name> <x> <y> <w> <h> [border] [hidden] [width=<twips>]
//   picture <name> <x> <y> <w> <h> src="..." [hidden]
//   subreport <name> <x> <y> <w> <h> [canShrink] [hidden]
//
// A control's line follows the line of its section. The font family is
// given only where it is not the layouts' usual "DejaVu Sans Condensed";
// a rule or border width only where it is not 15 twips. Lines that begin
// with "#" are review notes, blank lines are left out.

#include "Platform/report/ReportLayout.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <map>
#include <string>
#include <vector>

namespace LayoutList {

inline const QString kUsualFamily = QStringLiteral("DejaVu Sans Condensed");

// One line of a list: its text and what names it in a message (the section
// and the control, or the section, or the report).
struct Line {
    QString text;
    QString what;
};

inline QString quoted(const QString &text)
{
    QString q = text;
    q.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

inline const char *kindTag(Platform::report::ControlKind kind)
{
    using Platform::report::ControlKind;
    switch (kind) {
    case ControlKind::Label: return "label";
    case ControlKind::TextField: return "field";
    case ControlKind::CheckBox: return "check";
    case ControlKind::Line: return "line";
    case ControlKind::Rectangle: return "rect";
    case ControlKind::Picture: return "picture";
    case ControlKind::SubReport: return "subreport";
    }
    return "?";
}

inline QString controlText(const Platform::report::ControlDef &c)
{
    using Platform::report::ControlKind;
    QStringList t{QLatin1String(kindTag(c.kind)), c.name.isEmpty() ? QStringLiteral("-") : c.name};
    auto num = [&t](int v) { t << QString::number(v); };
    if (c.kind == ControlKind::Line) {
        num(c.line.x1()), num(c.line.y1()), num(c.line.x2()), num(c.line.y2());
    } else {
        num(c.rect.x()), num(c.rect.y()), num(c.rect.width()), num(c.rect.height());
    }
    const bool text =
        c.kind == ControlKind::Label || c.kind == ControlKind::TextField || c.kind == ControlKind::CheckBox;
    if (text) {
        t << QString::number(c.font.size) + QLatin1String("pt");
        if (c.font.bold)
            t << QStringLiteral("bold");
        if (c.font.italic)
            t << QStringLiteral("italic");
        if (c.font.underline)
            t << QStringLiteral("underline");
        if (c.font.family != kUsualFamily)
            t << QStringLiteral("font=") + quoted(c.font.family);
        const Qt::Alignment h = c.alignment & Qt::AlignHorizontal_Mask, v = c.alignment & Qt::AlignVertical_Mask;
        t << (h == Qt::AlignHCenter ? QStringLiteral("center") : h == Qt::AlignRight ? QStringLiteral("right")
                                                                                      : QStringLiteral("left"));
        t << (v == Qt::AlignVCenter ? QStringLiteral("middle") : v == Qt::AlignBottom ? QStringLiteral("bottom")
                                                                                       : QStringLiteral("top"));
    }
    if (c.kind == ControlKind::Picture)
        t << QStringLiteral("src=") + quoted(c.text);
    if (c.kind == ControlKind::SubReport && c.canShrink)
        t << QStringLiteral("canShrink");
    if ((text || c.kind == ControlKind::Rectangle) && c.border)
        t << QStringLiteral("border");
    if (text) {
        if (!c.wordWrap)
            t << QStringLiteral("nowrap");
        if (c.inset != 0)
            t << QStringLiteral("inset=%1").arg(c.inset);
        if (c.canGrow)
            t << QStringLiteral("canGrow");
    }
    if (!c.visible)
        t << QStringLiteral("hidden");
    if (c.lineWidth != 15)
        t << QStringLiteral("width=%1").arg(c.lineWidth);
    if (text && !c.text.isNull())
        t << QStringLiteral("text=") + quoted(c.text);
    return t.join(QLatin1Char(' '));
}

// What names a control in a message: its name, else its kind and text, with
// its place among the unnamed controls of that kind and text in the section.
inline QString controlWhat(const Platform::report::ControlDef &c, std::map<QString, int> &unnamedSeen)
{
    if (!c.name.isEmpty())
        return c.name;
    QString what = QLatin1String(kindTag(c.kind));
    if (!c.text.isEmpty() && c.kind != Platform::report::ControlKind::Picture)
        what += QLatin1Char(' ') + quoted(c.text);
    const int n = ++unnamedSeen[what];
    return QStringLiteral("%1 (unnamed, no. %2)").arg(what).arg(n);
}

// The layout written out as its list.
inline std::vector<Line> linesOf(const Platform::report::LayoutDef &layout)
{
    std::vector<Line> lines;
    QString report = QStringLiteral("report ") + layout.name;
    if (!layout.title.isNull())
        report += QStringLiteral(" title=") + quoted(layout.title);
    lines.push_back({report, QStringLiteral("the report")});
    for (const Platform::report::SectionDef &s : layout.sections) {
        QString section = QStringLiteral("section %1 %2 %3")
                              .arg(s.name, QLatin1String(Platform::report::sectionKindName(s.kind)))
                              .arg(s.height);
        if (!s.visible)
            section += QStringLiteral(" hidden");
        if (s.repeat)
            section += QStringLiteral(" repeat");
        lines.push_back({section, QStringLiteral("section ") + s.name});
        std::map<QString, int> unnamedSeen;
        for (const Platform::report::ControlDef &c : s.controls)
            lines.push_back({controlText(c), s.name + QLatin1String(", ") + controlWhat(c, unnamedSeen)});
    }
    return lines;
}

// A line of a list file with its blanks made single (outside quotes).
inline QString normalized(const QString &line)
{
    QString out;
    bool inQuotes = false, escaped = false, blank = false;
    for (const QChar ch : line.trimmed()) {
        if (inQuotes) {
            out += ch;
            if (escaped)
                escaped = false;
            else if (ch == QLatin1Char('\\'))
                escaped = true;
            else if (ch == QLatin1Char('"'))
                inQuotes = false;
            continue;
        }
        if (ch.isSpace()) {
            blank = true;
            continue;
        }
        if (blank)
            out += QLatin1Char(' ');
        blank = false;
        out += ch;
        if (ch == QLatin1Char('"'))
            inQuotes = true;
    }
    return out;
}

// The lines of a list file, review notes and blank lines left out.
inline QStringList readList(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return {};
    }
    QStringList lines;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = normalized(in.readLine());
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            lines << line;
    }
    return lines;
}

// Every difference between a list and its layout as one message each,
// naming the layout and the control: a line of the list that the layout has
// otherwise (changed), that it lacks (missing) or that it has beyond the
// list (not in the list). Lines are matched in order (longest common run);
// a line left over on both sides that names the same control, or an unnamed
// control of the same kind in the same section, is one change.
inline std::vector<std::string> differences(const QString &layoutName, const QStringList &listed,
                                            const std::vector<Line> &actual)
{
    const size_t n = size_t(listed.size()), m = actual.size();
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;)
            common[i][j] = listed[int(i)] == actual[j].text ? common[i + 1][j + 1] + 1
                                                            : std::max(common[i + 1][j], common[i][j + 1]);
    }
    std::vector<size_t> onlyListed, onlyActual;
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && listed[int(i)] == actual[j].text) {
            ++i, ++j;
        } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
            onlyActual.push_back(j++);
        } else {
            onlyListed.push_back(i++);
        }
    }
    // What names each line of the list, as linesOf names the layout's.
    std::vector<QString> listedWhat;
    {
        QString section;
        std::map<QString, int> unnamedSeen;
        for (const QString &line : listed) {
            const QStringList t = line.split(QLatin1Char(' '));
            if (t[0] == QLatin1String("report")) {
                listedWhat.push_back(QStringLiteral("the report"));
            } else if (t[0] == QLatin1String("section")) {
                section = t.value(1);
                unnamedSeen.clear();
                listedWhat.push_back(QStringLiteral("section ") + section);
            } else if (t.value(1) != QLatin1String("-")) {
                listedWhat.push_back(section + QLatin1String(", ") + t.value(1));
            } else {
                QString what = t[0];
                const int text = line.indexOf(QLatin1String(" text=\""));
                if (text >= 0)
                    what += QLatin1Char(' ') + line.mid(text + 6);
                const int place = ++unnamedSeen[what];
                listedWhat.push_back(QStringLiteral("%1, %2 (unnamed, no. %3)").arg(section, what).arg(place));
            }
        }
    }
    // A line left over on both sides is one change when both name the same
    // control; else an unnamed control left over on both sides with the same
    // kind in the same section.
    auto kindAndSection = [](const QString &line, const QString &what) {
        return what.section(QLatin1Char(','), 0, 0) + QLatin1Char(' ') + line.section(QLatin1Char(' '), 0, 1);
    };
    std::vector<std::string> messages;
    std::vector<bool> paired(onlyActual.size(), false);
    for (size_t li : onlyListed) {
        const QString &line = listed[int(li)];
        const QString &what = listedWhat[li];
        size_t match = onlyActual.size();
        for (size_t k = 0; k < onlyActual.size() && match == onlyActual.size(); ++k) {
            if (!paired[k] && actual[onlyActual[k]].what == what)
                match = k;
        }
        for (size_t k = 0; k < onlyActual.size() && match == onlyActual.size(); ++k) {
            const Line &a = actual[onlyActual[k]];
            if (!paired[k] && line.section(QLatin1Char(' '), 1, 1) == QLatin1String("-") &&
                kindAndSection(a.text, a.what) == kindAndSection(line, what))
                match = k;
        }
        if (match == onlyActual.size()) {
            messages.push_back(
                QStringLiteral("%1, %2 missing from the layout:\n  list:   %3").arg(layoutName, what, line).toStdString());
            continue;
        }
        paired[match] = true;
        const Line &a = actual[onlyActual[match]];
        messages.push_back(QStringLiteral("%1, %2 changed:\n  list:   %3\n  layout: %4")
                               .arg(layoutName, a.what, line, a.text)
                               .toStdString());
    }
    for (size_t k = 0; k < onlyActual.size(); ++k) {
        if (!paired[k])
            messages.push_back(QStringLiteral("%1, %2 not in the list:\n  layout: %3")
                                   .arg(layoutName, actual[onlyActual[k]].what, actual[onlyActual[k]].text)
                                   .toStdString());
    }
    return messages;
}

}  // namespace LayoutList
