#include "CLibKOVAQEL/ClsLoadText.h"

#include "CLibKOVAQEL/LibSupport.h"
#include "Platform/TextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <new>

namespace {

const QString kFileDoesNotExistText = QStringLiteral("File Does Not Exist");
constexpr int32_t kZeroBlockSize = 327680000;
constexpr int32_t kMaxBlockSize = 655350000;
constexpr int32_t kSaveBlockSize = 52428800;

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
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() <= 0) {
        file.close();
        return false;
    }
    return true;
}

// Up to n bytes from the file's current position (fewer at its end).
QByteArray readBlock(QFile &file, qint64 n)
{
    const qint64 left = file.size() - file.pos();
    return file.read(std::min(n, std::max<qint64>(left, 0)));
}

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
    buffer_.clear();
    lines_ = 0;
    base_ = base;
    return true;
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

    const QString text = Platform::Cp1252::decode(file.readAll());
    file.close();

    // Split at every CR LF; CR or LF alone separates nothing.
    const QStringView view(text);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = view.indexOf(QLatin1String("\r\n"), from);
        if (at < 0) {
            buffer_.push_back(view.mid(from).toString());
            break;
        }
        buffer_.push_back(view.mid(from, at - from).toString());
        from = at + 2;
    }
    lines_ = static_cast<int32_t>(buffer_.size()) - 1;

    bool cancel = false;
    raisePercentDone(lines_ - 1, 0, cancel);
    processPendingEvents();
}

QVariant ClsLoadText::Load1(const QString &szFileName)
{
    QFile file(szFileName);
    if (!startLoad(file, 0))
        return QVariant();

    // Read in blocks, but hand back the whole text.
    const int32_t block = readBlockSize();
    QByteArray bytes;
    bytes.reserve(file.size());
    while (!file.atEnd()) {
        const QByteArray part = readBlock(file, block);
        if (part.isEmpty())
            break;
        bytes += part;
    }
    file.close();
    return QVariant(Platform::Cp1252::decode(bytes));
}

void ClsLoadText::Load(const QString &szFileName)
{
    QFile file(szFileName);
    if (!startLoad(file, 1))
        return;

    const int32_t block = readBlockSize();
    const qint64 size = file.size();
    const auto fullBlocks = static_cast<int32_t>(size / block);

    // Each block is cut into lines on its own.
    const auto cut = [this](const QString &text) {
        QStringView rest(text);
        while (!rest.isEmpty()) {
            // The rest of the block, without its leading blanks, begins
            // with ";;": drop it.
            qsizetype lead = 0;
            while (lead < rest.size() && rest.at(lead) == QLatin1Char(' '))
                ++lead;
            if (rest.mid(lead).startsWith(QLatin1String(";;")))
                break;
            qsizetype end = rest.indexOf(QLatin1Char('\r'));
            qsizetype next;
            if (end >= 0) {
                next = end + 1;
                if (next < rest.size() && rest.at(next) == QLatin1Char('\n'))
                    ++next;
            } else {
                end = rest.indexOf(QLatin1Char('\n'));
                if (end >= 0) {
                    next = end + 1;
                } else {
                    end = rest.size();
                    next = end;
                }
            }
            buffer_.push_back(rest.left(end).toString());
            lines_ = static_cast<int32_t>(buffer_.size());
            rest = rest.mid(next);
            processPendingEvents();
        }
    };

    for (int32_t k = 1; k <= fullBlocks; ++k) {
        cut(Platform::Cp1252::decode(readBlock(file, block)));
        bool cancel = false;
        raisePercentDone(k, fullBlocks, cancel);
        if (cancel) {
            file.close();
            return;
        }
    }
    const QByteArray tail = readBlock(file, size);
    if (!tail.isEmpty())
        cut(Platform::Cp1252::decode(tail));
    file.close();
}

void ClsLoadText::Save(const QString &szFileName)
{
    if (lines_ == 0) {
        setError(kNothingToSave, QStringLiteral("Save: There is nothing to save"));
        return;
    }
    if (szFileName.isEmpty()) {
        setError(kNoFileSpecified, QStringLiteral("Save: No File Specified"));
        return;
    }
    resetError();
    // The file is replaced: a shorter text leaves nothing of the old one.
    QFile file(szFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setError(kCouldNotWrite, QStringLiteral("Save: Could Not Write File ") + szFileName);
        return;
    }
    if (blockSize_ >= 0)
        blockSize_ = kSaveBlockSize;

    QString collected;
    for (int32_t i = 1; i <= lines_; ++i) {
        collected += Line(i);
        collected += Platform::TextFile::kCrLf;
        if (collected.size() >= blockSize_) {
            file.write(Platform::Cp1252::encode(collected));
            collected.clear();
        }
    }
    if (!collected.isEmpty())
        file.write(Platform::Cp1252::encode(collected));
    file.close();
}

void ClsLoadText::CreateNew(int32_t lLineCount)
{
    resetError();
    if (lLineCount < 1) {
        setError(kCannotCreate, QStringLiteral("Subscript out of range"));
        return;
    }
    try {
        std::vector<QString> lines(static_cast<size_t>(lLineCount));
        buffer_.swap(lines);
    } catch (const std::bad_alloc &) {
        setError(kCannotCreate, QStringLiteral("Out of memory"));
        return;
    }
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
    if (i < 0 || i >= static_cast<qint64>(buffer_.size()))
        return QString();
    return buffer_[static_cast<size_t>(i)];
}

void ClsLoadText::setLine(int32_t lIndex, const QString &text)
{
    const qint64 i = static_cast<qint64>(lIndex) - base_;
    if (i < 0 || i >= static_cast<qint64>(buffer_.size()))
        LibSupport::raise(LibSupport::err::SubscriptOutOfRange);
    QString t = text;
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    buffer_[static_cast<size_t>(i)] = t;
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
