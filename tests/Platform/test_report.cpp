// The report engine: layouts read from files, one band per record, sections
// that grow with their sub-reports, pages, the text seam and PDF output.

#include "Platform/ComError.h"
#include "Platform/report/Report.h"
#include "Platform/report/ReportCompose.h"
#include "Platform/report/ReportPreview.h"
#include "TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace Platform::report;

namespace {

class ReportEngine : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString write(const QString &name, const QString &xml)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml.toUtf8());
        return path;
    }

    // A list: page header with a title, a detail band of `rowHeight` twips
    // per record, a page footer of 300 twips.
    std::shared_ptr<Report> list(int rowHeight)
    {
        return Report::create(write(QStringLiteral("list.xml"), QStringLiteral(R"(
<report name="RptList" title="List">
  <section name="PageHeader" kind="pageHeader" height="400">
    <label name="lblTitle" x="0" y="0" w="3000" h="300" text="Title"/>
  </section>
  <section name="Detail" kind="detail" height="%1">
    <field name="txtRow" x="0" y="0" w="3000" h="%1" text="placeholder"/>
  </section>
  <section name="PageFooter" kind="pageFooter" height="300">
    <line name="lnFoot" x1="0" y1="0" x2="3000" y2="0"/>
  </section>
</report>)").arg(rowHeight)));
    }

    // Feeds `rows` records into the detail, one band each, as the printed
    // lists do: a Format past the last record prints nothing.
    static void feed(Report &r, int rows, std::shared_ptr<int> next = std::make_shared<int>(0))
    {
        r.setFormatHandler(QStringLiteral("Detail"), [&r, rows, next] {
            if (*next >= rows) {
                r.cancelSection();
                return;
            }
            r.setText(QStringLiteral("txtRow"), QStringLiteral("row %1").arg(++*next));
            r.layoutAgain();
        });
    }
};

TEST_F(ReportEngine, OneBandPerRecordAndNoPlaceholderBand)
{
    for (int rows : {0, 1, 3}) {
        auto r = list(500);
        feed(*r, rows);
        r->run();
        EXPECT_EQ(r->runState(), RunState::Done);
        const auto doc = r->document();
        ASSERT_EQ(doc->pageCount(), 1);
        QStringList expected;
        for (int i = 1; i <= rows; ++i)
            expected << QStringLiteral("row %1").arg(i);
        EXPECT_EQ(doc->texts(0).value(QStringLiteral("txtRow")), expected) << rows;
        EXPECT_EQ(doc->texts(0).value(QStringLiteral("lblTitle")), QStringList{QStringLiteral("Title")});
    }
}

TEST_F(ReportEngine, DetailWithoutHandlerPrintsOnceWithItsLayoutText)
{
    auto r = list(500);
    r->run();
    EXPECT_EQ(r->document()->allTexts().value(QStringLiteral("txtRow")), QStringList{QStringLiteral("placeholder")});
}

TEST_F(ReportEngine, PagesBreakBetweenBandsAndRepeatThePageSections)
{
    auto r = list(1000);
    r->pageSettings() = PageSettings{kPaperFolio, 850, 1200, 0, 0, Orientation::Portrait};
    feed(*r, 40);
    std::vector<std::pair<int, bool>> footers;
    r->setFormatHandler(QStringLiteral("PageFooter"),
                        [&] { footers.emplace_back(r->pageNumber(), r->pageContinues()); });
    int pageEnds = 0;
    r->onPageEnd = [&] { EXPECT_EQ(r->pageCount(), pageEnds++); };
    r->run();
    const auto doc = r->document();
    // 13 in = 18720 twips less 850 at the foot and 360 at the top (the top margin 0 keeps
    // 0.25 in from the edge): 400 header + 300 footer leave 16 rows of 1000.
    ASSERT_EQ(doc->pageCount(), 3);
    EXPECT_EQ(doc->texts(0).value(QStringLiteral("txtRow")).size(), 16);
    EXPECT_EQ(doc->texts(1).value(QStringLiteral("txtRow")).first(), QStringLiteral("row 17"));
    EXPECT_EQ(doc->texts(2).value(QStringLiteral("txtRow")).last(), QStringLiteral("row 40"));
    EXPECT_EQ(doc->allTexts().value(QStringLiteral("txtRow")).size(), 40);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(doc->texts(p).value(QStringLiteral("lblTitle")).size(), 1);
        const auto foot = doc->items(p, QStringLiteral("lnFoot"));
        ASSERT_EQ(foot.size(), 1u);
        EXPECT_EQ(foot.front()->line.y1(), 18720 - 360 - 850 - 300);  // at the foot of the page
    }
    EXPECT_EQ(footers, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, false}}));
    EXPECT_EQ(pageEnds, 3);
}

TEST_F(ReportEngine, SubReportGrowsAndPushesWhatLiesBelowAcrossPages)
{
    const QString sub = write(QStringLiteral("sub.xml"), QStringLiteral(R"(
<report name="RptSub">
  <section name="Detail" kind="detail" height="510">
    <field name="No" x="30" y="0" w="660" h="510" align="right"/>
    <line x1="0" y1="0" x2="0" y2="510"/>
  </section>
</report>)"));
    const QString main = write(QStringLiteral("main.xml"), QStringLiteral(R"(
<report name="RptMain">
  <section name="GroupHeader1" kind="groupHeader" height="1000" repeat="1">
    <label name="lblHead" x="0" y="0" w="3000" h="300" text="Head"/>
  </section>
  <section name="GroupHeader2" kind="groupHeader" height="900">
    <line x1="16583" y1="0" x2="16583" y2="900"/>
    <subreport name="SRIA" x="0" y="0" w="16605" h="420"/>
    <label name="lblTotal" x="142" y="520" w="3000" h="283" text="JUMLAH"/>
  </section>
  <section name="Detail" kind="detail" height="0"/>
  <section name="GroupFooter2" kind="groupFooter" height="0"/>
  <section name="GroupFooter1" kind="groupFooter" height="0"/>
</report>)"));
    for (int rows : {0, 3, 40}) {
        auto r = Report::create(main);
        r->pageSettings() = PageSettings{kPaperFolio, 850, 400, 0, 0, Orientation::Landscape};
        auto list = Report::create(sub);
        auto next = std::make_shared<int>(0);
        Report &l = *list;
        l.setFormatHandler(QStringLiteral("Detail"), [&l, rows, next] {
            if (*next >= rows)
                return l.cancelSection();
            l.setText(QStringLiteral("No"), QStringLiteral("%1.").arg(++*next));
            l.layoutAgain();
        });
        r->control(QStringLiteral("SRIA")).setReport(list);
        r->run();
        const auto doc = r->document();
        EXPECT_EQ(doc->allTexts().value(QStringLiteral("SRIA.No")).size(), rows);
        const int last = doc->pageCount() - 1;
        const auto total = doc->items(last, QStringLiteral("lblTotal"));
        ASSERT_EQ(total.size(), 1u) << rows;
        if (rows == 3) {
            ASSERT_EQ(doc->pageCount(), 1);
            // 1000 of the head, then the frame grown from 420 to 3 x 510.
            EXPECT_EQ(total.front()->rect.top(), 1000 + 520 + (3 * 510 - 420));
            EXPECT_EQ(doc->texts(0).value(QStringLiteral("SRIA.No")),
                      (QStringList{QStringLiteral("1."), QStringLiteral("2."), QStringLiteral("3.")}));
        }
        if (rows == 0) {
            EXPECT_EQ(total.front()->rect.top(), 1000 + 520);  // the frame keeps its layout height
        }
        if (rows == 40) {
            // 8.5 in landscape less 850 and 360: 11030 twips, 1000 of them the repeated head.
            ASSERT_EQ(doc->pageCount(), 3);
            for (int p = 0; p < doc->pageCount(); ++p)
                EXPECT_EQ(doc->texts(p).value(QStringLiteral("lblHead")).size(), 1) << p;
            EXPECT_EQ(doc->texts(1).value(QStringLiteral("SRIA.No")).first(), QStringLiteral("20."));
            // The right-hand rule beside the list is cut into one piece per row, so it continues on every page.
            int rightRules = 0;
            for (const PrintedItem &item : doc->pages()[1].items)
                rightRules += item.kind == ControlKind::Line && item.line.x1() == 16583;
            EXPECT_EQ(rightRules, doc->texts(1).value(QStringLiteral("SRIA.No")).size());
        }
    }
}

TEST_F(ReportEngine, CanGrowTextPushesTheControlsBelowAndStretchesTheRules)
{
    auto r = Report::create(write(QStringLiteral("grow.xml"), QStringLiteral(R"(
<report name="RptGrow">
  <section name="Detail" kind="detail" height="600">
    <field name="txtLong" x="0" y="0" w="1000" h="300" canGrow="1"/>
    <line name="lnRule" x1="1100" y1="0" x2="1100" y2="600"/>
    <label name="lblBelow" x="0" y="400" w="1000" h="200" text="below"/>
  </section>
</report>)")));
    r->setText(QStringLiteral("txtLong"), QStringLiteral("a long text that needs several lines at this width"));
    r->run();
    const auto doc = r->document();
    const int grown = doc->items(0, QStringLiteral("txtLong")).front()->rect.height();
    EXPECT_GT(grown, 300);
    EXPECT_EQ(doc->items(0, QStringLiteral("lblBelow")).front()->rect.top(), 400 + grown - 300);
    EXPECT_EQ(doc->items(0, QStringLiteral("lnRule")).front()->line.y2(), 600 + grown - 300);
}

TEST_F(ReportEngine, PdfHasTheFolioPageInItsOrientationAndTheTexts)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    for (auto orientation : {Orientation::Portrait, Orientation::Landscape}) {
        auto r = list(500);
        r->pageSettings().orientation = orientation;
        feed(*r, 2);
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        ASSERT_TRUE(r->exportPdf(pdf));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(info.waitForFinished());
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        EXPECT_TRUE(out.contains(orientation == Orientation::Portrait ? QLatin1String("612 x 936 pts")
                                                                      : QLatin1String("936 x 612 pts")))
            << out.toStdString();
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished());
        const QString body = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(body.contains(QLatin1String("row 2"))) << body.toStdString();
        EXPECT_FALSE(body.contains(QLatin1String("placeholder")));
    }
}

// A PDF is written whole and owner-only whatever the umask; a write that
// fails half-way (here: the file size limit of the process) leaves the older
// PDF as it was and no part behind.
TEST_F(ReportEngine, PdfIsWrittenWholeOwnerOnlyAndAFailedWriteKeepsTheOlder)
{
    auto r = list(500);
    feed(*r, 60);
    r->run();
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    auto bytes = [&pdf] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    auto mode = [&pdf] {
        struct stat st {};
        return ::stat(QFile::encodeName(pdf).constData(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };
    for (const mode_t mask : {mode_t(0), mode_t(077)}) {
        QFile::remove(pdf);
        const mode_t before = ::umask(mask);
        EXPECT_TRUE(r->document()->exportPdf(pdf));
        ::umask(before);
        EXPECT_EQ(mode(), 0600u) << mask;
        EXPECT_TRUE(bytes().trimmed().endsWith("%%EOF")) << mask;
    }
    const QByteArray older = bytes();
    ASSERT_GT(older.size(), 4096);

    bool written = false;
    {
        const TestSupport::FileSizeLimit small(2048);
        written = r->document()->exportPdf(pdf);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(bytes(), older);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("list.xml"), QStringLiteral("out.pdf")}));
}

// Whatever the margins say, the pages keep 0.25 in (360 twips) from every
// paper edge, moved by the least that does: the ink of a rule counts.
TEST_F(ReportEngine, PagesKeepClearOfThePaperEdgesByTheLeastShift)
{
    const struct {
        int left, top, bottom, right;  // page settings
        int width;                     // of the rule across the top of the page, from 0
        double shownLeft, shownTop, shownBottom;
    } cases[] = {
        {0, 0, 0, 0, 3000, 367.5, 367.5, 352.5},       // off the left and the top edge
        {1200, 0, 850, 0, 11000, 872.5, 367.5, 842.5},  // off the right edge: moved left
        {800, 800, 850, 0, 3000, 800, 800, 850},       // clear already
    };
    for (const auto &c : cases) {
        auto r = Report::create(write(QStringLiteral("edge.xml"), QStringLiteral(R"(
<report name="RptEdge">
  <section name="Detail" kind="detail" height="600">
    <line name="lnTop" x1="0" y1="0" x2="%1" y2="0"/>
  </section>
</report>)").arg(c.width)));
        r->pageSettings() = PageSettings{kPaperFolio, c.bottom, c.left, c.right, c.top, Orientation::Portrait};
        r->run();
        const QMarginsF m = r->document()->pageLayout().margins(QPageLayout::Point) * 20;
        EXPECT_DOUBLE_EQ(m.left(), c.shownLeft) << c.left;
        EXPECT_DOUBLE_EQ(m.top(), c.shownTop) << c.left;
        EXPECT_DOUBLE_EQ(m.bottom(), c.shownBottom) << c.left;
        EXPECT_GE(m.right(), 360) << c.left;
    }
}

TEST_F(ReportEngine, PreviewWindowShowsTheDocumentUnlessCaptured)
{
    auto r = list(500);
    feed(*r, 2);
    {
        ScopedPreviewCapture capture;
        r->show();
        ASSERT_EQ(capture.documents().size(), 1u);
        EXPECT_EQ(capture.documents().front(), r->document());
    }
    PreviewWindow *window = showDocument(r->document());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("List"));
    window->previewWidget()->updatePreview();
    EXPECT_EQ(window->previewWidget()->pageCount(), 1);
    // The tool bar in the program's language, with its tool tips.
    QStringList actions;
    for (QAction *a : window->findChild<QToolBar *>()->actions()) {
        if (!a->isSeparator() && !a->text().isEmpty())
            actions << a->text() + QLatin1Char('|') + a->toolTip();
    }
    EXPECT_EQ(actions, (QStringList{"Cetak...|Cetak ke printer atau ke file PDF", "Pertama|Halaman pertama",
                                    "Sebelumnya|Halaman sebelumnya", "Berikutnya|Halaman berikutnya",
                                    "Terakhir|Halaman terakhir", "Perbesar|Perbesar tampilan",
                                    "Perkecil|Perkecil tampilan", "Satu halaman|Tampilkan satu halaman utuh",
                                    "Lebar halaman|Tampilkan halaman selebar jendela", "Tutup|Tutup jendela pratinjau"}));
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblPage"))->text(), QStringLiteral(" Halaman 1 dari 1 "));
    if (const QByteArray out = qgetenv("ZEMBRA_GRAB_DIR"); !out.isEmpty())
        window->grab().save(QDir(QString::fromLocal8Bit(out)).filePath(QStringLiteral("preview.png")));
    window->close();
}

TEST_F(ReportEngine, FaultyLayoutsAndNamesAreReported)
{
    EXPECT_THROW(Report::create(dir.filePath(QStringLiteral("missing.xml"))), Platform::ComError);
    EXPECT_THROW(Report::create(write(QStringLiteral("bad.xml"), QStringLiteral(
                     R"(<report><section name="D" kind="detail" height="x"/></report>)"))),
                 Platform::ComError);
    EXPECT_THROW(Report::create(write(QStringLiteral("bad2.xml"), QStringLiteral(
                     R"(<report><section name="D" kind="detail" height="10"><label x="0" y="0" w="1"/></section></report>)"))),
                 Platform::ComError);
    for (const char *inset : {"-1", "500", "x"}) {  // an inset that leaves no room for the text
        const QString path = write(QStringLiteral("bad3.xml"),
                                   QStringLiteral("<report><section name=\"D\" kind=\"detail\" height=\"10\">"
                                                  "<label x=\"0\" y=\"0\" w=\"1000\" h=\"10\" inset=\"%1\"/>"
                                                  "</section></report>")
                                       .arg(QLatin1String(inset)));
        EXPECT_THROW(Report::create(path), Platform::ComError) << inset;
    }
    auto r = list(500);
    EXPECT_THROW(r->control(QStringLiteral("lblNone")), Platform::ComError);
    EXPECT_THROW(r->control(QStringLiteral("lblTitle")).setReport(nullptr), Platform::ComError);
    r->pageSettings().paperSize = 99;
    EXPECT_THROW(r->run(), Platform::ComError);
    EXPECT_EQ(r->runState(), RunState::Done);
}

// A page painted as it always was: every text clipped to its box inside a
// save and restore of the painter, the pen and font set for each item.
QImage paintedWithClips(const PrintedPage &page, const QSize &size, double scale)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PrintedItem &item : page.items) {
        QPen pen(Qt::black);
        pen.setWidthF(item.lineWidth);
        pen.setCapStyle(Qt::SquareCap);
        if (item.kind == ControlKind::Line) {
            p.setPen(pen);
            p.drawLine(item.line);
            continue;
        }
        p.save();
        p.setClipRect(item.textRect());
        p.setPen(Qt::black);
        p.setFont(detail::fontOf(item.font));
        p.drawText(QRectF(item.textRect()), detail::textFlags(item), item.text);
        p.restore();
        if (item.border) {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(item.rect);
        }
    }
    return img;
}

QImage paintedByDocument(const Document &doc, const QSize &size, double scale)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(scale, scale);
    doc.paintPage(p, 0);
    return img;
}

// Whether any pixel of the image inside `box` (pixels) is not white.
bool inked(const QImage &img, const QRect &box)
{
    for (int y = std::max(0, box.top()); y <= std::min(img.height() - 1, box.bottom()); ++y)
        for (int x = std::max(0, box.left()); x <= std::min(img.width() - 1, box.right()); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

TEST(ReportPainting, TextsThatFitAreNotClippedAndTextsThatOverflowStayInTheirBoxes)
{
    auto text = [](const QRect &rect, const QString &t, Qt::Alignment align, bool wrap = true,
                   bool underline = false, bool border = false) {
        PrintedItem item;
        item.kind = ControlKind::TextField;
        item.rect = rect;
        item.text = t;
        item.font = FontDef{QStringLiteral("Arial"), 10, false, false, underline};
        item.alignment = align;
        item.wordWrap = wrap;
        item.border = border;
        return item;
    };
    const QString longText = QStringLiteral("A text far wider than the narrow box it is given");
    PrintedPage page;
    // Texts well inside their boxes, at each alignment, pen and font changing between them.
    page.items.push_back(text({200, 200, 4000, 600}, QStringLiteral("1.234.567"), Qt::AlignLeft | Qt::AlignVCenter));
    page.items.push_back(text({200, 1000, 4000, 600}, QStringLiteral("Rp 99"), Qt::AlignRight | Qt::AlignVCenter,
                              true, false, true));
    PrintedItem rule;
    rule.kind = ControlKind::Line;
    rule.line = QLine(200, 1800, 4200, 1800);
    rule.lineWidth = 30;
    page.items.push_back(rule);
    page.items.push_back(text({200, 2000, 4000, 600}, QStringLiteral("Tengah"), Qt::AlignCenter));
    page.items.push_back(text({200, 2600, 4000, 300}, QStringLiteral("garis bawah"), Qt::AlignLeft | Qt::AlignTop,
                              false, true));
    // Letters whose ink may reach past their advance, against the box's edge.
    page.items.push_back(text({200, 5000, 4000, 300}, QStringLiteral("jejak  "), Qt::AlignLeft | Qt::AlignTop));
    PrintedItem italic = text({200, 5200, 4000, 300}, QStringLiteral(" Taf"), Qt::AlignRight | Qt::AlignBottom);
    italic.font.italic = true;
    page.items.push_back(italic);
    page.items.push_back(text({200, 5400, 4000, 300}, QStringLiteral("Rp\u00a01.000,\u00e9"), Qt::AlignHCenter));
    // Texts that reach out of their boxes: too wide on one line, wrapped
    // beyond the height, lines beyond the height.
    const std::vector<PrintedItem> overflowing{
        text({200, 3000, 900, 300}, longText, Qt::AlignLeft | Qt::AlignTop, false),
        text({200, 3600, 900, 300}, longText, Qt::AlignLeft | Qt::AlignTop, true),
        text({200, 4200, 2500, 250}, QStringLiteral("one\ntwo\nthree"), Qt::AlignLeft | Qt::AlignTop),
    };
    for (const PrintedItem &item : overflowing) {
        EXPECT_FALSE(textFits(item)) << item.text.toStdString();
        page.items.push_back(item);
    }
    const double scale = 0.1;  // 144 pixels an inch
    const QSize size(460, 600);
    const Document doc(QStringLiteral("t"), QPageLayout(), {page}, false);
    const QImage painted = paintedByDocument(doc, size, scale);
    EXPECT_EQ(painted, paintedWithClips(page, size, scale));
    for (const PrintedItem &item : overflowing) {
        const QRect box(int(std::floor(item.rect.left() * scale)), int(std::floor(item.rect.top() * scale)),
                        int(std::ceil(item.rect.width() * scale)) + 1, int(std::ceil(item.rect.height() * scale)) + 1);
        EXPECT_TRUE(inked(painted, box)) << item.text.toStdString();
        EXPECT_FALSE(inked(painted, QRect(box.right() + 1, box.top(), size.width(), box.height())))
            << item.text.toStdString();
        EXPECT_FALSE(inked(painted, QRect(box.left(), box.bottom() + 1, box.width(), 30))) << item.text.toStdString();
    }
}

// A text on one line well inside its box is painted where drawText in that
// box paints it, to the pixel at a pixel a twip (every alignment, wrapped or
// not, in the families and styles the forms print with).
TEST(ReportPainting, OneLineTextsLandWhereDrawTextInTheirBoxPutsThem)
{
    const std::vector<FontDef> fonts{{QStringLiteral("DejaVu Sans Condensed"), 7},
                                     {QStringLiteral("Arial"), 8, true},
                                     {QStringLiteral("Times New Roman"), 9.5, false, true}};
    const std::vector<QString> texts{QStringLiteral("1.234.567.890"), QStringLiteral("(1.500.000)"),
                                     QStringLiteral("PT Rekanan AVA Tbk."), QStringLiteral("010.000-08.00000001"),
                                     QStringLiteral("25/03/2008")};
    const std::vector<Qt::Alignment> aligns{Qt::AlignLeft | Qt::AlignTop,     Qt::AlignRight | Qt::AlignVCenter,
                                            Qt::AlignHCenter | Qt::AlignBottom, Qt::AlignLeft | Qt::AlignVCenter,
                                            Qt::AlignRight | Qt::AlignBottom, Qt::AlignCenter};
    PrintedPage page;
    int y = 0;
    for (const FontDef &font : fonts) {
        for (const QString &t : texts) {
            for (size_t a = 0; a < aligns.size(); ++a) {
                PrintedItem item;
                item.kind = ControlKind::TextField;
                item.rect = QRect(int(a) * 2217 + 13, y, 2197, 327 + int(a) * 19);
                item.inset = int(a % 2) * 30;
                item.text = t;
                item.font = font;
                item.alignment = aligns[a];
                item.wordWrap = a % 3 != 0;
                ASSERT_TRUE(textFits(item)) << t.toStdString();
                page.items.push_back(item);
            }
            y += 450;
        }
    }
    const QSize size(6 * 2217 + 40, y);
    const Document doc(QStringLiteral("t"), QPageLayout(), {page}, false);
    EXPECT_EQ(paintedByDocument(doc, size, 1.0), paintedWithClips(page, size, 1.0));
}

// A text's inset: the text is laid out, aligned and clipped in its box less
// the inset on its left and its right, so that none of it reaches the strips
// along the box's edges, where the rules beside it stand; a text that fits
// the box but not the box less its inset does not fit, and a text that grows
// wraps at the narrower width.
TEST_F(ReportEngine, TextInsetKeepsTheTextOffTheEdgesOfItsBox)
{
    const QString grown = QStringLiteral("Catatan lampiran yang panjang sekali sehingga dipatahkan menjadi beberapa baris");
    auto r = Report::create(write(QStringLiteral("inset.xml"), QStringLiteral(R"xml(
<report name="RptInset" font="DejaVu Sans Condensed" size="10">
  <section name="Detail" kind="detail" height="2200">
    <label name="lblRight" x="0" y="100" w="2000" h="300" align="right" inset="45" text="38.500.000"/>
    <label name="lblLeft" x="0" y="500" w="2000" h="300" inset="45" text="(38.500.000)"/>
    <label name="lblCenter" x="0" y="900" w="2000" h="300" align="center" inset="45" wrap="0" text="M"/>
    <field name="txtGrow" x="0" y="1300" w="2000" h="250" inset="300" canGrow="1" text="%1"/>
  </section>
</report>)xml").arg(grown)));
    // A one-line text as wide as the box less half the inset: it fits the box, not the room the inset leaves.
    QString wide = QStringLiteral("M");
    const FontDef font{QStringLiteral("DejaVu Sans Condensed"), 10};
    for (const QChar c : {QLatin1Char('M'), QLatin1Char('i')}) {
        while (detail::textWidth(wide + c, font) <= 2000 - 45)
            wide += c;
    }
    r->setText(QStringLiteral("lblCenter"), wide);
    r->run();
    const Document &doc = *r->document();
    const PrintedItem *right = doc.items(0, QStringLiteral("lblRight")).front();
    EXPECT_EQ(right->inset, 45);
    EXPECT_EQ(right->textRect(), QRect(45, 100, 1910, 300));
    EXPECT_TRUE(textFits(*right));
    const PrintedItem *center = doc.items(0, QStringLiteral("lblCenter")).front();
    ASSERT_GT(detail::textWidth(wide, font), 2000 - 2 * 45);
    EXPECT_FALSE(textFits(*center));
    PrintedItem noInset = *center;
    noInset.inset = 0;
    EXPECT_TRUE(textFits(noInset));
    const PrintedItem *grow = doc.items(0, QStringLiteral("txtGrow")).front();
    EXPECT_EQ(grow->rect.height(), detail::textHeight(grown, font, 2000 - 600, true));
    EXPECT_GT(grow->rect.height(), detail::textHeight(grown, font, 2000, true));

    const double scale = 0.1;  // a pixel is 10 twips
    const QImage painted = paintedByDocument(doc, QSize(200, 230), scale);
    for (const PrintedItem *item : {right, doc.items(0, QStringLiteral("lblLeft")).front(), center}) {
        const int top = int(item->rect.top() * scale), height = int(item->rect.height() * scale);
        EXPECT_TRUE(inked(painted, QRect(5, top, 190, height))) << item->name.toStdString();
        EXPECT_FALSE(inked(painted, QRect(0, top, 4, height))) << item->name.toStdString();     // 0 to 40 twips
        EXPECT_FALSE(inked(painted, QRect(196, top, 4, height))) << item->name.toStdString();  // 1960 to 2000
    }
}

}  // namespace
