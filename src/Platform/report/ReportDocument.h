#pragma once

// The composed pages of one report run: every control as it was printed
// (its text, place and look frozen at the moment its section was laid out).
// A document outlives the report that made it; the preview keeps it.

#include "Platform/report/ReportLayout.h"

#include <QMap>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace Platform::report {

// One printed control. Positions are twips from the top left corner of the
// printable area (inside the margins).
struct PrintedItem {
    ControlKind kind = ControlKind::Label;
    QString name;  // qualified: "Frame.Control" for controls of a sub-report, else the control's name
    QRect rect;
    QLine line;
    QString text;  // pictures: the image path
    FontDef font;
    Qt::Alignment alignment;
    bool wordWrap = true;
    bool border = false;
    int inset = 0;  // texts: twips kept clear inside the box on its left and its right
    int lineWidth = 15;

    // Where a text is laid out, aligned and clipped: the box less its inset.
    QRect textRect() const { return rect.adjusted(inset, 0, -inset, 0); }
};

struct PrintedPage {
    std::vector<PrintedItem> items;
};

class Document {
public:
    Document(QString title, QPageLayout layout, std::vector<PrintedPage> pages, bool maximized);

    const QString &title() const { return title_; }
    // The paper, orientation and margins the pages were composed for.
    const QPageLayout &pageLayout() const { return layout_; }
    const std::vector<PrintedPage> &pages() const { return pages_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Whether the preview opens maximized (the report's window state 2).
    bool maximized() const { return maximized_; }

    // The printed texts of a page (from 0) by qualified control name, in
    // print order: a control of a repeated band gives one text per band.
    // Controls without a name are left out.
    QMap<QString, QStringList> texts(int page) const;
    // The same over all pages, page after page.
    QMap<QString, QStringList> allTexts() const;
    // The printed items of a page that carry the name.
    std::vector<const PrintedItem *> items(int page, const QString &name) const;

    // Paints the pages fromPage to toPage (from 1; 0 and 0: the printer's
    // range, else every page) on a printer already set up for them (see
    // setUpPrinter), one page each; false when the printer cannot be painted
    // on. A printer that writes a PDF file writes it whole: into a temporary
    // file beside it (owner-only), renamed into place when every page is
    // written; after a failure the file is as it was before.
    bool print(QPrinter &printer, int fromPage = 0, int toPage = 0) const;
    // Gives the printer this document's page size and orientation, its page
    // being the whole sheet (the document's margins are painted by print()).
    void setUpPrinter(QPrinter &printer) const;
    // Whether the printer's paper holds this document's sheet whole: it is
    // at least as wide and as long, in whichever orientation it is turned.
    bool paperHolds(const QPrinter &printer) const;
    // Writes every page into a PDF file as the print dialog does: on this
    // document's sheet, written whole (see print()). False when the file
    // cannot be written.
    bool exportPdf(const QString &path) const;
    // Paints one page (from 0) with the painter's unit being one twip, origin
    // at the top left corner of the printable area.
    void paintPage(QPainter &painter, int page) const;

private:
    bool paint(QPrinter &printer, int fromPage, int toPage) const;

    QString title_;
    QPageLayout layout_;
    std::vector<PrintedPage> pages_;
    bool maximized_;
};

// Whether a printed text fits its box: laid out at the width of its text
// rectangle (the box less its inset; on one line when it does not wrap) it
// needs no more than the box's height, nor, on one line, more than that
// width. Other items always fit.
bool textFits(const PrintedItem &item);

// The least distance, in twips (0.25 in), of anything printed from an edge of
// the paper: most printers cannot print nearer to it. The pages of a report
// keep it whatever its page settings say (see the report's run).
inline constexpr int kEdgeClearance = 360;

// 8.5 by 13 inches: the paper size 14 of the layouts (Qt's Folio is another).
// Qt's own size of these measures, so that the print dialog keeps it.
QPageSize folioPageSize();
// The page size of a paper-size number of the layouts: 14 folio 8.5 x 13 in,
// 1 letter, 5 legal, 9 A4. Throws ComError (OBJECT_ERROR_BASE + 3) for any other.
QPageSize paperSizeOf(int paperSize);

}  // namespace Platform::report
