#pragma once

// The stored layout of a report: sections in their print order, each with its
// height and its controls at twips positions, read from an XML file (usually
// a Qt resource compiled into the library that prints it).
//
//   <report name="RptX" title="..." font="DejaVu Sans Condensed" size="8.5">
//     <section name="Detail" kind="detail" height="510">
//       <label name="lblA" x="30" y="0" w="660" h="510" align="right" text="0"/>
//       <field .../> <check .../> <rect .../> <picture src=":/..." .../>
//       <subreport name="SRIA" x="0" y="0" w="16605" h="420" canShrink="1"/>
//       <line x1="0" y1="0" x2="0" y2="510" width="15"/>
//     </section>
//   </report>
//
// Attributes of a text control: font, size (points), bold, italic,
// underline, align (left, center, right), valign (top, middle, bottom),
// wrap (default 1), border, canGrow, visible, text, inset (twips kept
// clear inside the box on its left and its right: the text is laid out,
// aligned and clipped in the box less the inset, so that it keeps a gap to
// a rule on the box's edge; default 0). Lines and rectangle
// borders take width (twips, default 15). Section kinds: reportHeader,
// pageHeader, groupHeader, detail, groupFooter, pageFooter, reportFooter; a
// group header with repeat="1" is printed again at the top of every page
// that continues the sections after it (in a top-level report).

#include <QLine>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

namespace Platform::report {

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };
enum class ControlKind { Label, TextField, CheckBox, Line, Rectangle, Picture, SubReport };

struct FontDef {
    QString family;
    double size = 8.5;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct ControlDef {
    QString name;  // may be empty for fixed lines and texts
    ControlKind kind = ControlKind::Label;
    QRect rect;    // twips within the section; for a line the box of its two end points
    QLine line;    // lines only: the end points in twips
    QString text;  // the layout text; pictures: the image's resource or file path
    FontDef font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool border = false;
    int inset = 0;           // text controls: twips kept clear inside the box left and right of the text
    bool canGrow = false;    // text controls: grow to their text; sub-report frames always grow
    bool canShrink = false;  // sub-report frames: as high as their content, also below their layout height
    bool visible = true;
    int lineWidth = 15;      // twips: lines, rectangles and borders
};

struct SectionDef {
    QString name;
    SectionKind kind = SectionKind::Detail;
    int height = 0;  // twips
    bool visible = true;
    bool repeat = false;  // group headers: printed again on every continued page
    std::vector<ControlDef> controls;
};

struct LayoutDef {
    QString name;
    QString title;
    std::vector<SectionDef> sections;  // in print order
};

// Reads a layout file. Throws ComError (OBJECT_ERROR_BASE + 2) naming the file
// and the line when the file cannot be read or holds what a layout cannot.
// A resource (a path beginning with ":") is read once and then shared.
std::shared_ptr<const LayoutDef> loadLayout(const QString &path);

const char *sectionKindName(SectionKind kind);

}  // namespace Platform::report
