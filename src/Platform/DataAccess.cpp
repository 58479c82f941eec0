/*
 * Wraps an SQLite (SQLCipher) database in a connection and record-set model. Connection opens a
 * keyed file, caches prepared statements and tracks one explicit transaction. Recordset reads a
 * whole query result into in-memory rows, which Field objects read and write by column index.
 * Reading goes through load: it prepares the statement once for column metadata, then, where it
 * can, rewrites the select list to also fetch each base table's rowid. Edits stay on the current
 * row beside a snapshot of its original values until Update, or a move that calls finishEdit,
 * writes them back as an INSERT or as rowid-keyed UPDATEs guarded by the originals. bindValue and
 * storedValue convert Value variants to and from SQLite storage classes, with dates kept as ISO
 * text.
 */
#include "Platform/DataAccess.h"

#include "Platform/Regional.h"
#include "Platform/RegistryStore.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Platform {

namespace {

// Source name carried by every ComError thrown from this file.
const QString kSource = QStringLiteral("DataAccess");

// Declared no-return, so callers rely on nothing after a failed check running.
[[noreturn]] void fail(uint32_t number, const QString &text) { throw ComError(number, text, kSource); }

// Wraps a name in double quotes and doubles any embedded quote, so a"b becomes "a""b" and a table
// or column name can be spliced into SQL as an identifier.
QString quoteIdent(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Accepts only ASCII letters, digits and underscores, not starting with a digit. Savepoint names
// are checked with it because they are concatenated into SQL unquoted.
bool isIdentifier(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// Maps a declared type to a DataType by substring tests in a fixed order, and stores a single
// parenthesised number as the defined size. The order matters: LONGTEXT is tested before TEXT and
// BIGINT before INT, and DATETIME falls to Date. VARCHAR(20) gives Text with size 20.
// DECIMAL(10,2) gives Double with size 0, because the pattern needs the number alone in the
// parentheses. An unknown name gives Text.
DataType typeFromDeclared(const QString &decl, int *size)
{
    *size = 0;
    // Expression columns have no declared type; Empty tells load to infer the type from the data.
    if (decl.isEmpty())
        return DataType::Empty;
    const QString d = decl.toUpper();
    static const QRegularExpression sizeRe(QStringLiteral("\\((\\d+)\\)"));
    const auto m = sizeRe.match(d);
    if (m.hasMatch())
        *size = m.captured(1).toInt();
    if (d.contains(QLatin1String("LONGTEXT")) || d.contains(QLatin1String("MEMO")) || d.contains(QLatin1String("CLOB")))
        return DataType::LongText;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")))
        return DataType::Text;
    if (d.contains(QLatin1String("BIGINT")))
        return DataType::BigInt;
    if (d.contains(QLatin1String("INT")))
        return DataType::Integer;
    if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIME")))
        return DataType::Date;
    // BIT must match the whole declaration, unlike the other names, which match as substrings.
    if (d.contains(QLatin1String("BOOL")) || d == QLatin1String("BIT"))
        return DataType::Boolean;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")) ||
        d.contains(QLatin1String("NUMERIC")) || d.contains(QLatin1String("DECIMAL")) || d.contains(QLatin1String("CURRENCY")))
        return DataType::Double;
    if (d.contains(QLatin1String("BLOB")))
        return DataType::Binary;
    return DataType::Text;
}

// "yyyy-MM-dd" read straight from the stored bytes; invalid when it is not a date.
QDate isoDate(const char *p)
{
    // Only the digit positions are tested here; the caller checks the dashes and the length. A
    // month or day out of range yields an invalid QDate.
    for (int k : {0, 1, 2, 3, 5, 6, 8, 9})
        if (p[k] < '0' || p[k] > '9')
            return QDate();
    const auto num = [p](int from, int count) {
        int v = 0;
        for (int k = from; k < from + count; ++k)
            v = v * 10 + (p[k] - '0');
        return v;
    };
    return QDate(num(0, 4), num(5, 2), num(8, 2));
}

// Only Date columns try to parse. A text shaped yyyy-MM-dd becomes a QDate. One shaped yyyy-MM-dd
// HH:mm:ss becomes a QDateTime, or a QDate when the time is midnight, matching how bindValue
// writes them. Any other text, and text in any other column type, is kept as a UTF-8 string.
Value textValue(const char *p, int n, DataType type)
{
    if (type == DataType::Date) {
        if (n == 10 && p[4] == '-' && p[7] == '-') {
            const QDate d = isoDate(p);
            if (d.isValid())
                return Value(d);
        } else if (n == 19 && p[4] == '-' && p[10] == ' ') {
            const QDateTime dt = QDateTime::fromString(QString::fromLatin1(p, n), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (dt.isValid())
                return dt.time() == QTime(0, 0) ? Value(dt.date()) : Value(dt);
        }
    }
    return Value(QString::fromUtf8(p, n));
}

// A column of the current result row whose storage class is `storage`.
Value storedValue(sqlite3_stmt *st, int i, int storage, DataType type)
{
    // An integer in a Double column becomes a double, and one in a Boolean column becomes true
    // when nonzero. The Value type thus follows the column rather than the storage class.
    switch (storage) {
    case SQLITE_NULL:
        return Value();
    case SQLITE_INTEGER:
        if (type == DataType::Double)
            return Value(static_cast<double>(sqlite3_column_int64(st, i)));
        if (type == DataType::Boolean)
            return Value(sqlite3_column_int64(st, i) != 0);
        return Value(static_cast<qlonglong>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(st, i));
    case SQLITE_TEXT: {
        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        return textValue(p, sqlite3_column_bytes(st, i), type);
    }
    // Only SQLITE_BLOB reaches here; its bytes are copied into a QByteArray.
    default: {
        const void *p = sqlite3_column_blob(st, i);
        return Value(QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(st, i)));
    }
    }
}

// Convenience for callers that have not already read the storage class.
Value readColumn(sqlite3_stmt *st, int i, DataType type)
{
    return storedValue(st, i, sqlite3_column_type(st, i), type);
}

// Storage kind of a value, for columns without a declared type.
DataType typeOfValue(const Value &v)
{
    // Int and LongLong both count as BigInt; any other variant type leaves the column Empty.
    switch (v.typeId()) {
    case QMetaType::QString: return DataType::Text;
    case QMetaType::LongLong:
    case QMetaType::Int: return DataType::BigInt;
    case QMetaType::Double: return DataType::Double;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return DataType::Date;
    case QMetaType::Bool: return DataType::Boolean;
    case QMetaType::QByteArray: return DataType::Binary;
    default: return DataType::Empty;
    }
}

// Strict equality of two field values (type-aware, so 0 and "" differ).
bool sameValue(const Value &a, const Value &b)
{
    // Two nulls are equal, and a null never equals a non-null.
    const bool an = isNull(a), bn = isNull(b);
    if (an || bn)
        return an == bn;
    // Values of different types are equal only when both are numeric and compare equal as doubles.
    // So Int 1 equals Double 1.0, but String "1" differs from Int 1.
    if (a.typeId() != b.typeId()) {
        const bool aNum = a.typeId() == QMetaType::LongLong || a.typeId() == QMetaType::Double || a.typeId() == QMetaType::Int;
        const bool bNum = b.typeId() == QMetaType::LongLong || b.typeId() == QMetaType::Double || b.typeId() == QMetaType::Int;
        if (aNum && bNum)
            return a.toDouble() == b.toDouble();
        return false;
    }
    return a == b;
}

// Renders a value for display: dates and numbers through Regional, booleans as True or False, byte
// arrays as lowercase hex, and nulls as nullText.
QString valueText(const Value &v, const QString &nullText)
{
    if (isNull(v))
        return nullText;
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString();
    case QMetaType::QDate: return Regional::formatDate(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return Regional::formatDate(dt.date()) + QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::Double: return Regional::numberToText(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray().toHex());
    default: return v.toString();
    }
}

// Position just after the select list of a statement: the first FROM at
// parenthesis depth 0 outside quotes; -1 when there is none.
int topLevelFrom(const QString &sql)
{
    int depth = 0;
    const int n = sql.size();
    // Quoted or bracketed text is skipped to its closing character, and a line comment to the end
    // of its line, so a FROM inside them is ignored.
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            for (++i; i < n && sql[i] != close; ++i) {
            }
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        // Depth counts parentheses. For SELECT a, (SELECT b FROM t2) FROM t1 the inner FROM is at
        // depth 1, so the index returned is that of the second FROM. The word-boundary tests on
        // both sides keep a name such as DATEFROM from matching.
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && (c == QLatin1Char('F') || c == QLatin1Char('f')) && i + 4 <= n &&
                   sql.mid(i, 4).compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0 &&
                   (i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == QLatin1Char('_'))) &&
                   (i + 4 == n || !(sql[i + 4].isLetterOrNumber() || sql[i + 4] == QLatin1Char('_')))) {
            return i;
        }
    }
    return -1;
}

// Aliases of the tables named after FROM or JOIN (lower-case table name -> alias).
QHash<QString, QString> tableAliases(const QString &sql)
{
    // Captures a table name (quoted, bracketed or bare) and an optional alias, with or without AS.
    // For FROM invoices i JOIN lines AS l the map is invoices to i and lines to l.
    static const QRegularExpression re(
        QStringLiteral("\\b(?:FROM|JOIN)\\s+(\"[^\"]+\"|\\[[^\\]]+\\]|[A-Za-z_][A-Za-z0-9_]*)(?:\\s+(?:AS\\s+)?([A-Za-z_][A-Za-z0-9_]*))?"),
        QRegularExpression::CaseInsensitiveOption);
    // A word after the table that is really a keyword, as in FROM t WHERE, is not an alias; the
    // table name itself is used instead.
    static const QStringList keywords = {
        QStringLiteral("WHERE"), QStringLiteral("INNER"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"),
        QStringLiteral("OUTER"), QStringLiteral("CROSS"), QStringLiteral("JOIN"), QStringLiteral("ON"),
        QStringLiteral("ORDER"), QStringLiteral("GROUP"), QStringLiteral("HAVING"), QStringLiteral("LIMIT"),
        QStringLiteral("UNION"), QStringLiteral("NATURAL"), QStringLiteral("USING"), QStringLiteral("EXCEPT"),
        QStringLiteral("INTERSECT"), QStringLiteral("FULL")};
    QHash<QString, QString> out;
    auto it = re.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        QString table = m.captured(1);
        if (table.startsWith(QLatin1Char('"')) || table.startsWith(QLatin1Char('[')))
            table = table.mid(1, table.size() - 2);
        QString alias = m.captured(2);
        if (alias.isEmpty() || keywords.contains(alias, Qt::CaseInsensitive))
            alias = table;
        const QString key = table.toLower();
        // The first mention of a table wins, so a table joined twice keeps the alias of its first
        // occurrence.
        if (!out.contains(key))
            out.insert(key, alias);
    }
    return out;
}

// Prefix of the added rowid columns: the k-th base table's rowid is selected as __rowid_k.
const QString kRowidPrefix = QStringLiteral("__rowid_");

// Texts repeat down a column: the own tax number, branch and document codes,
// runs of one date. While a record set is read, a text equal to the column's
// text in the row before, or a short one met recently, shares that value
// instead of being converted and allocated again.
class ColumnTexts {
public:
    Value value(const char *p, int n, DataType type)
    {
        // A text under eight bytes is packed whole into a 64-bit key: its bytes fill the low bytes
        // and its length plus one the top byte, so texts of different length never share a key.
        // The key is multiplied by a fixed constant and the top four bits pick one of 16 slots. A
        // slot holds the last key mapped to it, and a mismatch replaces its entry.
        if (n < 8) {
            quint64 key = static_cast<quint64>(n + 1) << 56;
            for (int k = 0; k < n; ++k)
                key |= static_cast<quint64>(static_cast<unsigned char>(p[k])) << (8 * k);
            const unsigned slot = static_cast<unsigned>((key * 0x9E3779B97F4A7C15ull) >> 60);
            if (shortKey_[slot] != key) {
                shortKey_[slot] = key;
                shortValue_[slot] = textValue(p, n, type);
            }
            return shortValue_[slot];
        }
        // A longer text is compared only against the previous long text of this column, byte for
        // byte.
        if (hasLast_ && last_.size() == static_cast<size_t>(n) && std::memcmp(last_.data(), p, n) == 0)
            return lastValue_;
        lastValue_ = textValue(p, n, type);
        last_.assign(p, n);
        hasLast_ = true;
        return lastValue_;
    }

private:
    // Short-text cache slots, indexed by the hashed key.
    quint64 shortKey_[16] = {};
    Value shortValue_[16];
    // Bytes of the last long text of the column and its converted value.
    std::string last_;
    Value lastValue_;
    bool hasLast_ = false;
};

}  // namespace

// ---------------------------------------------------------------- binding

void bindValue(sqlite3_stmt *st, int i, const Value &v)
{
    // Binds one value at 1-based position i, choosing the storage class from the variant type.
    // Every integral type binds as a 64-bit integer, booleans as 0 or 1, floating types as double,
    // byte arrays as blobs, and anything else as its UTF-8 text.
    if (isNull(v)) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        sqlite3_bind_int64(st, i, v.toLongLong());
        return;
    case QMetaType::Bool:
        sqlite3_bind_int64(st, i, v.toBool() ? 1 : 0);
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, i, v.toDouble());
        return;
    // Dates are bound as ISO text, which textValue reads back as a QDate in a Date column.
    case QMetaType::QDate: {
        const QByteArray t = v.toDate().toString(Qt::ISODate).toLatin1();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because t is destroyed
        // when the case returns.
        sqlite3_bind_text(st, i, t.constData(), t.size(), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A midnight date-time is stored as a plain date, so that textValue reads it back as a
        // QDate.
        const QByteArray t = (dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                                       : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))).toLatin1();
        sqlite3_bind_text(st, i, t.constData(), t.size(), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), b.size(), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i, t.constData(), t.size(), SQLITE_TRANSIENT);
        return;
    }
    }
}

// Scans semicolon-separated key=value pairs and returns the value of the first key equal to key,
// ignoring case, or a null QString when absent. Keys are trimmed but values are not. A value
// starting with a brace runs to its closing brace, so it may hold semicolons, and anything after
// that brace up to the next semicolon is dropped. For A=1;PWD={x;}}y} the PWD value is x;}y.
QString connectionTextValue(const QString &text, const QString &key)
{
    int i = 0;
    const int n = text.size();
    while (i < n) {
        int eq = text.indexOf(QLatin1Char('='), i);
        // A trailing part without an equals sign ends the scan.
        if (eq < 0)
            break;
        const QString k = text.mid(i, eq - i).trimmed();
        int j = eq + 1;
        QString value;
        if (j < n && text[j] == QLatin1Char('{')) {
            // Braced value: "}}" stands for "}".
            ++j;
            while (j < n) {
                if (text[j] == QLatin1Char('}')) {
                    if (j + 1 < n && text[j + 1] == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text[j++];
            }
            const int semi = text.indexOf(QLatin1Char(';'), j);
            i = semi < 0 ? n : semi + 1;
        } else {
            const int semi = text.indexOf(QLatin1Char(';'), j);
            value = text.mid(j, (semi < 0 ? n : semi) - j);
            i = semi < 0 ? n : semi + 1;
        }
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QString();
}

// ---------------------------------------------------------------- connection

ConnectionPtr Connection::create() { return ConnectionPtr(new Connection()); }

Connection::Connection() = default;

// Closing here finalizes the cached statements before the database handle goes away.
Connection::~Connection() { Close(); }

// DSN takes precedence over DBQ: when a DSN is given, its database file comes from
// odbc::databaseFileOf and any DBQ is ignored. The PWD value, possibly empty, is passed on as the
// cipher key.
void Connection::Open(const QString &connectionText)
{
    if (db_)
        fail(hr::ADO_OBJECT_OPEN, QStringLiteral("Operation is not allowed when the object is open."));
    const QString dsn = connectionTextValue(connectionText, QStringLiteral("DSN"));
    QString path = connectionTextValue(connectionText, QStringLiteral("DBQ"));
    if (!dsn.isEmpty()) {
        path = odbc::databaseFileOf(dsn);
        if (path.isEmpty())
            fail(hr::E_FAIL_, QStringLiteral("Data source name not found: \"%1\".").arg(dsn));
    }
    if (path.isEmpty())
        fail(hr::E_FAIL_, QStringLiteral("No data source or database file is named in the connection text."));
    OpenFile(path, connectionTextValue(connectionText, QStringLiteral("PWD")));
}

void Connection::OpenFile(const QString &path, const QString &key)
{
    if (db_)
        fail(hr::ADO_OBJECT_OPEN, QStringLiteral("Operation is not allowed when the object is open."));
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        fail(hr::E_FAIL_, QStringLiteral("Could not find file '%1'.").arg(path));
    // SQLITE_OPEN_READWRITE without SQLITE_OPEN_CREATE never creates a file; the existence test
    // above gives the clearer message.
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can return a handle even on failure; it is read for the message and then
        // closed.
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        fail(hr::E_FAIL_, QStringLiteral("Could not open file '%1': %2").arg(path, msg));
    }
    // The key must be set before anything reads the file; an empty key leaves the database
    // unkeyed.
    if (!key.isEmpty()) {
        const QByteArray k = key.toUtf8();
        sqlite3_key(db, k.constData(), k.size());
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The first real read of the file happens here. A wrong key, or a file that is not a database,
    // fails this query rather than the open, and the handle is closed so db_ stays null.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        fail(hr::E_FAIL_, QStringLiteral("Not a valid password, or '%1' is not a database.").arg(path));
    }
    db_ = db;
    path_ = path;
    transOpen_ = false;
}

// Cached statements are finalized first, since sqlite3_close_v2 otherwise defers the close while
// statements remain. On a closed connection this only clears the flags.
void Connection::Close()
{
    clearCache();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    transOpen_ = false;
}

void Connection::clearCache()
{
    for (auto &e : cache_)
        sqlite3_finalize(e.stmt);
    cache_.clear();
}

// Throws the closed-connection error when no database is open; prepare and the transaction methods
// call it first.
sqlite3 *Connection::handle() const
{
    if (!db_)
        fail(hr::ADO_CONNECTION_CLOSED,
             QStringLiteral("The connection cannot be used to perform this operation. It is either closed or invalid in this context."));
    return db_;
}

// Turns an SQLite result code into a ComError carrying the connection's last message. rc & 0xFF
// strips an extended code to its primary one, so extended variants map like their base code. No
// such table maps to DB_E_NOTABLE, other SQL errors to DB_E_ERRORSINCOMMAND, SQLITE_RANGE (a bad
// parameter index) to DB_E_PARAMCOUNT, and anything else to E_FAIL_.
void Connection::raise(int rc, const QString &context) const
{
    const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("The connection is closed.");
    const int primary = rc & 0xFF;
    uint32_t number = hr::E_FAIL_;
    if (primary == SQLITE_ERROR) {
        if (msg.startsWith(QLatin1String("no such table")))
            number = hr::DB_E_NOTABLE;
        else
            number = hr::DB_E_ERRORSINCOMMAND;
    } else if (primary == SQLITE_RANGE) {
        number = hr::DB_E_PARAMCOUNT;
    }
    throw ComError(number, context.isEmpty() ? msg : context + QStringLiteral(": ") + msg, kSource);
}

// Hands out a prepared statement for sql, reusing a cached one with the same text that no caller
// holds. A statement already in use, for example by an outer read of the same query, is not
// shared; a second copy is prepared and cached. The caller must give it back through release,
// which the Statement class does on scope exit.
sqlite3_stmt *Connection::prepare(const QString &sql)
{
    sqlite3 *db = handle();
    for (auto &e : cache_) {
        if (!e.inUse && e.sql == sql) {
            e.inUse = true;
            return e.stmt;
        }
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    const int rc = sqlite3_prepare_v2(db, text.constData(), text.size(), &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        raise(rc);
    }
    // Text made only of whitespace or comments prepares without error but yields no statement.
    if (!st)
        fail(hr::DB_E_ERRORSINCOMMAND, QStringLiteral("The statement is empty."));
    constexpr size_t kCacheSize = 48;
    // Past 48 entries the front-most idle entry is finalized. Because release keeps the list
    // ordered from least to most recently used, that entry is the oldest. When every entry is in
    // use nothing is dropped and the cache grows.
    if (cache_.size() >= kCacheSize) {
        // Drop the oldest statement that is not in use.
        auto it = std::find_if(cache_.begin(), cache_.end(), [](const CacheEntry &e) { return !e.inUse; });
        if (it != cache_.end()) {
            sqlite3_finalize(it->stmt);
            cache_.erase(it);
        }
    }
    cache_.push_back({sql, st, true});
    return st;
}

// Resets the statement and clears its bindings so the next user starts fresh, then marks it idle.
void Connection::release(sqlite3_stmt *stmt)
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->stmt == stmt) {
            it->inUse = false;
            // Most recently used statements go to the back.
            if (it + 1 != cache_.end())
                std::rotate(it, it + 1, cache_.end());
            return;
        }
    }
    // A statement not found in the cache is finalized instead of being kept.
    sqlite3_finalize(stmt);
}

namespace {

// A prepared statement of the connection's cache, released on scope exit.
class Statement {
public:
    Statement(Connection &con, const QString &sql) : con_(con), st_(con.prepare(sql)) {}
    ~Statement() { con_.release(st_); }
    sqlite3_stmt *get() const { return st_; }
    void bind(const Params &params)
    {
        // The number of values must equal the number of markers exactly; positions bind from 1.
        const int markers = sqlite3_bind_parameter_count(st_);
        if (markers != params.size())
            throw ComError(hr::DB_E_PARAMCOUNT,
                           QStringLiteral("The statement has %1 parameter markers but %2 values were given.")
                               .arg(markers)
                               .arg(params.size()),
                           kSource);
        for (int i = 0; i < params.size(); ++i)
            bindValue(st_, i + 1, params[i]);
    }
    // Steps once: true for a row, false when done.
    bool step()
    {
        // Any code other than a row or done is an error. sqlite3_reset returns the matching error
        // code, which raise reports with the connection's message.
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        con_.raise(sqlite3_reset(st_));
    }

private:
    Connection &con_;
    sqlite3_stmt *st_;
};

}  // namespace

// Runs sql to completion, discarding any result rows, and returns sqlite3_changes. That is the row
// count of the most recent INSERT, UPDATE or DELETE on the connection, so after another kind of
// statement it is the count of an earlier one.
long long Connection::Execute(const QString &sql, const Params &params)
{
    Statement st(*this, sql);
    st.bind(params);
    while (st.step()) {
    }
    return sqlite3_changes(db_);
}

// A second BEGIN is refused only while the engine still has the transaction open. If the engine
// rolled it back on its own, autocommit is on again and a new transaction may start even though
// transOpen_ was still set.
void Connection::BeginTrans()
{
    handle();
    if (transOpen_ && sqlite3_get_autocommit(db_) == 0)
        fail(hr::XACT_E_XTIONEXISTS, QStringLiteral("Only one transaction can be active on this session."));
    Execute(QStringLiteral("BEGIN"));
    transOpen_ = true;
}

void Connection::CommitTrans()
{
    handle();
    if (!transOpen_)
        fail(hr::XACT_E_NOTRANSACTION, QStringLiteral("No transaction is active."));
    if (sqlite3_get_autocommit(db_) != 0) {
        // The engine ended the transaction itself after a failure.
        transOpen_ = false;
        fail(hr::E_FAIL_, QStringLiteral("The transaction was rolled back by the database after an error."));
    }
    Execute(QStringLiteral("COMMIT"));
    transOpen_ = false;
}

void Connection::RollbackTrans()
{
    handle();
    if (!transOpen_)
        fail(hr::XACT_E_NOTRANSACTION, QStringLiteral("No transaction is active."));
    // The flag is cleared before the statement runs, so even a failing ROLLBACK leaves no
    // transaction in this object's bookkeeping. ROLLBACK is sent only if the engine still has a
    // transaction open.
    transOpen_ = false;
    if (sqlite3_get_autocommit(db_) == 0)
        Execute(QStringLiteral("ROLLBACK"));
}

// The name is checked because it is concatenated into the statement; savepoints work with or
// without BeginTrans.
void Connection::Savepoint(const QString &name)
{
    if (!isIdentifier(name))
        fail(hr::ADO_ARGUMENT, QStringLiteral("Invalid savepoint name."));
    Execute(QStringLiteral("SAVEPOINT ") + name);
}

void Connection::ReleaseSavepoint(const QString &name)
{
    if (!isIdentifier(name))
        fail(hr::ADO_ARGUMENT, QStringLiteral("Invalid savepoint name."));
    Execute(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

void Connection::RollbackToSavepoint(const QString &name)
{
    if (!isIdentifier(name))
        fail(hr::ADO_ARGUMENT, QStringLiteral("Invalid savepoint name."));
    // Undo the work since the savepoint and end it.
    Execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
    // ROLLBACK TO leaves the savepoint on the stack; without this RELEASE it would stay open.
    Execute(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

// ---------------------------------------------------------------- fields

QString Field::Name() const { return rs_->column(index_).name; }
// Each accessor resolves through the record set by index, so it reads whatever row is current at
// the time of the call. column and valueAt throw when the set is closed, the index is out of range
// or there is no current record.
DataType Field::Type() const { return rs_->column(index_).type; }
QString Field::DeclaredType() const { return rs_->column(index_).declType; }
int Field::DefinedSize() const { return rs_->column(index_).definedSize; }
const Value &Field::value() const { return rs_->valueAt(index_); }
Value Field::OriginalValue() const { return rs_->originalAt(index_); }
void Field::setValue(const Value &v) const { rs_->setValueAt(index_, v); }
// A null value gives an empty string.
QString Field::toString() const { return valueText(value(), QString()); }

// Null reads as 0. A double is rounded half away from zero, 2.5 to 3 and -2.5 to -3. A string is
// parsed with Regional::parseNumber and rounded the same way; one that does not parse throws Type
// mismatch.
long long Field::toLongLong() const
{
    const Value v = value();
    if (Platform::isNull(v))
        return 0;
    if (v.typeId() == QMetaType::Double)
        return std::llround(v.toDouble());
    if (v.typeId() == QMetaType::QString) {
        const auto d = Regional::parseNumber(v.toString());
        if (!d)
            fail(hr::ADO_ARGUMENT, QStringLiteral("Type mismatch"));
        return std::llround(*d);
    }
    return v.toLongLong();
}

// Same conversions as toLongLong, without rounding.
double Field::toDouble() const
{
    const Value v = value();
    if (Platform::isNull(v))
        return 0;
    if (v.typeId() == QMetaType::QString) {
        const auto d = Regional::parseNumber(v.toString());
        if (!d)
            fail(hr::ADO_ARGUMENT, QStringLiteral("Type mismatch"));
        return *d;
    }
    return v.toDouble();
}

// ---------------------------------------------------------------- record sets

RecordsetPtr Recordset::create() { return RecordsetPtr(new Recordset()); }

Recordset::~Recordset() = default;

void Recordset::checkOpen() const
{
    if (!open_)
        fail(hr::ADO_OBJECT_CLOSED, QStringLiteral("Operation is not allowed when the object is closed."));
}

// A current record needs an open set, a position inside the rows, and no pending deletion. After
// Delete the position already points at the following row, which must not be read until a move.
void Recordset::checkCurrent() const
{
    checkOpen();
    if (currentDeleted_ || pos_ < 0 || pos_ >= static_cast<long>(rows_.size()))
        fail(hr::ADO_BOF_EOF, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                             "Requested operation requires a current record."));
}

// Defines a column of a record set that has no source. It is allowed only while closed, and it
// marks the set as fabricated, so Open() accepts it and Update keeps changes in memory only.
void Recordset::AppendField(const QString &name, DataType type, int definedSize)
{
    if (open_)
        fail(hr::ADO_OBJECT_OPEN, QStringLiteral("Operation is not allowed when the object is open."));
    Column c;
    c.name = name;
    c.type = type;
    c.definedSize = definedSize;
    columns_.push_back(c);
    fabricated_ = true;
}

// Opens a fabricated set with no rows; AddNew then fills it.
void Recordset::Open()
{
    if (open_)
        fail(hr::ADO_OBJECT_OPEN, QStringLiteral("Operation is not allowed when the object is open."));
    if (!fabricated_ || columns_.empty())
        fail(hr::ADO_ARGUMENT, QStringLiteral("A record set without a source needs its fields appended first."));
    rows_.clear();
    pos_ = -1;
    currentDeleted_ = false;
    edit_ = EditMode::None;
    open_ = true;
}

// Keeps the statement and parameters so Requery can run them again. All rows are loaded before the
// set counts as open, so a failure in load leaves it closed.
void Recordset::Open(const QString &sql, const ConnectionPtr &con, const Params &params)
{
    if (open_)
        fail(hr::ADO_OBJECT_OPEN, QStringLiteral("Operation is not allowed when the object is open."));
    if (!con || !con->isOpen())
        fail(hr::ADO_CONNECTION_CLOSED,
             QStringLiteral("The connection cannot be used to perform this operation. It is either closed or invalid in this context."));
    con_ = con;
    sql_ = sql;
    params_ = params;
    fabricated_ = false;
    load(params);
    open_ = true;
}

// Reads the whole result into rows_ in three passes: column metadata from the statement as
// written, an optional rewrite that adds rowid columns, then the rows themselves. The position
// ends on the first row, or -1 when there are none.
void Recordset::load(const Params &params)
{
    Connection &con = *con_;
    columns_.clear();
    tables_.clear();
    rows_.clear();
    pos_ = -1;
    currentDeleted_ = false;
    edit_ = EditMode::None;

    // Columns and their base tables, from the statement as written.
    int shown = 0;
    {
        // The statement is only prepared here, not stepped, so names, declared types and origin
        // tables are known before any row is read.
        Statement st(con, sql_);
        shown = sqlite3_column_count(st.get());
        for (int i = 0; i < shown; ++i) {
            Column c;
            c.name = QString::fromUtf8(sqlite3_column_name(st.get(), i));
            c.declType = QString::fromUtf8(sqlite3_column_decltype(st.get(), i));
            c.type = typeFromDeclared(c.declType, &c.definedSize);
            const char *table = sqlite3_column_table_name(st.get(), i);
            const char *origin = sqlite3_column_origin_name(st.get(), i);
            // Only a column taken straight from a table has an origin; expressions keep table -1
            // and cannot be written. Tables are numbered in order of first appearance, with names
            // matched case-insensitively.
            if (table && origin) {
                const QString t = QString::fromUtf8(table);
                c.baseColumn = QString::fromUtf8(origin);
                auto it = std::find_if(tables_.begin(), tables_.end(),
                                       [&](const BaseTable &b) { return b.name.compare(t, Qt::CaseInsensitive) == 0; });
                if (it == tables_.end()) {
                    tables_.push_back({t, QString(), -1});
                    c.table = static_cast<int>(tables_.size()) - 1;
                } else {
                    c.table = static_cast<int>(it - tables_.begin());
                }
            }
            columns_.push_back(c);
        }
    }

    // Select the rowid of each base table too, so that changes go to exactly
    // the row that was read. A statement that does not allow it (a union,
    // DISTINCT, a table behind a sub-query) stays read-only.
    QString query = sql_;
    if (!tables_.empty()) {
        static const QRegularExpression selectRe(QStringLiteral("^\\s*SELECT\\s+(DISTINCT\\b)?"),
                                                 QRegularExpression::CaseInsensitiveOption);
        const auto m = selectRe.match(sql_);
        const int from = topLevelFrom(sql_);
        // The rewrite needs a SELECT without DISTINCT and a top-level FROM. A table with no alias
        // match in the FROM part keeps rowidColumn -1, and so rowid 0 in every row.
        if (m.hasMatch() && m.captured(1).isEmpty() && from > 0) {
            const auto aliases = tableAliases(sql_.mid(from));
            QString extra;
            int k = 0;
            for (auto &t : tables_) {
                const auto a = aliases.constFind(t.name.toLower());
                if (a == aliases.constEnd())
                    continue;
                t.alias = a.value();
                t.rowidColumn = shown + k;
                // For SELECT a, b FROM t x with base table t, this builds , "x".rowid AS __rowid_0
                // and places it just before FROM. The rowid columns follow the shown ones,
                // starting at index shown.
                extra += QStringLiteral(", ") + quoteIdent(t.alias) + QStringLiteral(".rowid AS ") + kRowidPrefix +
                         QString::number(k);
                ++k;
            }
            if (k > 0) {
                const QString rewritten = sql_.left(from).trimmed() + extra + QLatin1Char(' ') + sql_.mid(from);
                bool usable = false;
                try {
                    // The rewritten text is prepared as a trial. It must prepare, add exactly k
                    // columns, and have each rowid column come from its own table. Otherwise the
                    // original query is used and no rowids are kept.
                    Statement probe(con, rewritten);
                    usable = sqlite3_column_count(probe.get()) == shown + k;
                    for (const auto &t : tables_) {
                        if (!usable || t.rowidColumn < 0)
                            continue;
                        const char *tn = sqlite3_column_table_name(probe.get(), t.rowidColumn);
                        usable = tn && t.name.compare(QString::fromUtf8(tn), Qt::CaseInsensitive) == 0;
                    }
                } catch (const ComError &) {
                    usable = false;
                }
                if (usable) {
                    query = rewritten;
                } else {
                    for (auto &t : tables_)
                        t.rowidColumn = -1;
                }
            }
        }
    }

    Statement st(con, query);
    st.bind(params);
    const int nt = static_cast<int>(tables_.size());
    std::vector<DataType> types(shown);
    for (int i = 0; i < shown; ++i)
        types[i] = columns_[i].type;
    // One text cache per column, alive only for this read.
    std::vector<ColumnTexts> texts(shown);
    sqlite3_stmt *const s = st.get();
    while (st.step()) {
        Row row;
        row.values.resize(shown);
        Value *out = row.values.data();
        for (int i = 0; i < shown; ++i) {
            const int storage = sqlite3_column_type(s, i);
            // A NULL column keeps the default-constructed null Value.
            if (storage == SQLITE_NULL)
                continue;
            if (storage != SQLITE_TEXT) {
                out[i] = storedValue(s, i, storage, types[i]);
                continue;
            }
            const char *p = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
            out[i] = texts[i].value(p, sqlite3_column_bytes(s, i), types[i]);
        }
        if (nt) {
            // rowids has one entry per base table, 0 where the rowid was not selected; writeRow
            // and Delete treat 0 as not updatable.
            row.rowids.resize(nt);
            for (int t = 0; t < nt; ++t)
                row.rowids[t] = tables_[t].rowidColumn >= 0 ? sqlite3_column_int64(st.get(), tables_[t].rowidColumn) : 0;
        }
        rows_.push_back(std::move(row));
    }
    // Expressions have no declared type: take the kind of their first value.
    for (int i = 0; i < shown; ++i) {
        if (columns_[i].type != DataType::Empty)
            continue;
        // A column that is null in every row stays Empty.
        for (const auto &r : rows_) {
            if (!isNull(r.values[i])) {
                columns_[i].type = typeOfValue(r.values[i]);
                break;
            }
        }
    }
    pos_ = rows_.empty() ? -1 : 0;
}

// A fabricated set keeps its column list so it can be opened again with Open(). A queried one
// forgets its columns and tables, which load rebuilds. Pending edits are dropped, not written.
void Recordset::Close()
{
    checkOpen();
    open_ = false;
    rows_.clear();
    if (!fabricated_) {
        columns_.clear();
        tables_.clear();
    }
    pos_ = -1;
    currentDeleted_ = false;
    edit_ = EditMode::None;
}

// Pending edits are written first. A fabricated set keeps its rows and only rewinds; a queried one
// runs its statement again with the parameters given to Open.
void Recordset::Requery()
{
    checkOpen();
    finishEdit();
    if (fabricated_) {
        pos_ = rows_.empty() ? -1 : 0;
        currentDeleted_ = false;
        return;
    }
    load(params_);
}

const Recordset::Column &Recordset::column(int index) const
{
    checkOpen();
    if (index < 0 || index >= static_cast<int>(columns_.size()))
        fail(hr::ADO_NOT_FOUND, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return columns_[index];
}

int Recordset::FieldCount() const
{
    checkOpen();
    return static_cast<int>(columns_.size());
}

// Matches case-insensitively, and with duplicate names the first column wins. Returns -1 when
// absent, and does not check that the set is open.
int Recordset::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// The fast check lets valid calls skip column(); for a bad call, column() raises the closed or
// not-found error as fits.
Field Recordset::Fields(int index)
{
    if (!open_ || index < 0 || index >= static_cast<int>(columns_.size()))
        column(index);  // throws
    return Field(this, index);
}

Field Recordset::Fields(const QString &name)
{
    checkOpen();
    const int i = fieldIndex(name);
    if (i < 0)
        fail(hr::ADO_NOT_FOUND, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return Field(this, i);
}

long Recordset::RecordCount() const
{
    checkOpen();
    return static_cast<long>(rows_.size());
}

// An empty set is at both BOF and EOF. Right after Delete, currentDeleted_ makes both false even
// if the set is now empty, so a following MoveNext or MovePrevious is still allowed.
bool Recordset::BOF() const
{
    checkOpen();
    if (rows_.empty() && !currentDeleted_)
        return true;
    return !currentDeleted_ && pos_ < 0;
}

bool Recordset::EOF_() const
{
    checkOpen();
    if (rows_.empty() && !currentDeleted_)
        return true;
    return !currentDeleted_ && pos_ >= static_cast<long>(rows_.size());
}

void Recordset::finishEdit()
{
    if (edit_ != EditMode::None)
        Update();
}

void Recordset::MoveFirst()
{
    checkOpen();
    finishEdit();
    if (rows_.empty())
        fail(hr::ADO_BOF_EOF, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                             "Requested operation requires a current record."));
    pos_ = 0;
    currentDeleted_ = false;
}

void Recordset::MoveLast()
{
    checkOpen();
    finishEdit();
    if (rows_.empty())
        fail(hr::ADO_BOF_EOF, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                             "Requested operation requires a current record."));
    pos_ = static_cast<long>(rows_.size()) - 1;
    currentDeleted_ = false;
}

void Recordset::MoveNext()
{
    checkOpen();
    if (EOF_())
        fail(hr::ADO_BOF_EOF, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                             "Requested operation requires a current record."));
    // finishEdit runs after the EOF check, so a refused move leaves the edit pending.
    finishEdit();
    if (currentDeleted_)
        currentDeleted_ = false;  // the next row has moved into the deleted one's place
    else
        ++pos_;
}

// After a deletion, the row before the deleted one is at pos_ - 1, so the decrement reaches it.
void Recordset::MovePrevious()
{
    checkOpen();
    if (BOF())
        fail(hr::ADO_BOF_EOF, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                             "Requested operation requires a current record."));
    finishEdit();
    currentDeleted_ = false;
    --pos_;
}

// Moves n rows relative to the current one, clamped to -1 (BOF) or the row count (EOF), so moving
// past an end lands on it rather than failing. With 4 rows at position 2, Move(3) targets 5 and
// stops at 4, EOF. After a deletion the next row already sits at pos_, so a forward move counts
// from one less.
void Recordset::Move(long n)
{
    checkOpen();
    if (n == 0)
        return;
    if ((n > 0 && EOF_()) || (n < 0 && BOF()))
        fail(hr::ADO_BOF_EOF, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                             "Requested operation requires a current record."));
    finishEdit();
    long target = pos_ + n;
    if (currentDeleted_ && n > 0)
        --target;
    currentDeleted_ = false;
    pos_ = std::clamp<long>(target, -1, static_cast<long>(rows_.size()));
}

// Returns the 1-based position, or -1 for an empty set, -2 at BOF and -3 at EOF.
long Recordset::AbsolutePosition() const
{
    checkOpen();
    if (rows_.empty())
        return -1;
    if (BOF())
        return -2;
    if (EOF_())
        return -3;
    return pos_ + 1;
}

void Recordset::setAbsolutePosition(long p)
{
    checkOpen();
    if (p < 1 || p > static_cast<long>(rows_.size()))
        fail(hr::ADO_ARGUMENT, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."));
    finishEdit();
    pos_ = p - 1;
    currentDeleted_ = false;
}

long Recordset::PageSize() const
{
    checkOpen();
    return pageSize_;
}

// Needs no open set. The size must be at least 1, because the page arithmetic divides by it.
void Recordset::setPageSize(long size)
{
    if (size < 1)
        fail(hr::ADO_ARGUMENT, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."));
    pageSize_ = size;
}

// Rounds up: 25 rows with page size 10 give 3 pages, and an empty set gives 0.
long Recordset::PageCount() const
{
    checkOpen();
    const long n = static_cast<long>(rows_.size());
    return (n + pageSize_ - 1) / pageSize_;
}

// Passes the negative position codes through. Position 11 with page size 10 is page (11-1)/10+1 =
// 2.
long Recordset::AbsolutePage() const
{
    const long p = AbsolutePosition();
    if (p < 0)
        return p;
    return (p - 1) / pageSize_ + 1;
}

// Page 3 with page size 10 moves to index 20, the 21st row.
void Recordset::setAbsolutePage(long page)
{
    checkOpen();
    if (page < 1 || page > PageCount())
        fail(hr::ADO_ARGUMENT, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."));
    finishEdit();
    pos_ = (page - 1) * pageSize_;
    currentDeleted_ = false;
}

// Returns a reference into the current row. The single combined test keeps the common path short;
// when it fails, checkCurrent or column throws the specific error.
const Value &Recordset::valueAt(int index) const
{
    if (!open_ || currentDeleted_ || pos_ < 0 || pos_ >= static_cast<long>(rows_.size()) || index < 0 ||
        index >= static_cast<int>(columns_.size())) {
        checkCurrent();
        column(index);  // throws
    }
    return rows_[pos_].values[index];
}

Value Recordset::originalAt(int index) const
{
    checkCurrent();
    column(index);
    const Row &r = rows_[pos_];
    // The snapshot exists only while an edit is pending; otherwise the current values are the
    // originals.
    return r.original ? (*r.original)[index] : r.values[index];
}

// Coerces the input to the column's type before storing it. For a numeric column, text is parsed
// with Regional::parseNumber: text reading 3.6 stores 3.6 in a Double column and 4 in an Integer
// one. Text that does not parse throws the multiple-step error, and a boolean becomes 1 or 0.
void Recordset::setValueAt(int index, const Value &input)
{
    checkCurrent();
    const Column &c = column(index);
    Value v = input;
    if (!isNull(v)) {
        const bool isText = v.typeId() == QMetaType::QString;
        switch (c.type) {
        case DataType::Integer:
        case DataType::BigInt:
        case DataType::Double:
            if (isText) {
                const auto d = Regional::parseNumber(v.toString());
                if (!d)
                    fail(0x80040E21, QStringLiteral("Multiple-step operation generated errors. Check each status value."));
                if (c.type == DataType::Double)
                    v = *d;
                else
                    v = static_cast<qlonglong>(std::llround(*d));
            } else if (v.typeId() == QMetaType::Bool) {
                v = static_cast<qlonglong>(v.toBool() ? 1 : 0);
            } else if (c.type != DataType::Double && v.typeId() != QMetaType::Double) {
                // Other non-text values become 64-bit integers in Integer and BigInt columns; a
                // double given to such a column keeps its type because of the test above.
                v = v.toLongLong();
            }
            break;
        case DataType::Date:
            // Date text is tried with Regional::parseDate first, then as ISO yyyy-MM-dd; a
            // non-text value such as a QDate passes through unchanged.
            if (isText) {
                const QString t = v.toString().trimmed();
                const auto d = Regional::parseDate(t);
                QDate iso;
                if (d)
                    v = *d;
                else if ((iso = QDate::fromString(t, Qt::ISODate)).isValid())
                    v = iso;
                else
                    fail(0x80040E21, QStringLiteral("Multiple-step operation generated errors. Check each status value."));
            }
            break;
        case DataType::Text:
        case DataType::LongText:
            // A non-text value is stored as its display text, so a double follows
            // Regional::numberToText and a boolean becomes True or False. Byte arrays are kept as
            // they are.
            if (!isText && v.typeId() != QMetaType::QByteArray)
                v = valueText(v, QString());
            break;
        default:
            break;
        }
    }
    Row &row = rows_[pos_];
    // The first change of an edit snapshots the whole row, so later changes keep the values as
    // they were read. For a row from AddNew the snapshot already exists and edit_ stays Add.
    if (edit_ == EditMode::None) {
        if (!row.original)
            row.original = std::make_unique<QVector<Value>>(row.values);
        edit_ = EditMode::InProgress;
    }
    row.values[index] = v;
}

EditMode Recordset::editMode() const
{
    checkOpen();
    return edit_;
}

// Writes any pending edit, then appends an all-null row and makes it current. Its snapshot is all
// null too, so writeRow inserts only the columns given a value; its rowids stay 0 until the insert
// sets one.
void Recordset::AddNew()
{
    checkOpen();
    finishEdit();
    Row row;
    row.values.resize(static_cast<int>(columns_.size()));
    row.original = std::make_unique<QVector<Value>>(row.values);
    row.rowids.resize(static_cast<int>(tables_.size()));
    rows_.push_back(std::move(row));
    pos_ = static_cast<long>(rows_.size()) - 1;
    currentDeleted_ = false;
    edit_ = EditMode::Add;
}

// Inserts and deletes go to the table of the first column that has one; the result is -1 when no
// column comes from a table.
int Recordset::tableForWrite() const
{
    for (const auto &c : columns_)
        if (c.table >= 0)
            return c.table;
    return -1;
}

// Reads back this table's columns of the row by rowid, so defaults and other values filled in by
// the database show in the record set. If no row is found, the values are left as they were.
void Recordset::reloadRow(Row &row, int table)
{
    QStringList names;
    QVector<int> idx;
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
        if (columns_[i].table == table) {
            names << quoteIdent(columns_[i].baseColumn);
            idx << i;
        }
    }
    if (names.isEmpty())
        return;
    Statement st(*con_, QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                            quoteIdent(tables_[table].name) + QStringLiteral(" WHERE rowid = ?"));
    st.bind({static_cast<qlonglong>(row.rowids[table])});
    if (st.step())
        for (int k = 0; k < idx.size(); ++k)
            row.values[idx[k]] = readColumn(st.get(), k, columns_[idx[k]].type);
}

// Writes one edited row: a new row as a single INSERT into the tableForWrite table, an existing
// one as one UPDATE per changed table. Requires row.original, which setValueAt or AddNew creates.
void Recordset::writeRow(Row &row, bool isNew)
{
    Connection &con = *con_;
    const int n = static_cast<int>(columns_.size());
    const QVector<Value> &orig = *row.original;
    if (isNew) {
        const int t = tableForWrite();
        if (t < 0)
            fail(hr::ADO_NOT_UPDATABLE, QStringLiteral("Current Recordset does not support updating. This may be a limitation of the provider, or of the selected locktype."));
        QStringList names;
        Params values;
        for (int i = 0; i < n; ++i) {
            // Null columns are left out so the table's defaults apply; with no values at all the
            // INSERT uses DEFAULT VALUES.
            if (isNull(row.values[i]))
                continue;
            // A non-null value in another table's column, or in an expression column with table
            // -1, cannot be inserted.
            if (columns_[i].table != t)
                fail(hr::ADO_NOT_UPDATABLE, QStringLiteral("A new row can only give values to the columns of one table."));
            names << quoteIdent(columns_[i].baseColumn);
            values << row.values[i];
        }
        QString sql = QStringLiteral("INSERT INTO ") + quoteIdent(tables_[t].name);
        if (names.isEmpty()) {
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                   marks.join(QStringLiteral(", ")) + QStringLiteral(")");
        }
        con.Execute(sql, values);
        // The new rowid lets reloadRow and later updates find this row.
        row.rowids[t] = sqlite3_last_insert_rowid(con.handle());
        reloadRow(row, t);
        return;
    }

    // Changed columns, grouped by their table.
    std::vector<std::vector<int>> changed(tables_.size());
    bool any = false;
    for (int i = 0; i < n; ++i) {
        // Only columns whose value differs per sameValue are written. A type change alone, such as
        // text "1" to integer 1, counts as a change.
        if (sameValue(row.values[i], orig[i]))
            continue;
        if (columns_[i].table < 0)
            fail(hr::ADO_NOT_UPDATABLE, QStringLiteral("The field '%1' is not a column of a table and cannot be changed.").arg(columns_[i].name));
        // A table whose rowid was not read has 0 here and cannot be addressed.
        if (row.rowids[columns_[i].table] == 0)
            fail(hr::ADO_NOT_UPDATABLE, QStringLiteral("Current Recordset does not support updating. This may be a limitation of the provider, or of the selected locktype."));
        changed[columns_[i].table].push_back(i);
        any = true;
    }
    if (!any)
        return;
    int tablesChanged = 0;
    for (const auto &c : changed)
        tablesChanged += c.empty() ? 0 : 1;
    // Changes to more than one table run inside a savepoint, so either all the UPDATEs apply or
    // none do; a single UPDATE is atomic by itself.
    const bool unit = tablesChanged > 1;
    if (unit)
        con.Savepoint(QStringLiteral("rs_update"));
    try {
        for (size_t t = 0; t < changed.size(); ++t) {
            if (changed[t].empty())
                continue;
            QStringList sets, checks;
            Params values, originals;
            for (int i : changed[t]) {
                sets << quoteIdent(columns_[i].baseColumn) + QStringLiteral(" = ?");
                values << row.values[i];
                // IS instead of = lets a NULL original match a NULL column.
                checks << quoteIdent(columns_[i].baseColumn) + QStringLiteral(" IS ?");
                originals << orig[i];
            }
            // Optimistic check: the changed columns still hold what was read.
            const QString sql = QStringLiteral("UPDATE ") + quoteIdent(tables_[t].name) + QStringLiteral(" SET ") +
                                sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ? AND ") +
                                checks.join(QStringLiteral(" AND "));
            // Parameters follow marker order: the new values for SET, then the rowid, then the
            // originals for the checks. For changed columns a and b this is a, b, rowid, original
            // a, original b.
            Params all = values;
            all << static_cast<qlonglong>(row.rowids[t]);
            all += originals;
            // Any count other than exactly one means the row was deleted or a checked column no
            // longer holds the value that was read.
            if (con.Execute(sql, all) != 1)
                fail(hr::E_FAIL_, QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."));
        }
        if (unit)
            con.ReleaseSavepoint(QStringLiteral("rs_update"));
    } catch (...) {
        // On any failure the earlier tables' UPDATEs are undone and the error is rethrown. The
        // in-memory row keeps its edited values, and edit_ stays set.
        if (unit)
            con.RollbackToSavepoint(QStringLiteral("rs_update"));
        throw;
    }
}

// Writes the pending edit or new row of the current record, then drops the snapshot. A fabricated
// set skips the write, so Update only accepts the values held in memory.
void Recordset::Update()
{
    checkOpen();
    if (edit_ == EditMode::None)
        return;
    checkCurrent();
    Row &row = rows_[pos_];
    if (!fabricated_)
        writeRow(row, edit_ == EditMode::Add);
    row.original.reset();
    edit_ = EditMode::None;
}

void Recordset::UpdateBatch()
{
    checkOpen();
    // Changes are written row by row as they are made; what is left pending
    // is the current row's.
    finishEdit();
}

void Recordset::CancelUpdate()
{
    checkOpen();
    // A new row is always the last one, because AddNew appends it after finishing any earlier
    // edit, so pop_back removes it. A position that pointed past the new end moves to the new last
    // row.
    if (edit_ == EditMode::Add) {
        rows_.pop_back();
        pos_ = rows_.empty() ? -1 : std::min<long>(pos_, static_cast<long>(rows_.size()) - 1);
    } else if (edit_ == EditMode::InProgress && pos_ >= 0 && pos_ < static_cast<long>(rows_.size())) {
        Row &row = rows_[pos_];
        if (row.original) {
            row.values = *row.original;
            row.original.reset();
        }
    }
    edit_ = EditMode::None;
}

// An unsaved new row is simply discarded, and a pending edit is undone first so the row is deleted
// as it was read. For a queried set, the row is deleted by rowid from the tableForWrite table, and
// the delete must remove exactly one row.
void Recordset::Delete()
{
    checkCurrent();
    if (edit_ == EditMode::Add) {
        CancelUpdate();
        return;
    }
    if (edit_ == EditMode::InProgress)
        CancelUpdate();
    Row &row = rows_[pos_];
    if (!fabricated_) {
        const int t = tableForWrite();
        if (t < 0 || row.rowids[t] == 0)
            fail(hr::ADO_NOT_UPDATABLE, QStringLiteral("Current Recordset does not support updating. This may be a limitation of the provider, or of the selected locktype."));
        const long long done = con_->Execute(QStringLiteral("DELETE FROM ") + quoteIdent(tables_[t].name) + QStringLiteral(" WHERE rowid = ?"),
                                             {static_cast<qlonglong>(row.rowids[t])});
        if (done != 1)
            fail(hr::E_FAIL_, QStringLiteral("Row cannot be located for deleting. Some values may have been changed since it was last read."));
    }
    // The following row takes the erased index, so pos_ now names it; currentDeleted_ hides it
    // until a move, as MoveNext and Move expect.
    rows_.erase(rows_.begin() + pos_);
    currentDeleted_ = true;
}

// Joins rows from the current one onward, at most numRows of them, or all when numRows is
// negative. It leaves the position after the last row used, at EOF when all were taken. Every row,
// the last included, ends with rowDelimiter. For rows (a, null) and (b, 1.5), with tab, newline
// and empty null text, the result is a, tab, newline, then b, tab, the regional form of 1.5,
// newline.
QString Recordset::GetString(long numRows, const QString &columnDelimiter, const QString &rowDelimiter, const QString &nullExpr)
{
    checkCurrent();
    finishEdit();
    QString out;
    const long total = static_cast<long>(rows_.size());
    long count = 0;
    while (pos_ < total && (numRows < 0 || count < numRows)) {
        const Row &r = rows_[pos_];
        for (int i = 0; i < r.values.size(); ++i) {
            if (i)
                out += columnDelimiter;
            out += valueText(r.values[i], nullExpr);
        }
        out += rowDelimiter;
        ++pos_;
        ++count;
    }
    return out;
}

}  // namespace Platform
