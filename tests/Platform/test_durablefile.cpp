// The durable writer: owner-only from the moment a file is made, whatever
// the umask; a failed write, and a killed one at the next write, leave no
// copy behind; nothing that is not a leftover of ours is ever removed.

#include "Platform/DurableFile.h"
#include "Platform/TextFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Platform::DurableFile;

// Only the permission bits are kept. A path that lstat cannot reach yields 07777, which no
// expectation here uses, so a missing file fails the comparison. lstat does not follow links, so a
// link reports its own mode.
mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 07777;
}

// A missing or unreadable file yields the marker "<missing>", so it can never match expected
// content, not even empty content.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// chmod after writing makes the mode exact whatever the umask. A failed ASSERT only returns from
// this helper, and the caller carries on.
void put(const QString &path, const QByteArray &bytes, mode_t mode = 0644)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Hidden entries are listed because the temporary copies start with a dot. Sorting by name lets
// whole lists be compared directly.
QStringList filesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    return names;
}

TEST(DurableFile, TheFileAndItsTemporaryFileAreOwnerOnlyWhateverTheUmask)
{
    // The masks range from none to one that clears even the owner's read bit (0477), so 0600 can
    // only come from the writer itself.
    for (const mode_t mask : {mode_t(000), mode_t(022), mode_t(077), mode_t(0477)}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("paket.csv"));
        // The mask is set after the folder is made, so only the files written below are affected,
        // and it is restored at the end of each pass.
        const TestSupport::ScopedUmask umask(mask);
        {
            DurableFile file(target);
            ASSERT_TRUE(file.open()) << file.errorString().toStdString();
            // The temporary copy is already owner-only once open succeeds, before any byte is
            // written.
            EXPECT_EQ(modeOf(file.temporaryPath()), 0600u);
            ASSERT_TRUE(file.write("satu\r\n"));
            ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
        }
        EXPECT_EQ(modeOf(target), 0600u);
        EXPECT_EQ(bytesOf(target), QByteArray("satu\r\n"));
        // An older file readable by all is replaced by an owner-only one.
        put(target, "lama", 0666);
        EXPECT_TRUE(DurableFile::replace(target, "dua").ok());
        EXPECT_EQ(modeOf(target), 0600u);
        // The text files go the same way.
        const QString text = dir.filePath(QStringLiteral("teks.txt"));
        ASSERT_TRUE(Platform::TextFile::writeLines(text, {QStringLiteral("é")}));
        EXPECT_EQ(modeOf(text), 0600u);
        // "é" is stored as the single byte 0xE9 and the line ends in CR LF. The listing then shows
        // that neither write left a temporary copy behind.
        EXPECT_EQ(bytesOf(text), QByteArray("\xE9\r\n"));
        EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral("paket.csv"), QStringLiteral("teks.txt")}));
    }
}

TEST(DurableFile, AFailedWriteKeepsTheOldFileAndLeavesNoCopy)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("faktur.csv"));
    put(target, "lama\r\n", 0600);
    {
        // A 4096-byte file size limit makes the write fail partway. The limit lasts only for this
        // scope.
        const TestSupport::FileSizeLimit limit(4096);
        // 64 * 1024 = 65536 bytes, sixteen times the limit.
        const Platform::Outcome why = DurableFile::replace(target, QByteArray(64 * 1024, 'x'));
        ASSERT_FALSE(why.ok());
        EXPECT_FALSE(why.failure().text.isEmpty());
    }
    EXPECT_EQ(bytesOf(target), QByteArray("lama\r\n"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("faktur.csv")});

    // Cancelled, or given up without a commit: the same.
    {
        // A DurableFile destroyed without commit throws away its copy and leaves the target as it
        // was.
        DurableFile file(target);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("baru"));
    }
    EXPECT_EQ(bytesOf(target), QByteArray("lama\r\n"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("faktur.csv")});

    // A target that cannot be written: a missing folder, a folder in its place.
    for (const QString &bad : {dir.filePath(QStringLiteral("tidak ada/f.csv")), dir.path()}) {
        SCOPED_TRACE(bad.toStdString());
        const Platform::Outcome why = DurableFile::replace(bad, "x");
        ASSERT_FALSE(why.ok());
        EXPECT_FALSE(why.failure().text.isEmpty());
    }
    // The failed replacements left nothing in the folder either.
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("faktur.csv")});
}

TEST(DurableFile, ACopyLeftByAKilledWriteGoesAtTheNextWriteAndNothingElseDoes)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("paket.csv"));
    put(target, "lama\r\n", 0600);

    // A writer killed after it wrote part of the new content.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DurableFile file(target);
        // If open or write fails, the child exits with status 1 instead, and the WIFSIGNALED
        // assertion catches that.
        if (file.open() && file.write("sebagian"))
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    QStringList left = filesIn(dir.path());
    left.removeAll(QStringLiteral("paket.csv"));
    // Exactly one extra file remains: the killed writer's copy. isTemporaryOf recognises it as
    // belonging to paket.csv, it is still owner-only, and the target is untouched.
    ASSERT_EQ(left.size(), 1) << "the killed write left no copy";
    EXPECT_TRUE(DurableFile::isTemporaryOf(QStringLiteral("paket.csv"), left.first()));
    EXPECT_EQ(modeOf(dir.filePath(left.first())), 0600u);
    EXPECT_EQ(bytesOf(target), QByteArray("lama\r\n"));

    // Files that are not leftovers of this target stay: other names, another
    // target's, a link, and the temporary file of a write still running.
    const QStringList others = {QStringLiteral(".paket.csv.tmp-ABC"), QStringLiteral(".paket.csv.tmp-ABCDE!"),
                                QStringLiteral("paket.csv.tmp-ABCDEF"), QStringLiteral(".paket.csv.tmp-ABCDEFG"),
                                QStringLiteral(".paket.cs.tmp-ABCDEF"), QStringLiteral(".xpaket.csv.tmp-ABCDEF")};
    // Each of these names breaks the leftover pattern in one way: a random part that is too short
    // or too long, a character outside it, no leading dot, or another target's name. The next
    // replace must keep them all.
    for (const QString &name : others)
        put(dir.filePath(name), "bukan milik kita");
    // A symbolic link whose name matches the pattern must stay, even though it points at the
    // target.
    const QString link = dir.filePath(QStringLiteral(".paket.csv.tmp-LINK00"));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    // A second name of the target itself.
    const QString hardLink = dir.filePath(QStringLiteral(".paket.csv.tmp-HARD00"));
    // A hard link is another name for the target's own data, so it is kept although its name
    // matches.
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(hardLink).constData()), 0);
    // A writer still open holds a live temporary file, which the replace below must leave alone.
    // It is cancelled only after the listing has been checked.
    DurableFile running(target);
    ASSERT_TRUE(running.open());
    const QString live = QFileInfo(running.temporaryPath()).fileName();

    // Only now does the next write run. It replaces the target and removes the killed writer's
    // copy, and nothing else.
    EXPECT_TRUE(DurableFile::replace(target, "baru\r\n").ok());
    EXPECT_EQ(bytesOf(target), QByteArray("baru\r\n"));
    QStringList expected = others;
    expected << QStringLiteral("paket.csv") << QFileInfo(link).fileName() << QFileInfo(hardLink).fileName() << live;
    expected.sort();
    EXPECT_EQ(filesIn(dir.path()), expected);
    running.cancel();
}

TEST(DurableFile, ALeftoverOfAFormerWriterGoesWhenItsMarkerIsGiven)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("data.db"));
    put(target, "isi", 0600);
    // The leftovers are an .old- and a .tmp- name for data.db, an .old- name with a five-character
    // random part, and an .old- name for another target.
    for (const char *name : {".data.db.old-Ab12Yz", ".data.db.tmp-Ab12Yz", ".data.db.old-Ab12Y", ".lain.db.old-Ab12Yz"})
        put(dir.filePath(QLatin1String(name)), "sisa", 0600);
    // Without a marker, only this target's .tmp- leftover goes, so the count is 1. With ".old-",
    // the matching .old- file goes, again a count of 1. The five-character name and the other
    // target's file remain.
    EXPECT_EQ(DurableFile::removeLeftovers(target), 1);
    EXPECT_EQ(DurableFile::removeLeftovers(target, QStringLiteral(".old-")), 1);
    EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral(".data.db.old-Ab12Y"), QStringLiteral(".lain.db.old-Ab12Yz"),
                                                QStringLiteral("data.db")}));
}

// A file another writer made whole, put into place from the same folder, from
// another folder, and from another file system.
TEST(DurableFile, AFinishedFileIsMovedIntoPlaceWithTheModeAskedFor)
{
    QTemporaryDir dir;
    QTemporaryDir other;
    // /dev/shm is the usual memory file system on Linux. The cases that need a second file system
    // are skipped unless it is valid and on a different device.
    QTemporaryDir memory(QStringLiteral("/dev/shm/durable-test-XXXXXX"));
    struct stat a {}, b {};
    // There are two file systems only when both stat calls succeed and their st_dev values differ.
    const bool twoFileSystems = memory.isValid() && ::stat(QFile::encodeName(memory.path()).constData(), &a) == 0 &&
                                ::stat(QFile::encodeName(dir.path()).constData(), &b) == 0 && a.st_dev != b.st_dev;
    const QString target = dir.filePath(QStringLiteral("data.db"));
    struct Case {
        const char *where;
        QString folder;
        DurableFile::Mode mode;
        mode_t before;  // 0: no file yet
        mode_t after;
    };
    // KeepTarget keeps the mode of an existing target and OwnerOnly forces 0600. With no file
    // beforehand, the result is 0600 either way, whatever folder the finished file comes from.
    const Case cases[] = {
        {"same folder", dir.path(), DurableFile::Mode::KeepTarget, 0640, 0640},
        {"same folder", dir.path(), DurableFile::Mode::OwnerOnly, 0640, 0600},
        {"same folder", dir.path(), DurableFile::Mode::KeepTarget, 0, 0600},
        {"other folder", other.path(), DurableFile::Mode::KeepTarget, 0604, 0604},
        {"other file system", memory.path(), DurableFile::Mode::KeepTarget, 0640, 0640},
        {"other file system", memory.path(), DurableFile::Mode::OwnerOnly, 0644, 0600},
        {"other file system", memory.path(), DurableFile::Mode::KeepTarget, 0, 0600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.where << ", mode before " << std::oct << c.before);
        if (QString::fromLatin1(c.where) == QLatin1String("other file system") && !twoFileSystems)
            continue;  // no second file system here
        // Each case starts again: the target is removed, then made with the before mode unless
        // that mode is 0.
        QFile::remove(target);
        if (c.before != 0)
            put(target, "lama", c.before);
        const QString finished = c.folder + QStringLiteral("/selesai.db");
        // The finished file is always 0600, so a result such as 0640 or 0604 can only have come
        // from the old target.
        put(finished, "baru dan utuh", 0600);
        DurableFile file(target, c.mode);
        ASSERT_TRUE(file.commitFile(finished)) << file.errorString().toStdString();
        EXPECT_EQ(bytesOf(target), QByteArray("baru dan utuh"));
        EXPECT_EQ(modeOf(target), c.after);
        // The finished file is moved, not copied: it is gone from its own folder, even across file
        // systems, and no temporary copy stays beside the target.
        EXPECT_FALSE(QFileInfo::exists(finished));
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("data.db")});
    }

    // A finished file that cannot be read or moved: the target stays.
    put(target, "lama", 0640);
    DurableFile file(target, DurableFile::Mode::KeepTarget);
    // A finished file that does not exist makes commitFile fail with a message.
    EXPECT_FALSE(file.commitFile(other.filePath(QStringLiteral("tidak ada.db"))));
    EXPECT_FALSE(file.errorString().isEmpty());
    const QString folderInTheWay = dir.filePath(QStringLiteral("folder.db"));
    ASSERT_TRUE(QDir().mkdir(folderInTheWay));
    const QString finished = other.filePath(QStringLiteral("selesai.db"));
    put(finished, "baru", 0600);
    // The target is a directory, so the commit must fail and leave the finished file where it was,
    // with its bytes.
    DurableFile intoAFolder(folderInTheWay);
    EXPECT_FALSE(intoAFolder.commitFile(finished));
    EXPECT_EQ(bytesOf(finished), QByteArray("baru"));
    EXPECT_EQ(bytesOf(target), QByteArray("lama"));
    // Neither failure changed data.db's content or mode.
    EXPECT_EQ(modeOf(target), 0640u);
}

TEST(DurableFile, ALinkIsFollowedAndStays)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("data.csv"));
    const QString link = dir.filePath(QStringLiteral("link.csv"));
    put(real, "lama", 0600);
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(link).constData()), 0);
    // Replacing through a symbolic link writes the file it points at and leaves the link itself as
    // a link.
    EXPECT_TRUE(DurableFile::replace(link, "baru").ok());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(real), QByteArray("baru"));
}

}  // namespace
