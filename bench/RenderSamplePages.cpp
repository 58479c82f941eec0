// Writes the printed forms of a fixture return as PDF files into a folder,
// for a reviewer to look at (bench/render-sample-pages.sh turns them into PNG
// pages):
//
//   RenderSamplePages <folder> [--rows=N]
//
// The return (ReportTest::sampleReturn, on a fresh database made by the
// project's own command) has N invoices (default 30) in each of parts A and
// B of attachment 1 and in attachment 2, so that the lists break over pages.
// The files: 1-induk.pdf (main sheet), 2-daftar-lampiran.pdf (the notes
// list), 3-lampiran1.pdf, 4-lampiran2.pdf, each printed from its preview
// window as a user prints it: the print command, Qt's print dialog accepted
// as it opens with the PDF file as output. Messages the prints show are
// written to the standard error; the exit code is 1 when there were any or
// a file could not be written.

#include "AttachmentFixture.h"

#include "CReportKOVAQEL/clsReportSPT.h"
#include "Platform/Fonts.h"
#include "Platform/MessageService.h"
#include "Platform/report/ReportPreview.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Platform::installFonts();  // the fonts the program prints with
    QString folder;
    int rows = 30;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rows=", 7) == 0)
            rows = std::atoi(argv[i] + 7);
        else
            folder = QString::fromLocal8Bit(argv[i]);
    }
    if (folder.isEmpty() || rows < 0) {
        std::fprintf(stderr, "usage: RenderSamplePages <folder> [--rows=N]\n");
        return 2;
    }
    QDir().mkpath(folder);

    TestSupport::FreshDatabase db;
    const Platform::ConnectionPtr con = db.open();
    ReportTest::sampleReturn(con, rows);

    Platform::ScopedScriptedMessages messages;
    Platform::report::ScopedPreviewCapture capture;
    {
        clsReportSPT server;
        server.printRIXEQEL(con, ReportTest::kNpwp, 3, 2008, 0);  // the notes list first, then the sheet
        server.printRIXEQELLamp1(con, ReportTest::kNpwp, 3, 2008, 0);
        server.printRIXEQELLamp2(con, ReportTest::kNpwp, 3, 2008, 0);
    }
    int failures = 0;
    const char *names[] = {"2-daftar-lampiran.pdf", "1-induk.pdf", "3-lampiran1.pdf", "4-lampiran2.pdf"};
    const auto &docs = capture.documents();
    for (size_t i = 0; i < docs.size() && i < std::size(names); ++i) {
        const QString path = QDir(folder).filePath(QLatin1String(names[i]));
        if (!ReportTest::printFromPreview(docs[i], path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
            continue;
        }
        std::printf("%s: %d page(s)\n", qPrintable(path), docs[i]->pageCount());
    }
    for (const QString &text : messages->texts()) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++failures;
    }
    if (docs.size() != std::size(names)) {
        std::fprintf(stderr, "%zu documents printed, 4 expected\n", docs.size());
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
