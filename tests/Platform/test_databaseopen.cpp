// Opening a database file: the engine opens and reads it first, a file the
// engine opens (its log replayed) is never refused, and an open the engine
// refuses tells what is true: the file, folder or log file that cannot be
// opened or written (with the system's reason), a damaged file, or a first
// page that the key does not decrypt. An open that could only read is
// refused and leaves nothing behind.

#include "Platform/DataAccess.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <utility>

using namespace Platform;
using TestSupport::FreshDatabase;

namespace {

using Failure = Connection::OpenFailure;

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray overwritten(QByteArray bytes, int at, int length)
{
    for (int i = at; i < at + length; ++i)
        bytes[i] = static_cast<char>(0xA5 ^ i);
    return bytes;
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// What an open gave, as the child process reports it.
struct Outcome {
    bool opened = false;
    Failure failure = Failure::None;
    QString description, place, reason;
    QStringList folderAfter;  // the database's folder after the open (and close)
};

const QChar kSep(0x1F);

QString encode(const Outcome &o)
{
    return QStringList{o.opened ? QStringLiteral("1") : QStringLiteral("0"),
                       QString::number(static_cast<int>(o.failure)), o.description, o.place, o.reason,
                       o.folderAfter.join(QLatin1Char('/'))}
        .join(kSep);
}

Outcome decode(const QString &text)
{
    const QStringList f = text.split(kSep);
    Outcome o;
    if (f.size() != 6) {
        o.description = text;
        return o;
    }
    o.opened = f[0] == QLatin1String("1");
    o.failure = static_cast<Failure>(f[1].toInt());
    o.description = f[2];
    o.place = f[3];
    o.reason = f[4];
    o.folderAfter = f[5].split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return o;
}

// Opens `path` with `key` through the layer and closes it again.
Outcome openAndClose(const QString &path, const QString &key)
{
    Outcome o;
    auto con = Connection::create();
    try {
        con->OpenFile(path, key);
        o.opened = con->isOpen();
        con->Close();
    } catch (const ComError &e) {
        o.description = e.description();
    }
    o.failure = con->lastOpenFailure();
    o.place = con->lastOpenFailurePlace();
    o.reason = con->lastOpenFailureReason();
    o.folderAfter = entriesOf(QFileInfo(path).absolutePath());
    return o;
}

enum class As { Root, Nobody, ReadOnlyMount };

// The open as the account or through the mount `as` names, in a child
// process. Empty `skipped` where the mechanism is there.
Outcome openAs(As as, const QString &path, const QString &key, QString *skipped)
{
    const QString folder = QFileInfo(path).absolutePath();
    const std::function<QString()> setup = [as, folder] {
        switch (as) {
        case As::Root:
            return QString();
        case As::Nobody:
            return TestSupport::becomeNobody();
        case As::ReadOnlyMount:
            return TestSupport::mountReadOnly(folder);
        }
        return QString();
    };
    const TestSupport::ChildResult r = TestSupport::runInChild(setup, [&] { return encode(openAndClose(path, key)); });
    *skipped = r.skipped;
    Outcome o = decode(r.output);
    if (r.died)
        o.description = QStringLiteral("the child died: ") + r.output;
    return o;
}

}  // namespace

// Each kind of file an open may meet, opened through the layer's open as the
// clerk's program does. A refused open writes nothing and leaves nothing
// beside the file.
TEST(DatabaseOpen, ARefusedOpenTellsWhatIsTrue)
{
    FreshDatabase db;
    const QByteArray whole = bytesOf(db.databasePath());
    ASSERT_GE(whole.size(), 12 * 1024);
    QByteArray plain("SQLite format 3\0", 16);
    plain += QByteArray(4096 - plain.size(), '\0');
    const QString key = db.key();
    const QString permissionDenied = QString::fromLocal8Bit(std::strerror(EACCES));
    const QString readOnlyFs = QString::fromLocal8Bit(std::strerror(EROFS));

    enum Place { File, Folder, Shm, Nowhere };
    struct Case {
        const char *name;
        QByteArray bytes;
        QString key;
        As as;
        Failure failure;
        const char *description;
        Place place = Nowhere;
        QString reason;
        std::function<void(const QString &file)> prepare;  // after the file is written
    };
    const Case cases[] = {
        {"wrong-key", whole, QStringLiteral("wrong-key"), As::Root, Failure::WrongKey,
         "Not a valid password for the database"},
        {"page-1-overwritten", overwritten(whole, 200, 64), key, As::Root, Failure::WrongKey,
         "or its first page is damaged"},
        {"8-kb-overwritten", overwritten(whole, 8 * 1024, 64), key, As::Root, Failure::DamagedFile,
         "database disk image is malformed"},
        {"cut-inside-its-last-page", whole.left(whole.size() - 100), key, As::Root, Failure::DamagedFile,
         "is not a whole number of pages of 1024"},
        {"cut-after-its-first-page", whole.left(1024), key, As::Root, Failure::DamagedFile,
         "database disk image is malformed"},
        {"short", whole.left(1000), key, As::Root, Failure::DamagedFile, "shorter than one page of 1024 bytes"},
        // The engine would take it for a new database and write to it.
        {"empty", QByteArray(), key, As::Root, Failure::DamagedFile, "it is empty (0 bytes)"},
        {"plain", plain, key, As::Root, Failure::DamagedFile, "it is a database without encryption"},
        {"folder-without-write-permission", whole, key, As::Nobody, Failure::NotAccessible, "cannot be opened or written",
         Folder, permissionDenied,
         [](const QString &file) { ::chmod(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), 0500); }},
        {"file-mode-0400", whole, key, As::Nobody, Failure::NotAccessible, "cannot be opened or written", File,
         permissionDenied, [](const QString &file) { ::chmod(QFile::encodeName(file).constData(), 0400); }},
        {"read-only-mount", whole, key, As::ReadOnlyMount, Failure::NotAccessible, "cannot be opened or written", File,
         readOnlyFs},
        // The log and its index as an earlier start that could only read the
        // file left them: of the file's mode then, 0400. The engine reads the
        // log read-only; the index it cannot do without.
        {"log-left-0400", whole, key, As::Nobody, Failure::NotAccessible, "cannot be opened or written", Shm,
         permissionDenied,
         [](const QString &file) {
             for (const auto &[suffix, size] : {std::pair{"-wal", 0}, std::pair{"-shm", 32768}}) {
                 const QString name = file + QLatin1String(suffix);
                 QFile f(name);
                 ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                 f.write(QByteArray(size, '\0'));
                 f.close();
                 const QByteArray native = QFile::encodeName(name);
                 ASSERT_EQ(::chown(native.constData(), TestSupport::kNobody, TestSupport::kNobody), 0);
                 ASSERT_EQ(::chmod(native.constData(), 0400), 0);
             }
         }},
    };
    QStringList unavailable;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("Database"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/ZembraKOVAQEL.db");
        writeFile(file, c.bytes);
        if (c.as == As::Nobody)
            TestSupport::giveToNobody(dir.path());
        if (c.prepare)
            c.prepare(file);
        const QStringList before = entriesOf(folder);

        QString skipped;
        const Outcome o = openAs(c.as, file, c.key, &skipped);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        if (!skipped.isEmpty()) {
            unavailable << QString::fromLatin1(c.name) + QStringLiteral(": ") + skipped;
            continue;
        }
        EXPECT_FALSE(o.opened);
        EXPECT_EQ(o.failure, c.failure) << o.description.toStdString();
        EXPECT_TRUE(o.description.contains(QString::fromLatin1(c.description))) << o.description.toStdString();
        EXPECT_TRUE(o.description.contains(file)) << o.description.toStdString();
        const QString place = c.place == File     ? file
                              : c.place == Folder ? folder
                              : c.place == Shm    ? file + QStringLiteral("-shm")
                                                  : QString();
        EXPECT_EQ(o.place.toStdString(), place.toStdString());
        EXPECT_EQ(o.reason.toStdString(), c.reason.toStdString());
        EXPECT_EQ(o.folderAfter.join(QLatin1Char(' ')).toStdString(), before.join(QLatin1Char(' ')).toStdString())
            << "nothing made beside the file";
        EXPECT_EQ(bytesOf(file), c.bytes);
    }
    // The file as it was made opens, and a good open tells no failure.
    const Outcome good = openAndClose(db.databasePath(), key);
    EXPECT_TRUE(good.opened) << good.description.toStdString();
    EXPECT_EQ(good.failure, Failure::None);
    if (!unavailable.isEmpty())
        GTEST_SKIP() << "cases left out, their mechanism is not available here: "
                     << unavailable.join(QStringLiteral("; ")).toStdString();
}

// With its log, a file cut inside its last page is whole for the engine:
// the open is not refused, and the engine finds a file cut where the log
// does not restore it damaged.
TEST(DatabaseOpen, AFileTheEngineReadsWholeOpens)
{
    FreshDatabase db;
    const QByteArray whole = bytesOf(db.databasePath());
    QTemporaryDir dir;
    // Cut in the page's last bytes, which the encryption leaves unused: every
    // page still reads.
    const QString file = dir.filePath(QStringLiteral("cut-1.db"));
    writeFile(file, whole.left(whole.size() - 1));
    const Outcome o = openAndClose(file, db.key());
    EXPECT_TRUE(o.opened) << o.description.toStdString();
    EXPECT_EQ(o.failure, Failure::None);
}

// A write-ahead-log database as a power loss during a checkpoint leaves it:
// the main file cut inside its last page, the log beside it holding that
// page and the last commits. The program's own open opens it, and every
// committed row is there.
TEST(DatabaseOpen, AFileCutInsideItsLastPageOpensWithTheLogThatRestoresIt)
{
    FreshDatabase db;
    const QString copyFolder = db.path(QStringLiteral("copy"));
    ASSERT_TRUE(QDir().mkpath(copyFolder));
    const QString copy = copyFolder + QStringLiteral("/ZembraKOVAQEL.db");
    const QString insert = TestSupport::InvoiceRow::insertSql();
    const auto row = [](int i) {
        return TestSupport::InvoiceRow()
            .NPWP(QStringLiteral("010000000000000")).NPWP_PARTNER(QStringLiteral("020000000000000"))
            .Nama_Partner(QStringLiteral("PT MAJU %1").arg(i)).KodeCabang(QStringLiteral("000"))
            .NoSeriFaktur(QStringLiteral("24%1").arg(i, 8, 10, QLatin1Char('0'))).TglFaktur(QDate(2024, 1, 15))
            .NoRetur(QString()).NoFPDiganti(QString()).JnsLamp(1).JnsTransaksi(1).KodeJnsFaktur(QStringLiteral("010"))
            .JnsDokumen(1).period(1, 2024, 0).TglTagih(QString()).TglSetorPPN(QString()).TglSetorPPNBM(QString())
            .JmlDPP(1000 + i).JmlPPN(100 + i).JmlPPnBM(0)
            .values();
    };
    int pageSize = 0;
    qint64 checkpointedSize = 0;
    {
        auto con = db.open();
        for (int i = 0; i < 300; ++i)
            con->Execute(insert, row(i));
        // Everything so far in the file, then commits that stay in the log.
        con->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        con->Execute(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        auto rs = Recordset::create();
        rs->Open(QStringLiteral("PRAGMA cipher_page_size"), con);
        pageSize = rs->Fields(0).toInt();
        checkpointedSize = QFileInfo(db.databasePath()).size();
        ASSERT_EQ(checkpointedSize % pageSize, 0);
        // Touches every page of the invoices, the file's last one among them.
        con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET Nama_Partner = Nama_Partner || ' BARU'"));
        for (int i = 300; i < 400; ++i)
            con->Execute(insert, row(i));
        // The files as the disk held them, while the connection keeps them.
        ASSERT_TRUE(QFile::copy(db.databasePath(), copy));
        ASSERT_TRUE(QFile::copy(db.databasePath() + QStringLiteral("-wal"), copy + QStringLiteral("-wal")));
    }
    ASSERT_EQ(QFileInfo(copy).size(), checkpointedSize);  // the commits are in the log alone

    // The log holds the file's last page: frames of a 32-byte header, each a
    // 24-byte header (its page number first, big-endian) and the page.
    const QByteArray wal = bytesOf(copy + QStringLiteral("-wal"));
    const quint32 lastPage = static_cast<quint32>(checkpointedSize / pageSize);
    bool logged = false;
    for (qsizetype at = 32; at + 24 + pageSize <= wal.size(); at += 24 + pageSize) {
        const auto *p = reinterpret_cast<const uchar *>(wal.constData() + at);
        logged = logged || ((quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]) == lastPage;
    }
    ASSERT_TRUE(logged);

    // The power loss: the main file cut inside its last page.
    ASSERT_TRUE(QFile::resize(copy, checkpointedSize - pageSize / 2));

    auto con = Connection::create();
    ASSERT_NO_THROW(con->OpenFile(copy, db.key()));
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT count(*), sum(JmlDPP), sum(Nama_Partner LIKE '% BARU') FROM DAT_FAKTUR"), con);
    EXPECT_EQ(rs->Fields(0).toLongLong(), 400);
    EXPECT_EQ(rs->Fields(1).toLongLong(), 400 * 1000 + 399 * 400 / 2);
    EXPECT_EQ(rs->Fields(2).toLongLong(), 300);
    rs = Recordset::create();
    rs->Open(QStringLiteral("PRAGMA integrity_check"), con);
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("ok"));
    rs.reset();
    con->Close();
    // The last close wrote the log into the file: whole pages again.
    EXPECT_EQ(QFileInfo(copy).size() % pageSize, 0);
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-wal")));
}

// A start on a file that the clerk's account may only read is refused and
// leaves nothing beside it; once the file is writable again, the next start
// opens it and saves.
TEST(DatabaseOpen, AReadOnlyStartIsRefusedAndTheNextStartOnTheWritableFileOpens)
{
    FreshDatabase db;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Database"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/ZembraKOVAQEL.db");
    ASSERT_TRUE(QFile::copy(db.databasePath(), file));
    TestSupport::giveToNobody(dir.path());
    const QByteArray path = QFile::encodeName(file);
    const QString key = db.key();

    ASSERT_EQ(::chmod(path.constData(), 0400), 0);
    QString skipped;
    const Outcome first = openAs(As::Nobody, file, key, &skipped);
    if (!skipped.isEmpty())
        GTEST_SKIP() << skipped.toStdString();
    EXPECT_FALSE(first.opened);
    EXPECT_EQ(first.failure, Failure::NotAccessible);
    EXPECT_EQ(first.place, file);
    EXPECT_EQ(first.folderAfter, QStringList{QStringLiteral("ZembraKOVAQEL.db")});

    ASSERT_EQ(::chmod(path.constData(), 0600), 0);
    const TestSupport::ChildResult next = TestSupport::runInChild(TestSupport::becomeNobody, [&] {
        auto con = Connection::create();
        try {
            con->OpenFile(file, key);
            con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) "
                                        "VALUES ('010000000000000', 'PT Baru', '-')"));
            con->Close();
            return QStringLiteral("saved");
        } catch (const ComError &e) {
            return e.description();
        }
    });
    EXPECT_EQ(next.output, QStringLiteral("saved"));
    auto con = Connection::create();
    con->OpenFile(file, key);
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT count(*) FROM PARTNER_INFO WHERE NAMA_WP_PARTNER = 'PT Baru'"), con);
    EXPECT_EQ(rs->Fields(0).toLongLong(), 1);
}
