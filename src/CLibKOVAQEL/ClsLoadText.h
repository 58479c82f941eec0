#pragma once

// A text file held as a buffer of numbered lines. Files are read and written
// as Windows-1252 bytes, one byte per character.
//
// LoadFR reads a whole file at once and splits it at every CR LF into lines
// numbered from 0 (line 0 is the text before the first CR LF; Lines is the
// number of CR LF pairs, so a file that ends with CR LF has an empty last
// line). Load1 returns a whole file as one text. Load, CreateNew and Save
// work on lines numbered from 1.
//
// The buffer holds the lines compactly, as their Windows-1252 bytes: one
// store of the bytes of every line (line ends left out) and the offset of
// each line in it; Line makes a line's text when it is asked for. A line
// stored by setLine is kept as the text given, whatever its characters, and
// only Save maps it to the code page. The loads read a file a piece at a time
// straight into that store: no second copy of the file and no text of every
// line is held.
//
// No member raises an error except Line's Let form (an index outside the
// buffer) and FoundPos (a position beyond 16 bits); the others report through
// ErrorNum and ErrorMsg and show nothing.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <vector>

class QFile;

class ClsLoadText {
public:
    // Error numbers: the base for an object's own errors plus 1 to 5.
    static constexpr int32_t kFileDoesNotExist = static_cast<int32_t>(0x80040001);
    static constexpr int32_t kNothingToSave = static_cast<int32_t>(0x80040002);
    static constexpr int32_t kNoFileSpecified = static_cast<int32_t>(0x80040003);
    static constexpr int32_t kCouldNotWrite = static_cast<int32_t>(0x80040004);
    static constexpr int32_t kCannotCreate = static_cast<int32_t>(0x80040005);
    static constexpr int32_t kDefaultBlockSize = 524288000;

    ClsLoadText();

    // Block size in bytes of Load and Load1, and the write size of Save.
    int32_t BlockSize() const { return blockSize_; }
    void setBlockSize(int32_t value) { blockSize_ = value; }
    int32_t ErrorNum() const { return errorNum_; }
    void setErrorNum(int32_t value) { errorNum_ = value; }
    QString ErrorMsg() const { return errorMsg_; }
    void setErrorMsg(const QString &value) { errorMsg_ = value; }

    // Replaces the buffer by lLineCount empty lines numbered 1 to lLineCount.
    void CreateNew(int32_t lLineCount);

    // The character position (from 1) of the last hit of FindFirst or
    // FindNext, 0 when the last search found nothing; an Overflow error when
    // it does not fit 16 bits. The Let form does nothing.
    void setFoundPos(int32_t) {}
    int16_t FoundPos() const;

    // The line with that number; empty text when there is none.
    QString Line(int32_t lIndex) const;
    // Stores one line without one trailing LF and then one trailing CR;
    // an index outside the buffer raises "Subscript out of range".
    void setLine(int32_t lIndex, const QString &text);

    // The line count (the highest line number); the Let form does nothing.
    int32_t Lines() const { return lines_; }
    void setLines(int32_t) {}

    // Reads the file in blocks of BlockSize bytes into lines numbered from 1,
    // each block cut on its own at CR (a following LF skipped) or, without
    // a CR, at LF; the rest of a block that begins with ";;" is dropped.
    // PercentDone after each full block; a handler may cancel.
    void Load(const QString &szFileName);
    // The whole file as one text (an empty variant when nothing was read);
    // the line buffer is emptied.
    QVariant Load1(const QString &szFileName);
    // Writes lines 1 to Lines, each ended by CR LF, replacing the file whole
    // or not at all, owner-only (Platform::DurableFile); after LoadFR, lines
    // 0 to Lines with CR LF between them, so that the file comes back as it
    // was read. A file that cannot be written whole (a full disk) is Could
    // Not Write, and the file is left as it was.
    void Save(const QString &szFileName);
    // The number of the first line (from 1) that holds szText, 0 when none;
    // nCase not 0: the case of letters counts.
    int32_t FindFirst(const QString &szText, int16_t nCase);
    // The number of the next line after the last hit that holds the text.
    int32_t FindNext();
    // Reads the whole file and splits it at CR LF into lines numbered from 0.
    void LoadFR(const QString &szFileName);

    // Raised by LoadFR once and by Load after each full block.
    std::function<void(int32_t Percent, int32_t MaxIdx, bool &Cancel)> PercentDone;

private:
    void resetError();
    void setError(int32_t number, const QString &text);
    void raisePercentDone(int32_t percent, int32_t maxIdx, bool &cancel);
    // The start of every load: clears the error and opens `file`; when it can
    // be read, empties the buffer, its lines to be numbered from `base`, else
    // sets File Does Not Exist and gives false.
    bool startLoad(QFile &file, int32_t base);
    // Corrects BlockSize for reading as Load and Load1 do and returns it.
    int32_t readBlockSize();
    int32_t searchFrom(int32_t first);

    // Empties the buffer and gives back its memory.
    void clearBuffer();
    // The number of lines in the buffer (which may be one more than Lines).
    qint64 count() const { return starts_.empty() ? 0 : static_cast<qint64>(starts_.size()) - 1; }
    // Appends a line of n bytes to the buffer.
    void appendLine(const char *p, qsizetype n);

    int32_t blockSize_ = kDefaultBlockSize;
    int32_t errorNum_ = 0;
    QString errorMsg_;

    // Line k of the buffer (numbered base_ + k) is bytes_[starts_[k],
    // starts_[k + 1]) unless it has been stored by setLine; starts_ is empty
    // or one longer than the buffer.
    std::vector<char> bytes_;
    std::vector<qint64> starts_;
    // Empty until a line is stored; then for each line 0, or 1 + the index
    // of its text in changed_.
    std::vector<uint32_t> changedAt_;
    std::vector<QString> changed_;
    // The empty lines of CreateNew are null texts, those of a file are not.
    bool nullEmptyLines_ = false;
    int32_t base_ = 0;   // number of the buffer's first line
    int32_t lines_ = 0;  // returned by Lines

    QString findText_;
    bool findCase_ = false;
    int32_t findLine_ = 0;
    int32_t foundPos_ = 0;
};
