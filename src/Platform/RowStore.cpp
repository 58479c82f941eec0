// The compact storage of a record set's rows (see RowStore.h).

#include "Platform/RowStore.h"

#include "Platform/DataAccessInternal.h"
#include "Platform/IsoDate.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace Platform::detail {

namespace {

// Chunks start at 4 KiB and double up to 1 MiB. A request above a quarter of the largest chunk
// gets a chunk of its own.
constexpr size_t kFirstChunk = 4 * 1024;
constexpr size_t kLargestChunk = 1024 * 1024;

// Texts up to this length are looked up in their column's pool.
constexpr uint32_t kPooledBytes = 40;
// A column's pool is given up once most texts turn out different: checked
// when the texts looked up reach this count, and each doubling of it.
constexpr uint32_t kPoolCheck = 4096;

// memcpy moves the bit pattern unchanged, so a double survives the round trip through a payload
// slot exactly, NaN and -0.0 included.
uint64_t bitsOf(double d)
{
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

double doubleOf(uint64_t u)
{
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

// Mixes the length in first, then eight bytes at a time, and finally any remainder under eight
// bytes as one zero-padded word. intern keeps only the upper 32 bits.
uint64_t hashBytes(const char *p, uint32_t n)
{
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * 0xC2B2AE3D27D4EB4Full);
    while (n >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
        p += 8;
        n -= 8;
    }
    if (n) {
        uint64_t w = 0;
        std::memcpy(&w, p, n);
        h = (h ^ w) * 0x94D049BB133111EBull;
    }
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return h;
}

// A payload or table slot packs two 32-bit halves: low holds an offset or entry number, high a
// length or hash.
uint32_t low(uint64_t v) { return static_cast<uint32_t>(v); }
uint32_t high(uint64_t v) { return static_cast<uint32_t>(v >> 32); }
uint64_t pair(uint32_t lo, uint32_t hi) { return static_cast<uint64_t>(hi) << 32 | lo; }

}  // namespace

// ---------------------------------------------------------------- arena

void Arena::clear()
{
    // Frees every chunk, including those given to single large requests, so no earlier row or
    // pooled text may be read afterwards.
    for (std::byte *c : chunks_)
        std::free(c);
    chunks_.clear();
    next_ = nullptr;
    left_ = 0;
    chunkSize_ = 0;
}

std::byte *Arena::allocateSlow(size_t bytes)
{
    // Reserving first means the push_back below cannot throw once malloc has succeeded, so no
    // chunk goes unrecorded.
    chunks_.reserve(chunks_.size() + 1);
    // Large requests leave next_ and left_ alone, so small allocations keep filling the current
    // chunk.
    if (bytes > kLargestChunk / 4) {
        // A chunk of its own; the current one goes on being used.
        auto *p = static_cast<std::byte *>(std::malloc(bytes));
        if (!p)
            throw std::bad_alloc();
        chunks_.push_back(p);
        return p;
    }
    // Each new chunk doubles the last one, capped at 1 MiB, giving 4 KiB, 8 KiB, 16 KiB and so on.
    // It grows further only when the request is larger.
    chunkSize_ = chunkSize_ ? std::min(chunkSize_ * 2, kLargestChunk) : kFirstChunk;
    while (chunkSize_ < bytes)
        chunkSize_ *= 2;
    auto *p = static_cast<std::byte *>(std::malloc(chunkSize_));
    if (!p)
        throw std::bad_alloc();
    chunks_.push_back(p);
    // The request takes the start of the new chunk and the rest becomes the free space. Whatever
    // was left in the previous chunk is no longer used.
    next_ = p + bytes;
    left_ = chunkSize_ - bytes;
    return p;
}

// ---------------------------------------------------------------- pools

struct RowStore::Pool {
    struct Entry {
        const char *bytes;
        uint32_t size;
        uint32_t uses;
        QString text;  // made on first read once more than one row holds it
    };
    std::vector<Entry> entries;
    // The size is a power of two, so a mask replaces modulo. Storing the entry number plus one
    // keeps 0 free to mark an empty slot.
    std::vector<uint64_t> table;  // high: hash bits, low: entry number + 1 (0: a free slot)
    uint32_t lookups = 0;
    uint32_t nextCheck = kPoolCheck;
    int last = -1;  // the entry of the text before, which the next one often repeats
    bool active = true;
};

RowStore::RowStore() = default;
RowStore::~RowStore() = default;

// Rows stored before a reset point into freed chunks and cleared pools, so none may be read after
// it.
void RowStore::reset(int columns, int tables)
{
    pools_.clear();
    arena_.clear();
    columns_ = columns;
    tables_ = tables;
    // Row layout: bytes 0-3 hold the capacity and 4-7 are zero. Then come one 8-byte payload per
    // column, one tag byte per column, and the rowids aligned to 8; variable bytes follow fixed_.
    // With 3 columns and 2 tables, tags start at 32, rowids at (32 + 3 + 7) & ~7 = 40, and fixed_
    // = 56.
    tagsAt_ = 8 + 8 * static_cast<size_t>(columns);
    rowidsAt_ = (tagsAt_ + static_cast<size_t>(columns) + 7) & ~size_t(7);
    fixed_ = rowidsAt_ + 8 * static_cast<size_t>(tables);
    pools_.resize(static_cast<size_t>(columns));
    payload_.assign(static_cast<size_t>(columns), 0);
    tagScratch_.assign(static_cast<size_t>(columns), Null);
    pending_.clear();
    pending_.reserve(static_cast<size_t>(columns));
}

// The number of the text in the column's pool; -1 when the column keeps its
// texts in its rows.
int RowStore::intern(int column, const char *p, uint32_t n)
{
    Pool &pool = pools_[static_cast<size_t>(column)];
    if (!pool.active)
        return -1;
    // The check runs at 4096 lookups and at each doubling. More than three quarters distinct
    // entries turns the pool off for good, e.g. 3073 entries at 4096 lookups (12292 > 12288). The
    // table is released but the entries stay, since rows already refer to them.
    if (++pool.lookups == pool.nextCheck) {
        // Mostly different texts (a document number): sharing gains nothing.
        if (pool.entries.size() * 4 > static_cast<size_t>(pool.lookups) * 3) {
            pool.active = false;
            std::vector<uint64_t>().swap(pool.table);
            return -1;
        }
        // Doubling saturates at the largest uint32_t rather than wrapping to a count that lookups
        // has already passed.
        pool.nextCheck = pool.nextCheck * 2 < pool.nextCheck ? std::numeric_limits<uint32_t>::max() : pool.nextCheck * 2;
    }
    // A repeat of the text just seen is matched without hashing.
    if (pool.last >= 0) {
        Pool::Entry &e = pool.entries[static_cast<size_t>(pool.last)];
        if (e.size == n && std::memcmp(e.bytes, p, n) == 0) {
            ++e.uses;
            return pool.last;
        }
    }
    // Rehashing uses the hash bits kept in each slot, so no text is hashed again. The first table
    // has 64 slots.
    if (pool.entries.size() * 2 >= pool.table.size()) {
        // Grow the table to keep it at most half full.
        const size_t size = pool.table.empty() ? 64 : pool.table.size() * 2;
        std::vector<uint64_t> grown(size, 0);
        for (uint64_t s : pool.table) {
            if (!s)
                continue;
            size_t k = high(s) & (size - 1);
            while (grown[k])
                k = (k + 1) & (size - 1);
            grown[k] = s;
        }
        pool.table.swap(grown);
    }
    const uint32_t h = high(hashBytes(p, n));
    const size_t mask = pool.table.size() - 1;
    size_t k = h & mask;
    // Linear probing stops at a free slot, which exists because the table is kept at most half
    // full. Equal hash bits only make a candidate until size and bytes also match.
    while (const uint64_t s = pool.table[k]) {
        if (high(s) == h) {
            Pool::Entry &e = pool.entries[low(s) - 1];
            if (e.size == n && std::memcmp(e.bytes, p, n) == 0) {
                ++e.uses;
                pool.last = static_cast<int>(low(s) - 1);
                return pool.last;
            }
        }
        k = (k + 1) & mask;
    }
    // The bytes are copied into the arena because sqlite's text buffer changes with the next step.
    // An empty text still takes one byte.
    char *bytes = reinterpret_cast<char *>(arena_.allocate(n ? n : 1));
    std::memcpy(bytes, p, n);
    pool.entries.push_back({bytes, n, 1, QString()});
    // k is the free slot where the probe above stopped.
    pool.table[k] = pair(static_cast<uint32_t>(pool.entries.size()), h);
    pool.last = static_cast<int>(pool.entries.size() - 1);
    return pool.last;
}

// ---------------------------------------------------------------- storing

std::byte *RowStore::finish(const uint64_t *payload, const uint8_t *tags, const long long *rowids, int pending,
                            size_t pendingBytes, std::byte *reuse)
{
    const size_t size = fixed_ + pendingBytes;
    // The capacity and the offsets are 32-bit, so a larger row cannot be addressed.
    if (size > std::numeric_limits<uint32_t>::max())
        fail(hr::E_FAIL_, QStringLiteral("A row of the record set is too large to be held in memory."));
    uint32_t capacity = 0;
    if (reuse)
        std::memcpy(&capacity, reuse, 4);
    // A reused row keeps its place when the new contents fit its recorded capacity. Otherwise a
    // fresh row comes from the arena.
    std::byte *row = reuse && size <= capacity ? reuse : arena_.allocate(size);
    if (row != reuse) {
        // The capacity is recorded rounded up to a multiple of 8, e.g. 61 bytes as 64.
        capacity = static_cast<uint32_t>((size + 7) & ~size_t(7));
        std::memcpy(row, &capacity, 4);
    }
    std::memset(row + 4, 0, 4);
    // Payloads are copied first. The slots of variable columns may hold stale scratch values, and
    // the loop below overwrites them with offset and length.
    std::memcpy(row + 8, payload, 8 * static_cast<size_t>(columns_));
    std::memcpy(row + tagsAt_, tags, static_cast<size_t>(columns_));
    std::memcpy(row + rowidsAt_, rowids, 8 * static_cast<size_t>(tables_));
    size_t at = fixed_;
    for (int k = 0; k < pending; ++k) {
        const Pending &t = pending_[static_cast<size_t>(k)];
        if (t.n)
            std::memcpy(row + at, t.p, t.n);
        // A UTF-16 length is stored in characters (n / 2), every other kind in bytes. value()
        // reads each back the same way.
        const uint64_t ref = pair(static_cast<uint32_t>(at), tags[t.column] == Utf16 ? t.n / 2 : t.n);
        std::memcpy(row + 8 + 8 * static_cast<size_t>(t.column), &ref, 8);
        at += t.n;
    }
    return row;
}

std::byte *RowStore::storeResult(sqlite3_stmt *st, const DataType *types, const int *rowidColumns)
{
    uint64_t *payload = payload_.data();
    uint8_t *tags = tagScratch_.data();
    int pending = 0;
    size_t pendingBytes = 0;
    const auto keep = [&](int i, uint8_t tag, const void *p, int n) {
        tags[i] = tag;
        pending_[static_cast<size_t>(pending++)] = {p, static_cast<uint32_t>(n), i};
        pendingBytes += static_cast<size_t>(n);
    };
    // At most one part per column goes into the row, so pending_ never needs more entries than
    // there are columns.
    pending_.resize(static_cast<size_t>(columns_));
    for (int i = 0; i < columns_; ++i) {
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL:
            tags[i] = Null;
            payload[i] = 0;
            break;
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(st, i);
            // An integer in a Double column becomes a double, and one in a Boolean column becomes
            // 0 or 1, so the declared type decides what reads back.
            if (types[i] == DataType::Double) {
                tags[i] = Double;
                payload[i] = bitsOf(static_cast<double>(v));
            } else if (types[i] == DataType::Boolean) {
                tags[i] = Bool;
                payload[i] = v != 0;
            } else {
                tags[i] = Int;
                payload[i] = static_cast<uint64_t>(v);
            }
            break;
        }
        case SQLITE_FLOAT:
            tags[i] = Double;
            payload[i] = bitsOf(sqlite3_column_double(st, i));
            break;
        case SQLITE_TEXT: {
            const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
            const int n = sqlite3_column_bytes(st, i);
            if (types[i] == DataType::Date) {
                // ISO text in a Date column is kept as its Julian day. Text that is no valid date
                // falls through to the text cases below.
                if (isIsoDateShape(p, n)) {
                    const QDate d = isoDate(p);
                    if (d.isValid()) {
                        tags[i] = Date;
                        payload[i] = static_cast<uint64_t>(d.toJulianDay());
                        break;
                    }
                } else if (n == 19) {
                    const Value v = textValue(p, n, DataType::Date);
                    if (v.typeId() == QMetaType::QDate) {
                        tags[i] = Date;
                        payload[i] = static_cast<uint64_t>(v.toDate().toJulianDay());
                        break;
                    }
                    if (v.typeId() == QMetaType::QDateTime) {
                        keep(i, DateTimeUtf8, p, n);
                        break;
                    }
                }
            }
            // Short texts are shared through the column's pool while it is active. Longer ones,
            // and those of a pool that has been given up, are copied into the row as UTF-8.
            if (static_cast<uint32_t>(n) <= kPooledBytes) {
                const int id = intern(i, p, static_cast<uint32_t>(n));
                if (id >= 0) {
                    tags[i] = Pooled;
                    payload[i] = static_cast<uint32_t>(id);
                    break;
                }
            }
            keep(i, Utf8, p, n);
            break;
        }
        default:
            // Blobs and any other column type are copied as raw bytes.
            keep(i, Blob, sqlite3_column_blob(st, i), sqlite3_column_bytes(st, i));
            break;
        }
    }
    // Up to eight rowids stay on the stack; more tables use a vector.
    long long rowids[8];
    std::vector<long long> many;
    long long *ids = rowids;
    if (tables_ > 8) {
        many.resize(static_cast<size_t>(tables_));
        ids = many.data();
    }
    for (int t = 0; t < tables_; ++t)
        ids[t] = rowidColumns[t] >= 0 ? sqlite3_column_int64(st, rowidColumns[t]) : 0;
    return finish(payload, tags, ids, pending, pendingBytes, nullptr);
}

// Returns nullptr and builds no row for a value it cannot keep. That covers an unlisted type, a
// null or overlong QString, and an empty non-null QByteArray.
std::byte *RowStore::storeValues(const Value *values, const long long *rowids, std::byte *reuse)
{
    uint64_t *payload = payload_.data();
    uint8_t *tags = tagScratch_.data();
    pending_.resize(static_cast<size_t>(columns_));
    int pending = 0;
    size_t pendingBytes = 0;
    const auto keep = [&](int i, uint8_t tag, const void *p, size_t n) {
        tags[i] = tag;
        pending_[static_cast<size_t>(pending++)] = {p, static_cast<uint32_t>(n), i};
        pendingBytes += n;
    };
    for (int i = 0; i < columns_; ++i) {
        const Value &v = values[i];
        payload[i] = 0;
        if (!v.isValid()) {
            tags[i] = Null;
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::LongLong:
            tags[i] = Int;
            // Values are read straight through constData, so only the listed types are accepted; a
            // QVariant holding an int falls to default.
            payload[i] = static_cast<uint64_t>(*static_cast<const qlonglong *>(v.constData()));
            break;
        case QMetaType::Double:
            tags[i] = Double;
            payload[i] = bitsOf(*static_cast<const double *>(v.constData()));
            break;
        case QMetaType::Bool:
            tags[i] = Bool;
            payload[i] = *static_cast<const bool *>(v.constData()) ? 1 : 0;
            break;
        case QMetaType::QDate:
            tags[i] = Date;
            payload[i] = static_cast<uint64_t>(static_cast<const QDate *>(v.constData())->toJulianDay());
            break;
        case QMetaType::QString: {
            const QString &s = *static_cast<const QString *>(v.constData());
            if (s.isNull() || static_cast<size_t>(s.size()) > std::numeric_limits<uint32_t>::max() / 2)
                return nullptr;
            // Strings are kept as raw UTF-16, two bytes per character, with no conversion.
            keep(i, Utf16, s.constData(), static_cast<size_t>(s.size()) * 2);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
            if (b.isNull()) {
                // A null byte array is kept as a zero-length blob, which value() turns back into a
                // null QByteArray.
                keep(i, Blob, nullptr, 0);
            } else if (b.isEmpty() || static_cast<size_t>(b.size()) > std::numeric_limits<uint32_t>::max()) {
                return nullptr;  // an empty, not null, byte array reads back as null
            } else {
                keep(i, Blob, b.constData(), static_cast<size_t>(b.size()));
            }
            break;
        }
        default:
            return nullptr;
        }
    }
    return finish(payload, tags, rowids, pending, pendingBytes, reuse);
}

// ---------------------------------------------------------------- reading

Value RowStore::value(const std::byte *row, int column) const
{
    uint64_t u;
    // The slot is read first; the column's tag then decides whether it holds a number, a pool
    // index or an offset and length.
    std::memcpy(&u, row + 8 + 8 * static_cast<size_t>(column), 8);
    switch (tags(row)[column]) {
    case Null: return Value();
    case Int: return Value(static_cast<qlonglong>(u));
    case Double: return Value(doubleOf(u));
    case Bool: return Value(u != 0);
    case Date: return Value(QDate::fromJulianDay(static_cast<qint64>(u)));
    case Utf8: return Value(QString::fromUtf8(reinterpret_cast<const char *>(row) + low(u), high(u)));
    case Pooled: {
        // A text held by one row is converted on each read. Once shared, the converted QString is
        // cached in the entry so later reads reuse it.
        Pool::Entry &e = pools_[static_cast<size_t>(column)].entries[low(u)];
        if (e.uses < 2)
            return Value(QString::fromUtf8(e.bytes, e.size));
        if (e.text.isNull())
            e.text = QString::fromUtf8(e.bytes, e.size);
        return Value(e.text);
    }
    // Date-time text is parsed again on every read.
    case DateTimeUtf8: return textValue(reinterpret_cast<const char *>(row) + low(u), static_cast<int>(high(u)), DataType::Date);
    case Utf16: {
        QString s(static_cast<qsizetype>(high(u)), Qt::Uninitialized);
        if (high(u))
            std::memcpy(s.data(), row + low(u), static_cast<size_t>(high(u)) * 2);
        return Value(s);
    }
    case Blob:
        if (high(u) == 0)
            return Value(QByteArray());
        return Value(QByteArray(reinterpret_cast<const char *>(row) + low(u), static_cast<qsizetype>(high(u))));
    default: return Value();
    }
}

void RowStore::read(const std::byte *row, int column, Value &out) const
{
    uint64_t u;
    std::memcpy(&u, row + 8 + 8 * static_cast<size_t>(column), 8);
    // Sets out directly for the common kinds; the remaining tags are built by value() and
    // assigned.
    switch (tags(row)[column]) {
    case Null: out.clear(); return;
    case Int: out.setValue(static_cast<qlonglong>(u)); return;
    case Double: out.setValue(doubleOf(u)); return;
    case Bool: out.setValue(u != 0); return;
    case Date: out.setValue(QDate::fromJulianDay(static_cast<qint64>(u))); return;
    case Utf8: out.setValue(QString::fromUtf8(reinterpret_cast<const char *>(row) + low(u), high(u))); return;
    case Pooled: {
        Pool::Entry &e = pools_[static_cast<size_t>(column)].entries[low(u)];
        if (e.uses < 2) {
            out.setValue(QString::fromUtf8(e.bytes, e.size));
            return;
        }
        if (e.text.isNull())
            e.text = QString::fromUtf8(e.bytes, e.size);
        out.setValue(e.text);
        return;
    }
    default: out = value(row, column); return;
    }
}

long long RowStore::rowid(const std::byte *row, int table) const
{
    long long id;
    // Rowids sit at rowidsAt_, 8 bytes per table.
    std::memcpy(&id, row + rowidsAt_ + 8 * static_cast<size_t>(table), 8);
    return id;
}

}  // namespace Platform::detail
