#pragma once

// A return on a fresh database for the print tests: the taxpayer's profile,
// the sheets with their stored values and the attachment notes; prints are
// captured instead of shown.

#include "SheetRow.h"
#include "CReportKOVAQEL/clsReportSPT.h"
#include "Platform/DataAccess.h"
#include "Platform/Regional.h"
#include "Platform/report/ReportPreview.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace ReportTest {

inline const QString kNpwp = QStringLiteral("012345678901234");

// The field names of the main sheet in the order of its schema.
inline QStringList mainSheetFields()
{
    QStringList names{"NPWP",    "MS_PAJAK", "TH_PAJAK", "KD_PEMBETULAN_KE", "JmlA11", "JmlA12", "JmlA13",
                      "JmlA21",  "JmlA22",   "JmlA23",   "JmlB1",            "JmlB2",  "JmlB3",  "chkLamp1",
                      "chkLamp2", "chkLamp2LmbrPPn", "chkLamp2RpPPn", "chkLamp2LmbrPPnBM", "chkLamp2RpPPnBM"};
    for (int slot = 3; slot <= 12; ++slot)
        names << QStringLiteral("chkLamp%1").arg(slot) << QStringLiteral("chkLamp%1Ket").arg(slot);
    names << "OptKuasa" << "OptPengurus" << "TglSPT";
    return names;
}

using Values = std::map<QString, QString>;

// The print dialog of the preview as a user who prints into the PDF file
// `path`: Qt's own dialog on the printer the preview set up, `choose` first
// doing what the user does in it (another paper, say), accepted as it opens.
inline Platform::report::PrintDialogRunner printToPdf(const QString &path,
                                                      std::function<void(QPrinter &)> choose = {})
{
    return [path, choose](QPrinter &printer, QWidget *parent) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        if (choose)
            choose(printer);
        QTimer::singleShot(0, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        return Platform::report::runPrintDialog(printer, parent);
    };
}

// Prints the document from its preview window through printToPdf; true
// when pages were sent.
inline bool printFromPreview(const std::shared_ptr<const Platform::report::Document> &doc, const QString &path,
                             std::function<void(QPrinter &)> choose = {})
{
    Platform::report::PreviewWindow window(doc);
    const auto previous = Platform::report::setPrintDialogRunner(printToPdf(path, std::move(choose)));
    const bool printed = window.printDocument();
    Platform::report::setPrintDialogRunner(previous);
    return printed;
}

class ReportTest : public TestSupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        capture = std::make_unique<Platform::report::ScopedPreviewCapture>();
    }
    void TearDown() override
    {
        capture.reset();
        DatabaseTest::TearDown();
    }

    void profile(const QString &npwp = kNpwp, const QString &name = QStringLiteral("PT Pemungut Contoh"))
    {
        con->Execute(QStringLiteral("INSERT INTO PROFILE (NPWP, NAMA_WP_PROFILE, ALAMAT, TELEPON, KOTA_WP, "
                                    "NAMAPEJABAT, JABATANPEJABAT, NAMAKUASA, JABATANKUASA, MEREK_USAHA) "
                                    "VALUES (?, ?, 'Jl. Merdeka 1', '021-5550123', 'Jakarta', 'Budi Santoso', "
                                    "'Bendahara', 'Sari Dewi', 'Konsultan', 'Perdagangan')"),
                     {npwp, name});
    }

    // The main sheet of month/2008, correction `corr`: every value empty
    // but the key and `values`.
    void mainSheet(const Values &values, int month = 3, int corr = 0)
    {
        Values v{{"NPWP", kNpwp}, {"MS_PAJAK", QString::number(month)}, {"TH_PAJAK", "2008"},
                 {"KD_PEMBETULAN_KE", QString::number(corr)}};
        for (const auto &[name, text] : values)
            v[name] = text;
        QStringList texts;
        for (const QString &name : mainSheetFields())
            texts << v[name];
        TestSupport::SheetRow()
            .NPWP(kNpwp).period(month, 2008, corr).DAT_FORM(texts.join(QLatin1Char(';')))
            .TGL_REKAM(QStringLiteral("01/04/2008")).TGL_UBAH(QString()).NIP(QString())
            .insert(con);
    }

    void note(int kode, const QVariant &text, int month = 3, int corr = 0)
    {
        con->Execute(QStringLiteral("INSERT INTO Detail_Lampiran VALUES (?, ?, 2008, ?, ?, ?)"),
                     {kNpwp, month, corr, kode, text});
    }

    // Prints the main sheet of month/2008 and gives the documents shown, in
    // the order they were shown.
    std::vector<std::shared_ptr<const Platform::report::Document>> printMain(int month = 3, int corr = 0,
                                                                             const QString &npwp = kNpwp)
    {
        const size_t before = capture->documents().size();
        clsReportSPT server;
        server.printRIXEQEL(con, npwp, qint16(month), 2008, qint16(corr));
        return {capture->documents().begin() + long(before), capture->documents().end()};
    }

    // The one text of a control over all pages ("<none>" when it is not printed once).
    static QString textOf(const Platform::report::Document &doc, const QString &name)
    {
        const QStringList texts = doc.allTexts().value(name);
        return texts.size() == 1 ? texts.front() : QStringLiteral("<none>");
    }

    std::unique_ptr<Platform::report::ScopedPreviewCapture> capture;
};

}  // namespace ReportTest
