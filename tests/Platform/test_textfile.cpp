/*
 * Tests that the Cp1252 codec turns every byte into one character and back, maps the listed
 * high-range bytes to their characters, and writes one question mark for each character it cannot
 * map. They then test that the text-file helpers write and read those bytes unchanged, truncate an
 * older longer file, and fail on a missing file or a place that cannot be written. Each file test
 * works in its own QTemporaryDir, which is removed when it goes out of scope. bytesOf reads the
 * raw bytes back, so a test can check the encoding on disk and not only the decoded text.
 */
#include "Platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace Cp = Platform::Cp1252;
namespace TF = Platform::TextFile;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file and an empty file look
// the same here; the tests use TF::read, which has no value for a missing file, to tell them
// apart.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = Cp::decode(all);
    // Each byte decodes to exactly one QChar, so the loops below can index text by the byte's
    // value.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Cp::encode(text), all);

    // Outside 0x80-0x9F a byte is the character of the same number.
    for (int b = 0; b < 256; ++b) {
        if (b < 0x80 || b >= 0xA0) {
            EXPECT_EQ(text.at(b).unicode(), b) << b;
        }
    }
    // The five bytes the code page leaves open read as the C1 controls.
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text.at(b).unicode(), b) << b;
}

TEST(Cp1252, TheHighRangeMapsToItsCharacters)
{
    struct Case { unsigned char byte; char16_t ch; };
    const Case cases[] = {
        {0x80, u'€'}, {0x82, u'‚'}, {0x83, u'ƒ'}, {0x84, u'„'}, {0x85, u'…'}, {0x86, u'†'}, {0x87, u'‡'},
        {0x88, u'ˆ'}, {0x89, u'‰'}, {0x8A, u'Š'}, {0x8B, u'‹'}, {0x8C, u'Œ'}, {0x8E, u'Ž'},
        {0x91, u'\u2018'}, {0x92, u'\u2019'}, {0x93, u'\u201C'}, {0x94, u'\u201D'}, {0x95, u'•'},
        {0x96, u'–'}, {0x97, u'—'}, {0x98, u'˜'}, {0x99, u'™'}, {0x9A, u'š'}, {0x9B, u'›'}, {0x9C, u'œ'},
        {0x9E, u'ž'}, {0x9F, u'Ÿ'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.byte));
        const QString s(QChar(c.ch));
        EXPECT_EQ(Cp::encode(s), QByteArray(1, static_cast<char>(c.byte)));
        EXPECT_EQ(Cp::decode(QByteArray(1, static_cast<char>(c.byte))), s);
    }
    // The euro sign and the accented letter each become one byte, and the ASCII around them passes
    // through unchanged.
    EXPECT_EQ(Cp::encode(QStringLiteral("Rp 1.000 € é")), QByteArray("Rp 1.000 \x80 \xE9"));
}

TEST(Cp1252, UnmappableCharactersBecomeOneQuestionMarkEach)
{
    struct Case { QString text; QByteArray bytes; };
    const Case cases[] = {
        {QStringLiteral("ā"), "?"},
        {QStringLiteral("a\u0080b"), "a?b"},               // a C1 control the code page gives a character
        {QStringLiteral("x\U0001F600y"), "x?y"},           // a surrogate pair is one character
        {QStringLiteral("\U0001F600\U0001F601"), "??"},
        {QString(QChar(0xD800)) + QLatin1Char('z'), "?z"}, // a lone half
        {QStringLiteral("日本"), "??"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Cp::encode(c.text), c.bytes) << c.text.toStdString();
}

TEST(TextFile, WritesAndReadsBytesExactly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.txt"));

    // The text mixes CRLF, bare LF and bare CR, so the exact bytes below show that write keeps
    // line endings as given.
    const QString text = QStringLiteral("a;b\r\nline two\nbare LF\rbare CR\r\n€ ü");
    ASSERT_TRUE(TF::write(path, text));
    EXPECT_EQ(bytesOf(path), QByteArray("a;b\r\nline two\nbare LF\rbare CR\r\n\x80 \xFC"));
    EXPECT_EQ(TF::read(path), text);

    // writeLines ends every line with CRLF, the last and the empty one included; an empty list
    // gives an empty file, which reads back as an empty string and not as no value.
    ASSERT_TRUE(TF::writeLines(path, {QStringLiteral("one"), QString(), QStringLiteral("three")}));
    EXPECT_EQ(bytesOf(path), QByteArray("one\r\n\r\nthree\r\n"));
    ASSERT_TRUE(TF::writeLines(path, {}));
    EXPECT_EQ(bytesOf(path), QByteArray());
    EXPECT_EQ(TF::read(path), QString());
}

TEST(TextFile, WriteTruncatesALongerFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    // A 1000-byte file comes first, so a write that did not truncate would leave x's after
    // "short".
    ASSERT_TRUE(TF::write(path, QString(1000, QLatin1Char('x'))));
    ASSERT_TRUE(TF::write(path, QStringLiteral("short")));
    EXPECT_EQ(bytesOf(path), QByteArray("short"));
}

TEST(TextFile, MissingOrUnwritablePlacesFail)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(TF::read(dir.filePath(QStringLiteral("missing.txt"))).has_value());
    EXPECT_FALSE(TF::write(dir.filePath(QStringLiteral("no/such/folder/out.txt")), QStringLiteral("x")));
    // Opening the folder's own path for writing fails.
    EXPECT_FALSE(TF::write(dir.path(), QStringLiteral("x")));  // a folder
}

}  // namespace
