// Qt's file and print dialogs speak the program's language once the table of
// dialog texts is installed.

#include "Platform/DialogTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The texts a user reads in a dialog: labels, buttons, group titles and the
// tool tips of its tool buttons.
QStringList textsOf(const QWidget &dialog)
{
    // The window title comes first, then the text of every label and button and the title of every
    // group box among all descendants of the dialog, so a word counts wherever in the widget tree
    // it sits.
    QStringList out{dialog.windowTitle()};
    for (const QLabel *l : dialog.findChildren<QLabel *>())
        out << l->text();
    for (const QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
        out << b->text();
    // Tool buttons are abstract buttons as well, so each one has already added its text above and
    // now adds its tool tip too.
    for (const QToolButton *b : dialog.findChildren<QToolButton *>())
        out << b->toolTip();
    for (const QGroupBox *g : dialog.findChildren<QGroupBox *>())
        out << g->title();
    return out;
}

void grab(QWidget &w, const char *name)
{
    // A picture is saved only when ZEMBRA_GRAB_DIR is set and not empty, under the given name
    // inside that folder; otherwise nothing is written.
    if (const QByteArray out = qgetenv("ZEMBRA_GRAB_DIR"); !out.isEmpty())
        w.grab().save(QDir(QString::fromLocal8Bit(out)).filePath(QLatin1String(name)));
}

TEST(DialogTexts, FileAndPrintDialogsSpeakIndonesian)
{
    Platform::DialogTexts texts;
    // The translator is installed before any dialog is constructed, so texts looked up while the
    // dialogs build their widgets come from the table.
    QCoreApplication::installTranslator(&texts);
    {
        const QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QFileDialog dialog(nullptr, QStringLiteral("Impor File"), folder.path());
        // Qt's own widget dialog is forced, since a native dialog would have no child widgets for
        // textsOf to read.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.show();
        const QStringList shown = textsOf(dialog);
        for (const char *text : {"Lihat di:", "&Nama file:", "Jenis file:", "&Buka", "Batal", "Kembali", "Maju",
                                 "Folder induk", "Buat folder baru", "Tampilan daftar", "Tampilan rincian"})
            EXPECT_TRUE(shown.contains(QLatin1String(text))) << text << "\n" << shown.join('|').toStdString();
        // The English originals must be gone, not merely joined by the translations.
        for (const char *english : {"Look in:", "File &name:", "Cancel", "&Open", "Back", "Detail View"})
            EXPECT_FALSE(shown.contains(QLatin1String(english))) << english;
        grab(dialog, "filedialog-open.png");
        // Switching to save mode relabels the accept button, so the texts are read again from the
        // dialog rather than from the earlier list.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        EXPECT_TRUE(textsOf(dialog).contains(QStringLiteral("&Simpan")));
        grab(dialog, "filedialog-save.png");
    }
    {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer);
        dialog.show();
        const QStringList shown = textsOf(dialog);
        for (const char *text : {"Cetak", "&Cetak", "Batal", "Printer", "&Nama:", "Lokasi:", "Jenis:",
                                 "Jumlah salinan:", "Halaman yang dicetak", "Semua", "&Pilihan >>"})
            EXPECT_TRUE(shown.contains(QLatin1String(text))) << text << "\n" << shown.join('|').toStdString();
        // The untranslated window title and accept button must not remain beside the translated
        // ones.
        for (const char *english : {"Print", "&Print", "Cancel", "Copies:", "Print range"})
            EXPECT_FALSE(shown.contains(QLatin1String(english))) << english;
        grab(dialog, "printdialog.png");
    }
    {
        // Message boxes share the standard buttons: all of them in one language.
        QMessageBox box(QMessageBox::Question, QStringLiteral("Konfirmasi"), QStringLiteral("Hapus?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.show();
        const QStringList shown = textsOf(box);
        // The three standard buttons of a message box must all come out translated.
        for (const char *text : {"&Ya", "&Tidak", "Batal"})
            EXPECT_TRUE(shown.contains(QLatin1String(text))) << text << "\n" << shown.join('|').toStdString();
    }
    // The translator is removed before the direct lookups below, which call translate on the
    // object itself and need no installation. This also keeps it from staying installed after the
    // test.
    QCoreApplication::removeTranslator(&texts);
    // The forms' paper by its name in the paper list.
    EXPECT_EQ(texts.translate("QPageSize", "Fan-fold German Legal (8.5 x 13 in)"), QStringLiteral("Folio (8,5 x 13 inci)"));
    // An unknown source text yields an empty string, which tells Qt to fall through to the next
    // translator or the original text.
    EXPECT_EQ(texts.translate("QFileDialog", "No such text"), QString());
}

}  // namespace
