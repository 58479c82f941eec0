// The text loader on real files.

#include "CLibKOVAQEL/ClsLoadText.h"

#include "Platform/ComError.h"
#include "Platform/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace {

class LoadTextTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ClsLoadText txt;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    QByteArray read(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QStringList lines(int from, int to)
    {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << txt.Line(i);
        return out;
    }
};

TEST_F(LoadTextTest, LinesOfAFileSplitAtCrLf)
{
    struct Case {
        QByteArray bytes;
        int lines;
        QStringList text;  // lines 0 to Lines
    };
    const std::vector<Case> cases = {
        {"H\r\nA\r\nB\r\n", 3, {"H", "A", "B", ""}},
        {"H\r\nA\r\nB", 2, {"H", "A", "B"}},
        {"H\nA\nB\n", 0, {"H\nA\nB\n"}},
        {"H\rA\r\n\r\nB;;\r\n", 3, {"H\rA", "", "B;;", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        txt.LoadFR(write(QStringLiteral("f.csv"), c.bytes));
        EXPECT_EQ(txt.ErrorNum(), 0);
        EXPECT_TRUE(txt.ErrorMsg().isEmpty());
        EXPECT_EQ(txt.Lines(), c.lines);
        EXPECT_EQ(lines(0, c.lines), c.text);
        EXPECT_EQ(txt.Line(-1), QString());
        EXPECT_EQ(txt.Line(c.lines + 1), QString());
    }
}

TEST_F(LoadTextTest, BytesAreWindows1252Characters)
{
    txt.LoadFR(write(QStringLiteral("f.csv"), QByteArray("Caf\xe9 \x80 10\r\nx")));
    EXPECT_EQ(txt.Line(0), QStringLiteral("Caf\u00e9 \u20ac 10"));
}

TEST_F(LoadTextTest, MissingOrEmptyFileKeepsTheLines)
{
    txt.LoadFR(write(QStringLiteral("good.csv"), "H\r\nA\r\n"));
    ASSERT_EQ(txt.Lines(), 2);
    for (const QString &path : {write(QStringLiteral("empty.csv"), QByteArray()), dir.filePath(QStringLiteral("none.csv")),
                                dir.path(), QString()}) {
        SCOPED_TRACE(path.toStdString());
        txt.LoadFR(path);
        EXPECT_EQ(txt.ErrorNum(), static_cast<int32_t>(0x80040001));
        EXPECT_EQ(txt.ErrorNum(), -2147221503);
        EXPECT_EQ(txt.ErrorMsg(), QStringLiteral("File Does Not Exist"));
        EXPECT_EQ(txt.Lines(), 2);
        EXPECT_EQ(txt.Line(1), QStringLiteral("A"));
        EXPECT_FALSE(txt.Load1(path).isValid());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.csv"))));
    // A new object starts with no lines.
    ClsLoadText fresh;
    fresh.LoadFR(dir.filePath(QStringLiteral("none.csv")));
    EXPECT_EQ(fresh.Lines(), 0);
}

TEST_F(LoadTextTest, LoadFRRaisesPercentDoneOnceAndLetsEventsRun)
{
    std::vector<std::pair<int32_t, int32_t>> calls;
    txt.PercentDone = [&](int32_t percent, int32_t maxIdx, bool &) { calls.emplace_back(percent, maxIdx); };
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    txt.LoadFR(write(QStringLiteral("f.csv"), "H\r\nA\r\nB\r\n"));
    EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int32_t>>{{2, 0}}));
    EXPECT_TRUE(ran);
}

TEST_F(LoadTextTest, Load1ReturnsTheWholeTextWhateverTheBlockSize)
{
    txt.LoadFR(write(QStringLiteral("f.csv"), "H\r\nA\r\n"));
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += "line " + QByteArray::number(i) + " \xe9\r\n";
    const QString path = write(QStringLiteral("big.csv"), bytes);
    EXPECT_EQ(txt.BlockSize(), 524288000);
    const QVariant whole = txt.Load1(path);
    EXPECT_EQ(whole.toString().size(), bytes.size());
    EXPECT_EQ(txt.Lines(), 0);
    EXPECT_EQ(txt.Line(0), QString());

    txt.setBlockSize(100);
    EXPECT_EQ(txt.Load1(path).toString(), whole.toString());
    EXPECT_TRUE(whole.toString().endsWith(QStringLiteral("line 999 \u00e9\r\n")));
    // Out-of-range block sizes are corrected and stored back.
    txt.setBlockSize(0);
    txt.Load1(path);
    EXPECT_EQ(txt.BlockSize(), 327680000);
    txt.setBlockSize(700000000);
    txt.Load1(path);
    EXPECT_EQ(txt.BlockSize(), 655350000);
}

TEST_F(LoadTextTest, LoadCutsEachBlockIntoLinesNumberedFromOne)
{
    // A line ends at a CR (with the LF after it); the rest from ";;" on is dropped.
    txt.Load(write(QStringLiteral("f.txt"), "H\r\nA\rB\r\n  ;;dropped\r\nand this\r\n"));
    EXPECT_EQ(txt.ErrorNum(), 0);
    EXPECT_EQ(txt.Lines(), 3);
    EXPECT_EQ(lines(0, 4), (QStringList{"", "H", "A", "B", ""}));
    // Without any CR, at a LF.
    txt.Load(write(QStringLiteral("f.txt"), "C\nD\nE"));
    EXPECT_EQ(lines(1, txt.Lines()), (QStringList{"C", "D", "E"}));

    // Blocks of 4 bytes: a line across a block boundary becomes two lines.
    std::vector<std::pair<int32_t, int32_t>> calls;
    txt.PercentDone = [&](int32_t percent, int32_t maxIdx, bool &) { calls.emplace_back(percent, maxIdx); };
    txt.setBlockSize(4);
    txt.Load(write(QStringLiteral("g.txt"), "abcdef\r\ngh"));
    EXPECT_EQ(lines(1, txt.Lines()), (QStringList{"abcd", "ef", "gh"}));
    EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {2, 2}}));

    // A handler may stop the load.
    txt.PercentDone = [&](int32_t, int32_t, bool &cancel) { cancel = true; };
    txt.Load(write(QStringLiteral("g.txt"), "abcdef\r\ngh"));
    EXPECT_EQ(lines(1, txt.Lines()), QStringList{"abcd"});
}

TEST_F(LoadTextTest, LargeFilesGiveEveryLineWhole)
{
    // Files larger than the loader reads at a time: line ends and line
    // contents fall on every offset of its reads, one line is longer than
    // a read, and every byte value occurs.
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    all.replace('\r', 'r').replace('\n', 'n');
    QList<QByteArray> rows;
    for (int i = 0; rows.size() < 9000; ++i) {
        QByteArray row = "1;" + QByteArray::number(i) + ";PT Maju \x80\x8a\x9f\xe9;";
        row += all.mid(i % 256, i % 97);
        rows << row;
        if (i == 4000)
            rows << QByteArray(700 * 1024, 'x') + "\x93" + QByteArray(3, ' ');
        if (i % 50 == 0)
            rows << QByteArray();
    }

    struct Case {
        const char *name;
        QByteArray end;     // between two lines
        bool finalEnd;      // the file ends with one
    };
    const std::vector<Case> cases = {{"CR LF", "\r\n", true}, {"CR LF, last line open", "\r\n", false},
                                     {"LF", "\n", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = rows.join(c.end);
        if (c.finalEnd)
            bytes += c.end;
        const QString path = write(QStringLiteral("large.csv"), bytes);
        QStringList expected;
        for (const QByteArray &row : rows)
            expected << Platform::Cp1252::decode(row);

        txt.LoadFR(path);
        if (c.end == "\r\n") {
            QStringList fr = expected;
            if (c.finalEnd)
                fr << QString();
            ASSERT_EQ(txt.Lines(), fr.size() - 1);
            EXPECT_EQ(lines(0, txt.Lines()), fr);
        } else {
            ASSERT_EQ(txt.Lines(), 0);
            EXPECT_EQ(txt.Line(0), Platform::Cp1252::decode(bytes));
        }

        txt.Load(path);
        ASSERT_EQ(txt.Lines(), expected.size());
        EXPECT_EQ(lines(1, txt.Lines()), expected);
        EXPECT_EQ(txt.Load1(path).toString(), Platform::Cp1252::decode(bytes));
    }
}

TEST_F(LoadTextTest, ALineEndOnEitherSideOfAPowerOfTwoOffset)
{
    // Wherever a file is read in pieces, a CR LF may fall across two of them.
    for (int k = 12; k <= 20; ++k) {
        for (int d = -2; d <= 0; ++d) {
            const QByteArray first((1 << k) + d, '\xe9');
            SCOPED_TRACE(first.size());
            const QString path = write(QStringLiteral("f.csv"), first + "\r\nb\x80\r\nc");
            const QStringList expected = {QString(first.size(), QChar(0xe9)), QStringLiteral("b\u20ac"), "c"};
            txt.LoadFR(path);
            ASSERT_EQ(txt.Lines(), 2);
            EXPECT_EQ(lines(0, 2), expected);
            txt.Load(path);
            ASSERT_EQ(txt.Lines(), 3);
            EXPECT_EQ(lines(1, 3), expected);
        }
    }
}

TEST_F(LoadTextTest, LoadCutsAtLfOnlyWhereNoCrFollowsInTheBlock)
{
    // One CR far behind many LF lines: everything before it is one line;
    // after the last CR, lines end at LF.
    QByteArray lfLines;
    while (lfLines.size() < 600 * 1024)
        lfLines += "a;b;c\n";
    txt.Load(write(QStringLiteral("f.txt"), lfLines + "end\rtail\nlast"));
    EXPECT_EQ(lines(1, txt.Lines()), (QStringList{QString::fromLatin1(lfLines + "end"), "tail", "last"}));

    // A ";;" after many blanks, far into the file, drops the rest of it.
    QByteArray crLfLines;
    for (int i = 0; i < 100000; ++i)
        crLfLines += "a;b;c\r\n";
    txt.Load(write(QStringLiteral("g.txt"), crLfLines + QByteArray(300 * 1024, ' ') + ";;x\r\ny\r\n"));
    ASSERT_EQ(txt.Lines(), 100000);
    EXPECT_EQ(txt.Line(100000), QStringLiteral("a;b;c"));
}

TEST_F(LoadTextTest, SaveReplacesTheFile)
{
    const QString path = write(QStringLiteral("out.txt"), QByteArray(500, 'x'));
    int32_t n = 2;
    txt.CreateNew(n);
    EXPECT_EQ(txt.Lines(), 2);
    txt.setLine(1, QStringLiteral("satu \u20ac\r\n"));
    txt.setLine(2, QStringLiteral("dua\n"));
    txt.Save(path);
    EXPECT_EQ(txt.ErrorNum(), 0);
    EXPECT_EQ(read(path), QByteArray("satu \x80\r\ndua\r\n"));
    EXPECT_EQ(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(txt.BlockSize(), 52428800);

    // Read back, the same lines.
    ClsLoadText back;
    back.Load(path);
    EXPECT_EQ(back.Lines(), 2);
    EXPECT_EQ(back.Line(1), QStringLiteral("satu \u20ac"));
}

TEST_F(LoadTextTest, SaveAndCreateNewErrors)
{
    txt.Save(dir.filePath(QStringLiteral("a.txt")));
    EXPECT_EQ(txt.ErrorNum(), -2147221502);
    EXPECT_EQ(txt.ErrorMsg(), QStringLiteral("Save: There is nothing to save"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.txt"))));

    txt.CreateNew(1);
    txt.Save(QString());
    EXPECT_EQ(txt.ErrorNum(), -2147221501);
    EXPECT_EQ(txt.ErrorMsg(), QStringLiteral("Save: No File Specified"));

    const QString folder = dir.filePath(QStringLiteral("no/such/folder/a.txt"));
    txt.Save(folder);
    EXPECT_EQ(txt.ErrorNum(), -2147221500);
    EXPECT_EQ(txt.ErrorMsg(), QStringLiteral("Save: Could Not Write File ") + folder);

    txt.CreateNew(0);
    EXPECT_EQ(txt.ErrorNum(), -2147221499);
    EXPECT_FALSE(txt.ErrorMsg().isEmpty());
    EXPECT_EQ(txt.Lines(), 1);

    try {
        txt.setLine(2, QStringLiteral("x"));
        ADD_FAILURE() << "a line outside the buffer was stored";
    } catch (const Platform::ComError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("Subscript out of range"));
    }
}

TEST_F(LoadTextTest, StoredLinesAreKeptAsGivenBesideTheLinesOfTheFile)
{
    // Lines of a file with every byte value, empty lines and lines longer
    // than a read; some are replaced, by text the code page cannot hold too.
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    all.replace('\r', 'r').replace('\n', 'n');
    const QList<QByteArray> rows = {
        "H;\x80\x81",
        "1;PT Caf\xe9 Soci\xe9t\xe9",
        "",
        QByteArray(1 << 20, 'y') + "\x9f",
        "2;x",
        "3;y",
        "4;" + all,
        QByteArray(700 * 1024, 'z') + "\x93",
        "",
    };
    const QString path = write(QStringLiteral("f.csv"), rows.join("\r\n") + "\r\n");
    const QString manyCyrillic(2 << 20, QChar(0x0416));

    struct Change {
        int row;
        QString given;
        QString kept;     // what Line gives back
        QByteArray saved; // the line as Save writes it
    };
    const std::vector<Change> changes = {
        {1, QStringLiteral("\u03a9\u03bc\u03ad\u03b3\u03b1 \u4e2d\u6587 \U0001F600 \u20ac\r\n"),
         QStringLiteral("\u03a9\u03bc\u03ad\u03b3\u03b1 \u4e2d\u6587 \U0001F600 \u20ac"), "????? ?? ? \x80"},
        {2, manyCyrillic + QLatin1Char('\n'), manyCyrillic, QByteArray(manyCyrillic.size(), '?')},
        {3, QStringLiteral("short \u00e9"), QStringLiteral("short \u00e9"), "short \xe9"},
        {4, QStringLiteral("first"), QStringLiteral("first"), "first"},
        {4, QStringLiteral("second \u2014 \u0151"), QStringLiteral("second \u2014 \u0151"), "second \x97 ?"},
        {5, QStringLiteral("\r"), QString(), ""},
    };

    struct Load {
        const char *name;
        void (ClsLoadText::*load)(const QString &);
        int first;  // the number of the file's first line
    };
    for (const Load &l : {Load{"LoadFR", &ClsLoadText::LoadFR, 0}, Load{"Load", &ClsLoadText::Load, 1}}) {
        SCOPED_TRACE(l.name);
        (txt.*l.load)(path);
        QStringList kept;
        QList<QByteArray> saved = rows;
        for (const QByteArray &row : rows)
            kept << Platform::Cp1252::decode(row);
        if (l.first == 0) {  // the empty text after the last CR LF
            kept << QString();
            saved << QByteArray();
        }
        ASSERT_EQ(txt.Lines(), kept.size() - 1 + l.first);

        for (const Change &c : changes) {
            txt.setLine(l.first + c.row, c.given);
            kept[c.row] = c.kept;
            saved[c.row] = c.saved;
        }
        EXPECT_EQ(lines(l.first, txt.Lines()), kept);
        EXPECT_EQ(txt.Line(l.first + 1), changes[0].kept);

        // A search sees the stored text, and nothing of the bytes it replaced.
        EXPECT_EQ(txt.FindFirst(QStringLiteral("\u4e2d\u6587"), 1), l.first + 1);
        EXPECT_EQ(txt.FoundPos(), 7);
        EXPECT_EQ(txt.FindFirst(QStringLiteral("PT CAF"), 0), 0);
        EXPECT_EQ(txt.FindFirst(QStringLiteral("z\u201c"), 1), l.first + 7);

        // Every line loaded: stored lines in the code page, the others as the
        // bytes they were read from; after LoadFR with CR LF between the lines
        // (the last is the text after the file's last CR LF).
        const QString out = dir.filePath(QStringLiteral("out.csv"));
        txt.Save(out);
        EXPECT_EQ(txt.ErrorNum(), 0);
        const QByteArray expected = l.first == 0 ? saved.join("\r\n") : saved.join("\r\n") + "\r\n";
        EXPECT_TRUE(read(out) == expected);

        // A new load holds the file's lines only.
        (txt.*l.load)(path);
        EXPECT_EQ(txt.Line(l.first + 1), Platform::Cp1252::decode(rows[1]));
        EXPECT_EQ(txt.Line(l.first + 5), QStringLiteral("3;y"));
    }
}

TEST_F(LoadTextTest, SaveAfterLoadFRWritesBackTheFileAsItWasRead)
{
    const QByteArray files[] = {
        "Header;A\r\n1;x\r\n2;y\r\n",  // an import file: its header line and its lines
        "Header\r\n1;x",                 // no CR LF after the last line
        "one line alone",                // no CR LF at all
        "H\r\n\r\n\r\n",                  // empty lines
        "H\ra\nb\r\nc\n",                 // CR or LF alone separate nothing
    };
    for (const QByteArray &bytes : files) {
        SCOPED_TRACE(bytes.toStdString());
        txt.LoadFR(write(QStringLiteral("in.csv"), bytes));
        ASSERT_EQ(txt.ErrorNum(), 0);
        const QString out = dir.filePath(QStringLiteral("out.csv"));
        txt.Save(out);
        EXPECT_EQ(txt.ErrorNum(), 0);
        EXPECT_EQ(read(out), bytes);
    }
    // A line stored after LoadFR goes back in its place, line 0 with it.
    txt.LoadFR(write(QStringLiteral("in.csv"), "Header\r\n1;x\r\n"));
    txt.setLine(1, QStringLiteral("1;\u20ac"));
    const QString out = dir.filePath(QStringLiteral("out.csv"));
    txt.Save(out);
    EXPECT_EQ(read(out), QByteArray("Header\r\n1;\x80\r\n"));
}

// While it lives, files may grow to `bytes` bytes and no further, as on a
// full disk: a write beyond the limit fails (EFBIG) instead of ending the
// process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : previous_(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        set_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool set() const { return set_; }

private:
    void (*previous_)(int);
    rlimit old_{};
    bool set_ = false;
};

TEST_F(LoadTextTest, SaveThatCannotWriteTheWholeFileIsAnErrorAndKeepsTheOldFile)
{
    const QByteArray old = "Header;A\r\n1;lama\r\n";
    struct Case {
        int lines;
        int length;
        rlim_t room;  // bytes a file may grow to
    };
    for (const Case &c : {Case{1, 1, 0}, Case{200, 4096, 64 * 1024}}) {
        SCOPED_TRACE(c.lines);
        const QString path = write(QStringLiteral("a.txt"), old);
        txt.CreateNew(c.lines);
        for (int i = 1; i <= c.lines; ++i)
            txt.setLine(i, QString(c.length, QLatin1Char('x')));
        {
            const FileSizeLimit full(c.room);
            ASSERT_TRUE(full.set());
            txt.Save(path);
        }
        EXPECT_EQ(txt.ErrorNum(), -2147221500);
        EXPECT_EQ(txt.ErrorMsg(), QStringLiteral("Save: Could Not Write File ") + path);
        // The old file whole, and nothing of the write beside it.
        EXPECT_EQ(read(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.txt")});

        txt.Save(path);
        EXPECT_EQ(txt.ErrorNum(), 0);
        EXPECT_EQ(QFileInfo(path).size(), static_cast<qint64>(c.lines) * (c.length + 2));
    }
}

TEST_F(LoadTextTest, FindFirstAndFindNext)
{
    txt.Load(write(QStringLiteral("f.txt"), "Alpha\r\nbeta gamma\r\n\r\nGAMMA ray\r\ngamma\r\n"));
    ASSERT_EQ(txt.Lines(), 5);
    EXPECT_EQ(txt.FindFirst(QStringLiteral("Gamma"), 0), 2);
    EXPECT_EQ(txt.FoundPos(), 6);
    EXPECT_EQ(txt.FindNext(), 4);
    EXPECT_EQ(txt.FoundPos(), 1);
    EXPECT_EQ(txt.FindNext(), 5);
    EXPECT_EQ(txt.FindNext(), 0);
    EXPECT_EQ(txt.FoundPos(), 0);

    EXPECT_EQ(txt.FindFirst(QStringLiteral("GAMMA"), 1), 4);
    EXPECT_EQ(txt.FindNext(), 0);
    EXPECT_EQ(txt.FindFirst(QStringLiteral("delta"), 0), 0);
}

}  // namespace
