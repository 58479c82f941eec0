#include "CLibKOVAQEL/ClsLoadText.h"

#include "CLibKOVAQEL/LibSupport.h"
#include "Platform/DurableFile.h"
#include "Platform/TextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

const QString kFileDoesNotExistText = QStringLiteral("File Does Not Exist");
constexpr int32_t kZeroBlockSize = 327680000;
constexpr int32_t kMaxBlockSize = 655350000;
constexpr int32_t kSaveBlockSize = 52428800;
// Bytes read from the file at a time: a file is never held whole beside its
// lines.
constexpr qsizetype kReadSize = 256 * 1024;

// The size of a read buffer for `bytes` bytes still to read: no larger than
// they need (one byte more, so that the read that finds the end of the file
// does not grow it), so that a small file does not cost a whole piece.
size_t readBufferSize(qint64 bytes)
{
    return static_cast<size_t>(std::clamp<qint64>(bytes + 1, 1, kReadSize));
}

// Lets pending window events run, when there is an application to run them.
void processPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// Opens a file for reading; false for a missing, unreadable or empty one.
bool openForReading(QFile &file)
{
    const QFileInfo info(file.fileName());
    if (file.fileName().isEmpty() || !info.isFile())
        return false;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    if (file.size() <= 0) {
        file.close();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- decoding

bool isHighByte(unsigned char b) { return (b & 0xE0) == 0x80; }  // 0x80 to 0x9F

// `dst` holds the n bytes at p widened one to one (as Latin-1); puts the
// characters of the bytes 0x80 to 0x9F in their places.
void fixHighBytes(const char *p, qsizetype n, char16_t *dst)
{
    const char16_t *high = Platform::Cp1252::kHighCharacters;
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i top3 = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i c1 = _mm_set1_epi8(static_cast<char>(0x80));
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, top3), c1)));
        while (hits) {
            const qsizetype k = i + __builtin_ctz(hits);
            hits &= hits - 1;
            dst[k] = high[static_cast<unsigned char>(p[k]) - 0x80];
        }
    }
#endif
    for (; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        if (isHighByte(b))
            dst[i] = high[b - 0x80];
    }
}

bool hasHighByte(const char *p, qsizetype n)
{
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i top3 = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i c1 = _mm_set1_epi8(static_cast<char>(0x80));
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, top3), c1)))
            return true;
    }
#endif
    for (; i < n; ++i)
        if (isHighByte(static_cast<unsigned char>(p[i])))
            return true;
    return false;
}

// The text of n Windows-1252 bytes, allocated at its exact size; p is not
// null (no bytes make the empty text, not the null one).
QString decodeLine(const char *p, qsizetype n)
{
    QString text = QString::fromLatin1(p, n);
    if (hasHighByte(p, n))
        fixHighBytes(p, n, reinterpret_cast<char16_t *>(text.data()));
    return text;
}

// Appends the text of n Windows-1252 bytes to `text`.
void appendDecoded(QString &text, const char *p, qsizetype n)
{
    const qsizetype at = text.size();
    text.append(QLatin1String(p, n));
    if (hasHighByte(p, n))
        fixHighBytes(p, n, reinterpret_cast<char16_t *>(text.data()) + at);
}

// ---------------------------------------------------------------- reading

// The bytes of a file from its current position up to `limit`, read a piece
// at a time into `store` and held from the current position on: what has
// been consumed is dropped before more is read. The store grows only for a
// piece of text longer than itself.
class ByteWindow {
public:
    ByteWindow(QFile &file, qint64 limit, std::vector<char> &store)
        : file_(file), buf_(store), next_(file.pos()), limit_(limit)
    {
        if (buf_.empty())
            buf_.resize(readBufferSize(std::min(limit_, file.size()) - next_));
    }

    const char *data() const { return buf_.data() + begin_; }
    qsizetype size() const { return len_ - begin_; }
    // The file offset of data().
    qint64 pos() const { return next_ - size(); }
    void consume(qsizetype n) { begin_ += n; }

    // Reads more bytes after those held; false at the limit or the end of the file.
    bool more()
    {
        if (next_ >= limit_)
            return false;
        if (begin_ > 0) {
            std::memmove(buf_.data(), buf_.data() + begin_, static_cast<size_t>(len_ - begin_));
            len_ -= begin_;
            begin_ = 0;
        }
        if (len_ == static_cast<qsizetype>(buf_.size()))
            buf_.resize(buf_.size() * 2);
        const qint64 room = static_cast<qint64>(buf_.size()) - len_;
        const qint64 got = file_.read(buf_.data() + len_, std::min(room, limit_ - next_));
        if (got <= 0) {
            limit_ = next_;
            return false;
        }
        len_ += got;
        next_ += got;
        return true;
    }

    // At least n bytes held, unless the limit comes first.
    bool hold(qsizetype n)
    {
        while (size() < n)
            if (!more())
                return false;
        return true;
    }

    // The offset (from data()) of the first byte c at or after `from`,
    // reading on as far as needed; -1 when there is none before the limit.
    qsizetype find(char c, qsizetype from)
    {
        for (;;) {
            if (from < size()) {
                const void *hit = std::memchr(data() + from, c, static_cast<size_t>(size() - from));
                if (hit)
                    return static_cast<const char *>(hit) - data();
                from = size();
            }
            if (!more())
                return -1;
        }
    }

private:
    QFile &file_;
    std::vector<char> &buf_;
    qsizetype begin_ = 0;  // offset in buf_ of the first byte held
    qsizetype len_ = 0;    // bytes of buf_ in use
    qint64 next_;          // file offset of the next byte to read
    qint64 limit_;
};

// The file offset of the last CR in [from, to), -1 when there is none; read
// from the end backwards, so that a file of CR LF lines costs one piece.
qint64 lastCrIn(QFile &file, qint64 from, qint64 to, std::vector<char> &store)
{
    if (store.empty())
        store.resize(readBufferSize(to - from));
    qint64 end = to;
    while (end > from) {
        const qint64 start = std::max(from, end - static_cast<qint64>(store.size()));
        if (!file.seek(start))
            return -1;
        const qint64 got = file.read(store.data(), end - start);
        if (got <= 0)
            return -1;
        if (const void *hit = memrchr(store.data(), '\r', static_cast<size_t>(got)))
            return start + (static_cast<const char *>(hit) - store.data());
        end = start;
    }
    return -1;
}

// How many lines a file of `fileSize` bytes holds, from the `ends` line ends
// among its first `sample` bytes (a little more, so that the estimate is
// seldom short).
size_t estimatedLines(qint64 fileSize, qsizetype sample, qsizetype ends)
{
    if (sample <= 0)
        return 1;
    const double perByte = static_cast<double>(ends) / static_cast<double>(sample);
    return static_cast<size_t>(perByte * static_cast<double>(fileSize) * 1.1) + 16;
}

qsizetype countCrLf(const char *p, qsizetype n)
{
    qsizetype count = 0;
    for (qsizetype i = 1; i < n; ++i)
        count += (p[i] == '\n' && p[i - 1] == '\r');
    return count;
}

// Gives back what a list of line offsets reserved well beyond its lines.
void trimReserve(std::vector<qint64> &starts)
{
    if (starts.capacity() - starts.size() > starts.size() / 4 + 1024)
        starts.shrink_to_fit();
}

// Room for the bytes of every line of a file of `fileSize` bytes (never more
// than the file): reserved once, so that the store is never copied to grow.
// What a load leaves unused of it is never written, so it takes no memory.
void reserveBytes(std::vector<char> &bytes, qint64 fileSize)
{
    bytes.reserve(static_cast<size_t>(fileSize));
}

const char kNoBytes[1] = {0};

}  // namespace

ClsLoadText::ClsLoadText() = default;

void ClsLoadText::resetError()
{
    errorNum_ = 0;
    errorMsg_.clear();
}

void ClsLoadText::setError(int32_t number, const QString &text)
{
    errorNum_ = number;
    errorMsg_ = text;
}

void ClsLoadText::raisePercentDone(int32_t percent, int32_t maxIdx, bool &cancel)
{
    if (PercentDone)
        PercentDone(percent, maxIdx, cancel);
}

bool ClsLoadText::startLoad(QFile &file, int32_t base)
{
    resetError();
    if (!openForReading(file)) {
        setError(kFileDoesNotExist, kFileDoesNotExistText);
        return false;
    }
    clearBuffer();
    lines_ = 0;
    base_ = base;
    return true;
}

void ClsLoadText::clearBuffer()
{
    std::vector<char>().swap(bytes_);
    std::vector<qint64>().swap(starts_);
    std::vector<uint32_t>().swap(changedAt_);
    std::vector<QString>().swap(changed_);
    nullEmptyLines_ = false;
}

void ClsLoadText::appendLine(const char *p, qsizetype n)
{
    if (starts_.empty())
        starts_.push_back(0);
    bytes_.insert(bytes_.end(), p, p + n);
    starts_.push_back(static_cast<qint64>(bytes_.size()));
}

int32_t ClsLoadText::readBlockSize()
{
    if (blockSize_ <= 0)
        blockSize_ = kZeroBlockSize;
    else if (blockSize_ > kMaxBlockSize)
        blockSize_ = kMaxBlockSize;
    return blockSize_;
}

void ClsLoadText::LoadFR(const QString &szFileName)
{
    QFile file(szFileName);
    if (!startLoad(file, 0))
        return;

    // Split at every CR LF; CR or LF alone separates nothing. Each line's
    // bytes go to the store as soon as its CR LF is read.
    std::vector<char> store;
    ByteWindow bytes(file, std::numeric_limits<qint64>::max(), store);
    reserveBytes(bytes_, file.size());
    if (bytes.more())
        starts_.reserve(estimatedLines(file.size(), bytes.size(), countCrLf(bytes.data(), bytes.size())) + 1);
    qsizetype from = 0;
    for (;;) {
        const qsizetype lf = bytes.find('\n', from);
        if (lf < 0)
            break;
        if (lf > 0 && bytes.data()[lf - 1] == '\r') {
            appendLine(bytes.data(), lf - 1);
            bytes.consume(lf + 1);
            from = 0;
        } else {
            from = lf + 1;
        }
    }
    appendLine(bytes.data(), bytes.size());
    file.close();
    trimReserve(starts_);
    lines_ = static_cast<int32_t>(count()) - 1;

    bool cancel = false;
    raisePercentDone(lines_ - 1, 0, cancel);
    processPendingEvents();
}

QVariant ClsLoadText::Load1(const QString &szFileName)
{
    QFile file(szFileName);
    if (!startLoad(file, 0))
        return QVariant();

    // Read in blocks, but hand back the whole text, decoded as it is read.
    readBlockSize();
    QString text;
    text.reserve(file.size());
    std::vector<char> store(readBufferSize(file.size()));
    for (;;) {
        const qint64 got = file.read(store.data(), static_cast<qint64>(store.size()));
        if (got <= 0)
            break;
        appendDecoded(text, store.data(), got);
    }
    file.close();
    return QVariant(text);
}

void ClsLoadText::Load(const QString &szFileName)
{
    QFile file(szFileName);
    if (!startLoad(file, 1))
        return;

    const int32_t block = readBlockSize();
    const qint64 size = file.size();
    const auto fullBlocks = static_cast<int32_t>(size / block);
    std::vector<char> store;
    bool reserved = false;
    reserveBytes(bytes_, size);

    // Each block, [from, to) of the file, is cut into lines on its own.
    const auto cut = [&](qint64 from, qint64 to) {
        // Whether the rest of the block holds a CR decides where a line ends.
        const qint64 lastCr = lastCrIn(file, from, to, store);
        if (!file.seek(from))
            return;
        ByteWindow rest(file, to, store);
        if (!reserved && rest.more()) {
            reserved = true;
            const char end = lastCr >= 0 ? '\r' : '\n';
            starts_.reserve(estimatedLines(size, rest.size(), std::count(rest.data(), rest.data() + rest.size(), end)) +
                            static_cast<size_t>(fullBlocks) + 1);
        }
        while (rest.hold(1)) {
            // The rest of the block, without its leading blanks, begins
            // with ";;": drop it.
            qsizetype lead = 0;
            for (;;) {
                while (lead < rest.size() && rest.data()[lead] == ' ')
                    ++lead;
                if (lead < rest.size() || !rest.more())
                    break;
            }
            if (rest.hold(lead + 2) && rest.data()[lead] == ';' && rest.data()[lead + 1] == ';')
                break;
            qsizetype end = -1;
            qsizetype next = 0;
            if (rest.pos() <= lastCr) {
                end = rest.find('\r', 0);
                if (end >= 0) {
                    next = end + 1;
                    if (rest.hold(next + 1) && rest.data()[next] == '\n')
                        ++next;
                }
            } else {
                end = rest.find('\n', 0);
                if (end >= 0)
                    next = end + 1;
            }
            if (end < 0)
                end = next = rest.size();
            appendLine(rest.data(), end);
            lines_ = static_cast<int32_t>(count());
            rest.consume(next);
            processPendingEvents();
        }
    };

    for (int32_t k = 1; k <= fullBlocks; ++k) {
        cut(static_cast<qint64>(k - 1) * block, static_cast<qint64>(k) * block);
        bool cancel = false;
        raisePercentDone(k, fullBlocks, cancel);
        if (cancel) {
            file.close();
            trimReserve(starts_);
            return;
        }
    }
    const qint64 tailFrom = static_cast<qint64>(fullBlocks) * block;
    const qint64 tailTo = file.size();
    if (tailTo > tailFrom)
        cut(tailFrom, tailTo);
    file.close();
    trimReserve(starts_);
}

void ClsLoadText::Save(const QString &szFileName)
{
    if (count() == 0) {
        setError(kNothingToSave, QStringLiteral("Save: There is nothing to save"));
        return;
    }
    if (szFileName.isEmpty()) {
        setError(kNoFileSpecified, QStringLiteral("Save: No File Specified"));
        return;
    }
    resetError();
    // The file is replaced whole or not at all (DurableFile.h): a shorter
    // text leaves nothing of the old one, and a write that fails leaves the
    // old one as it was.
    Platform::DurableFile file(szFileName);
    if (!file.open()) {
        setError(kCouldNotWrite, QStringLiteral("Save: Could Not Write File ") + szFileName);
        return;
    }
    if (blockSize_ >= 0)
        blockSize_ = kSaveBlockSize;

    // A line read from a file is written as the bytes it was read from (the
    // bytes its text is made of), a stored line in the code page. The lines
    // of LoadFR (from 0) go back as the file held them: line 0 too, CR LF
    // between them and none after the last, the text after the last CR LF.
    const bool fromZero = base_ == 0;
    bool written = true;
    const auto write = [&](const QByteArray &bytes) { written = written && file.write(bytes); };
    QByteArray collected;
    for (int32_t i = fromZero ? 0 : 1; i <= lines_; ++i) {
        const qint64 k = static_cast<qint64>(i) - base_;
        if (k >= 0 && k < count()) {
            const auto at = static_cast<size_t>(k);
            if (!changedAt_.empty() && changedAt_[at] != 0)
                collected += Platform::Cp1252::encode(changed_[changedAt_[at] - 1]);
            else
                collected.append(bytes_.data() + starts_[at], static_cast<qsizetype>(starts_[at + 1] - starts_[at]));
        }
        if (!fromZero || i < lines_)
            collected += "\r\n";
        if (collected.size() >= blockSize_) {
            write(collected);
            collected.clear();
        }
    }
    if (!collected.isEmpty())
        write(collected);
    // A file not written whole (a full disk) is not saved.
    if (!written || !file.commit())
        setError(kCouldNotWrite, QStringLiteral("Save: Could Not Write File ") + szFileName);
}

void ClsLoadText::CreateNew(int32_t lLineCount)
{
    resetError();
    if (lLineCount < 1) {
        setError(kCannotCreate, QStringLiteral("Subscript out of range"));
        return;
    }
    try {
        std::vector<qint64> starts(static_cast<size_t>(lLineCount) + 1, 0);
        clearBuffer();
        starts_.swap(starts);
    } catch (const std::bad_alloc &) {
        setError(kCannotCreate, QStringLiteral("Out of memory"));
        return;
    }
    nullEmptyLines_ = true;
    base_ = 1;
    lines_ = lLineCount;
}

int16_t ClsLoadText::FoundPos() const
{
    if (foundPos_ > 32767)
        LibSupport::raise(LibSupport::err::Overflow);
    return static_cast<int16_t>(foundPos_);
}

QString ClsLoadText::Line(int32_t lIndex) const
{
    const qint64 i = static_cast<qint64>(lIndex) - base_;
    if (i < 0 || i >= count())
        return QString();
    const auto k = static_cast<size_t>(i);
    if (!changedAt_.empty() && changedAt_[k] != 0)
        return changed_[changedAt_[k] - 1];
    const qint64 n = starts_[k + 1] - starts_[k];
    if (n == 0)
        return nullEmptyLines_ ? QString() : decodeLine(kNoBytes, 0);
    return decodeLine(bytes_.data() + starts_[k], static_cast<qsizetype>(n));
}

void ClsLoadText::setLine(int32_t lIndex, const QString &text)
{
    const qint64 i = static_cast<qint64>(lIndex) - base_;
    if (i < 0 || i >= count())
        LibSupport::raise(LibSupport::err::SubscriptOutOfRange);
    QString t = text;
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    // The line's bytes stay in the store, unused from now on.
    if (changedAt_.empty())
        changedAt_.assign(static_cast<size_t>(count()), 0);
    uint32_t &slot = changedAt_[static_cast<size_t>(i)];
    if (slot != 0) {
        changed_[slot - 1] = t;
    } else {
        changed_.push_back(t);
        slot = static_cast<uint32_t>(changed_.size());
    }
}

int32_t ClsLoadText::searchFrom(int32_t first)
{
    for (int32_t i = std::max(first, 1); i <= lines_; ++i) {
        const QString line = findCase_ ? Line(i) : Line(i).toUpper();
        // An empty line holds nothing, not even the empty text.
        const qsizetype at = line.isEmpty() ? -1 : line.indexOf(findText_);
        if (at >= 0) {
            findLine_ = i;
            foundPos_ = static_cast<int32_t>(at) + 1;
            return i;
        }
    }
    foundPos_ = 0;
    return 0;
}

int32_t ClsLoadText::FindFirst(const QString &szText, int16_t nCase)
{
    foundPos_ = 0;
    findCase_ = nCase != 0;
    findText_ = findCase_ ? szText : szText.toUpper();
    findLine_ = 0;
    return searchFrom(1);
}

int32_t ClsLoadText::FindNext()
{
    return searchFrom(findLine_ + 1);
}
