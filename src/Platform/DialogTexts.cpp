/*
 * Answers Qt's translation lookups for its own dialogs from a fixed table of context, source text
 * and Indonesian text. The table is turned into a hash keyed by context and source on the first
 * lookup and kept for the rest of the program. A lookup that finds no row returns an empty text,
 * and Qt then shows its own source text. installDialogTexts must run after the QCoreApplication
 * exists; it creates one translator owned by the application and installs it once.
 */
#include "Platform/DialogTexts.h"

#include <QCoreApplication>
#include <QHash>

#include <cstring>

namespace Platform {

namespace {

// One row of the table. Context and source must be exactly what Qt passes, byte for byte,
// including '&' mnemonics, "%1" markers and line breaks, or the row is never found.
struct Entry {
    const char *context;
    const char *source;
    // The Indonesian text as UTF-8. Qt uses it in place of the source text, so it carries its own
    // '&' mnemonic and "%1" marker where the source has them.
    const char *text;
};

// Qt's source texts, exactly as its dialogs ask for them.
const Entry kTexts[] = {
    // The file dialog.
    {"QFileDialog", "Look in:", "Lihat di:"},
    {"QFileDialog", "File &name:", "&Nama file:"},
    {"QFileDialog", "Files of type:", "Jenis file:"},
    {"QFileDialog", "Directory:", "Folder:"},
    {"QFileDialog", "&Open", "&Buka"},
    {"QFileDialog", "&Save", "&Simpan"},
    {"QFileDialog", "&Choose", "&Pilih"},
    {"QFileDialog", "Open", "Buka"},
    {"QFileDialog", "Save As", "Simpan Sebagai"},
    {"QFileDialog", "Back", "Kembali"},
    {"QFileDialog", "Forward", "Maju"},
    {"QFileDialog", "Parent Directory", "Folder induk"},
    {"QFileDialog", "Create New Folder", "Buat folder baru"},
    {"QFileDialog", "List View", "Tampilan daftar"},
    {"QFileDialog", "Detail View", "Tampilan rincian"},
    {"QFileDialog", "Go back", "Kembali"},
    {"QFileDialog", "Go forward", "Maju"},
    {"QFileDialog", "Go to the parent directory", "Ke folder induk"},
    {"QFileDialog", "Create a New Folder", "Buat folder baru"},
    {"QFileDialog", "Change to list view mode", "Tampilkan sebagai daftar"},
    {"QFileDialog", "Change to detail view mode", "Tampilkan dengan rincian"},
    {"QFileDialog", "Sidebar", "Panel tempat"},
    {"QFileDialog", "List of places and bookmarks", "Daftar tempat dan penanda"},
    {"QFileDialog", "Files", "File"},
    {"QFileDialog", "&Rename", "&Ganti nama"},
    {"QFileDialog", "&Delete", "&Hapus"},
    {"QFileDialog", "Show &hidden files", "Tampilkan file &tersembunyi"},
    {"QFileDialog", "&New Folder", "Folder &baru"},
    {"QFileDialog", "New Folder", "Folder Baru"},
    {"QFileDialog", "All Files (*)", "Semua file (*)"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 sudah ada.\nGanti file itu?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nFile tidak ditemukan.\nPeriksa apakah nama file sudah benar."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nFolder tidak ditemukan.\nPeriksa apakah nama folder sudah benar."},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Yakin akan menghapus '%1'?"},
    {"QFileSystemModel", "Name", "Nama"},
    {"QFileSystemModel", "Size", "Ukuran"},
    {"QFileSystemModel", "Type", "Jenis"},
    {"QFileSystemModel", "Date Modified", "Tanggal diubah"},
    {"QFileSystemModel", "Computer", "Komputer"},
    {"QAbstractFileIconProvider", "Folder", "Folder"},
    {"QAbstractFileIconProvider", "%1 File", "File %1"},
    {"QAbstractFileIconProvider", "File", "File"},
    // Dialog buttons.
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Cancel", "Batal"},
    {"QPlatformTheme", "Open", "Buka"},
    {"QPlatformTheme", "Save", "Simpan"},
    {"QPlatformTheme", "Close", "Tutup"},
    {"QPlatformTheme", "&Yes", "&Ya"},
    {"QPlatformTheme", "&No", "&Tidak"},
    {"QPlatformTheme", "Abort", "Batalkan"},
    {"QPlatformTheme", "Retry", "Coba Lagi"},
    {"QPlatformTheme", "Ignore", "Abaikan"},
    // The print dialog.
    {"QPrintDialog", "Print", "Cetak"},
    {"QPrintDialog", "&Print", "&Cetak"},
    {"QPrintDialog", "&Options >>", "&Pilihan >>"},
    {"QPrintDialog", "&Options <<", "&Pilihan <<"},
    {"QPrintDialog", "Print to File (PDF)", "Cetak ke File (PDF)"},
    {"QPrintDialog", "Local file", "File lokal"},
    {"QPrintDialog", "Write PDF file", "Menulis file PDF"},
    {"QPrintDialog", "Print To File ...", "Cetak ke File ..."},
    {"QPrintDialog", "All Pages", "Semua halaman"},
    {"QPrintDialog", "Odd Pages", "Halaman ganjil"},
    {"QPrintDialog", "Even Pages", "Halaman genap"},
    {"QPrintDialog", "File %1 is not writable.\nPlease choose a different file name.",
     "File %1 tidak dapat ditulis.\nPilih nama file yang lain."},
    {"QPrintDialog", "%1 already exists.\nDo you want to overwrite it?", "%1 sudah ada.\nTimpa file itu?"},
    {"QPrintDialog", "The 'From' value cannot be greater than the 'To' value.",
     "Nilai 'dari' tidak boleh lebih besar dari nilai 'sampai'."},
    {"QPrintWidget", "Printer", "Printer"},
    {"QPrintWidget", "&Name:", "&Nama:"},
    {"QPrintWidget", "P&roperties", "P&roperti"},
    {"QPrintWidget", "Location:", "Lokasi:"},
    {"QPrintWidget", "Preview", "Pratinjau"},
    {"QPrintWidget", "Type:", "Jenis:"},
    {"QPrintWidget", "Output &file:", "&File keluaran:"},
    {"QPrintSettingsOutput", "Copies", "Salinan"},
    {"QPrintSettingsOutput", "Copies:", "Jumlah salinan:"},
    {"QPrintSettingsOutput", "Collate", "Susun per salinan"},
    {"QPrintSettingsOutput", "Reverse", "Urutan terbalik"},
    {"QPrintSettingsOutput", "Options", "Pilihan"},
    {"QPrintSettingsOutput", "Color Mode", "Warna"},
    {"QPrintSettingsOutput", "Color", "Berwarna"},
    {"QPrintSettingsOutput", "Grayscale", "Hitam putih"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Cetak bolak-balik"},
    {"QPrintSettingsOutput", "Off", "Tidak"},
    {"QPrintSettingsOutput", "Long side binding", "Jilid sisi panjang"},
    {"QPrintSettingsOutput", "Short side binding", "Jilid sisi pendek"},
    {"QPrintSettingsOutput", "Print range", "Halaman yang dicetak"},
    {"QPrintSettingsOutput", "Print all", "Semua"},
    {"QPrintSettingsOutput", "Pages from", "Halaman"},
    {"QPrintSettingsOutput", "to", "sampai"},
    {"QPrintSettingsOutput", "Pages", "Halaman"},
    {"QPrintSettingsOutput", "Current Page", "Halaman ini"},
    {"QPrintSettingsOutput", "Selection", "Yang dipilih"},
    {"QPrintSettingsOutput", "Page Set:", "Set halaman:"},
    {"QPrintSettingsOutput", "Output Settings", "Pengaturan keluaran"},
    {"QPrintPropertiesDialog", "Printer Properties", "Properti Printer"},
    {"QPrintPropertiesDialog", "Job Options", "Pilihan Pekerjaan"},
    {"QPrintPropertiesWidget", "Page", "Halaman"},
    {"QPrintPropertiesWidget", "Advanced", "Lanjutan"},
    {"QPageSetupWidget", "Paper", "Kertas"},
    {"QPageSetupWidget", "Page size:", "Ukuran kertas:"},
    {"QPageSetupWidget", "Width:", "Lebar:"},
    {"QPageSetupWidget", "Height:", "Tinggi:"},
    {"QPageSetupWidget", "Paper source:", "Sumber kertas:"},
    {"QPageSetupWidget", "Orientation", "Arah kertas"},
    {"QPageSetupWidget", "Portrait", "Tegak"},
    {"QPageSetupWidget", "Landscape", "Mendatar"},
    {"QPageSetupWidget", "Reverse landscape", "Mendatar terbalik"},
    {"QPageSetupWidget", "Reverse portrait", "Tegak terbalik"},
    {"QPageSetupWidget", "Margins", "Margin"},
    {"QPageSetupWidget", "top margin", "margin atas"},
    {"QPageSetupWidget", "left margin", "margin kiri"},
    {"QPageSetupWidget", "right margin", "margin kanan"},
    {"QPageSetupWidget", "bottom margin", "margin bawah"},
    {"QPageSetupWidget", "Page Layout", "Tata letak halaman"},
    {"QPageSetupWidget", "Page order:", "Urutan halaman:"},
    {"QPageSetupWidget", "Pages per sheet:", "Halaman per lembar:"},
    {"QPageSetupWidget", "Custom", "Ukuran lain"},
    {"QPageSetupWidget", "Millimeters (mm)", "Milimeter (mm)"},
    {"QPageSetupWidget", "Inches (in)", "Inci (in)"},
    {"QPageSetupWidget", "Points (pt)", "Poin (pt)"},
    // The forms' paper, and Qt's paper of the name Folio, which is another.
    {"QPageSize", "Fan-fold German Legal (8.5 x 13 in)", "Folio (8,5 x 13 inci)"},
    {"QPageSize", "Folio (8.27 x 13 in)", "F4 (8,27 x 13 inci)"},
};

using Key = QPair<QByteArray, QByteArray>;

// Built on the first call through a function-local static, which C++ initialises once even when
// calls overlap; every later call shares the same hash. A repeated context and source pair would
// keep the later row's text, because QHash::insert replaces the earlier one.
const QHash<Key, QString> &table()
{
    static const QHash<Key, QString> texts = [] {
        QHash<Key, QString> t;
        for (const Entry &e : kTexts)
            t.insert(Key(e.context, e.source), QString::fromUtf8(e.text));
        return t;
    }();
    return texts;
}

}  // namespace

// Disambiguation and count are ignored, so every variant of a source text in a context gets the
// same row. A null context or source returns the empty text without a lookup. An absent key gives
// QHash::value's default, an empty QString, so Qt falls back to its own text.
QString DialogTexts::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (!context || !sourceText)
        return QString();
    return table().value(Key(QByteArray(context), QByteArray(sourceText)));
}

void installDialogTexts()
{
    // The static pointer marks the one install. It stays null when no application exists yet, so
    // an early call does nothing and a later call still installs.
    static DialogTexts *texts = nullptr;
    if (texts || !QCoreApplication::instance())
        return;
    // Parented to the application, so it is deleted together with the application and never here.
    texts = new DialogTexts(QCoreApplication::instance());
    QCoreApplication::installTranslator(texts);
}

}  // namespace Platform
