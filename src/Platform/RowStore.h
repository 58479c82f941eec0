#pragma once

// Private to the data access layer: the compact storage of a record set's
// rows. Each row is one block of an arena owned by the record set:
//
//   [capacity: 4 bytes][4 unused][payload: 8 bytes a column][tag: 1 byte a column, padded to 8]
//   [rowid: 8 bytes a base table][the row's own text and blob bytes]
//
// A cell is its tag and its payload: Null; a whole number; a double; a
// truth value; a date as its Julian day; a text or blob of the row (offset
// from the block's start and length); a text of the column's pool (its
// number there). Texts are kept as the bytes they were stored as and made
// into a QString when read. Short texts that repeat down a column (the own
// tax number, branch and document codes, counterparties, dates kept as text)
// are kept once in the column's pool, and the QString of a pooled text that
// more than one row holds is made once and then shared.
//
// A cell decodes to exactly the value the layer read before it was stored:
// what cannot be stored so (a value of another type given by a caller) makes
// storeValues refuse the row, which then keeps values of its own.

#include "Platform/DataAccess.h"

#include <sqlcipher/sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::detail {

// Memory handed out in growing chunks and let go all at once.
class Arena {
public:
    Arena() = default;
    ~Arena() { clear(); }
    Arena(const Arena &) = delete;
    Arena &operator=(const Arena &) = delete;

    // `bytes` bytes, 8-aligned, uninitialised; throws std::bad_alloc.
    std::byte *allocate(size_t bytes)
    {
        bytes = (bytes + 7) & ~size_t(7);
        if (bytes > left_)
            return allocateSlow(bytes);
        std::byte *p = next_;
        next_ += bytes;
        left_ -= bytes;
        return p;
    }
    void clear();

private:
    std::byte *allocateSlow(size_t bytes);
    std::vector<std::byte *> chunks_;
    std::byte *next_ = nullptr;
    size_t left_ = 0;
    size_t chunkSize_ = 0;
};

class RowStore {
public:
    enum Tag : uint8_t {
        Null,
        Int,           // qlonglong
        Double,        // double
        Bool,          // bool
        Date,          // QDate by its Julian day
        Utf8,          // row's bytes: QString::fromUtf8
        Pooled,        // the column's pool: QString::fromUtf8, shared
        DateTimeUtf8,  // row's bytes of "yyyy-MM-dd HH:mm:ss", read again as the layer reads dates
        Utf16,         // row's UTF-16 code units: a QString given by a caller
        Blob,          // row's bytes: QByteArray (length 0: the null QByteArray)
    };

    RowStore();
    ~RowStore();
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    // Lets every row go and sets the shape of the rows to come.
    void reset(int columns, int tables);

    // The current result row of `st` as the layer reads it: column i as of
    // `types[i]`, the rowid of base table t from result column
    // `rowidColumns[t]` (0 when that is -1).
    std::byte *storeResult(sqlite3_stmt *st, const DataType *types, const int *rowidColumns);

    // `values` (one a column) and `rowids` (one a table) as a row; nullptr
    // when a value has no compact form. Writes over `reuse` when the row
    // fits in it (a row of this store that is let go).
    std::byte *storeValues(const Value *values, const long long *rowids, std::byte *reuse);

    Value value(const std::byte *row, int column) const;
    // The same value into `out`, reusing what it holds where it can.
    void read(const std::byte *row, int column, Value &out) const;
    bool isNull(const std::byte *row, int column) const { return tags(row)[column] == Null; }
    long long rowid(const std::byte *row, int table) const;

private:
    struct Pool;
    const uint8_t *tags(const std::byte *row) const { return reinterpret_cast<const uint8_t *>(row + tagsAt_); }
    std::byte *finish(const uint64_t *payload, const uint8_t *tags, const long long *rowids, int pending,
                      size_t pendingBytes, std::byte *reuse);
    int intern(int column, const char *p, uint32_t n);

    int columns_ = 0;
    int tables_ = 0;
    size_t tagsAt_ = 0;
    size_t rowidsAt_ = 0;
    size_t fixed_ = 0;  // bytes of a row without its own texts
    Arena arena_;
    mutable std::vector<Pool> pools_;  // texts made into a QString on first read

    // Scratch of the row being stored.
    struct Pending {
        const void *p;
        uint32_t n;  // bytes
        int column;
    };
    std::vector<uint64_t> payload_;
    std::vector<uint8_t> tagScratch_;
    std::vector<Pending> pending_;
};

}  // namespace Platform::detail
