// The data access layer's connections: opening a database by its connection
// text or file and key, the statement cache, transactions and savepoints.

#include "Platform/DataAccessInternal.h"

#include "Platform/RawSqlite.h"
#include "Platform/RegistryStore.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace Platform {

using namespace detail;

namespace {

bool isIdentifier(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

}  // namespace

QString connectionTextValue(const QString &text, const QString &key)
{
    int i = 0;
    const int n = text.size();
    while (i < n) {
        int eq = text.indexOf(QLatin1Char('='), i);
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

Connection::~Connection() { Close(); }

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
    openFailure_ = OpenFailure::None;
    openFailurePlace_.clear();
    openFailureReason_.clear();
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        fail(hr::E_FAIL_, QStringLiteral("Could not find file '%1'.").arg(path));
    // The engine opens and reads the file first (see RawSqlite.h); only an
    // open it refused is diagnosed.
    const auto refuse = [this](sqlite3 *db, const RawSqlite::Diagnosis &why) {
        sqlite3_close(db);
        switch (why.kind) {
        case RawSqlite::Unreadable::Inaccessible:
            openFailure_ = OpenFailure::NotAccessible;
            openFailurePlace_ = why.place;
            openFailureReason_ = why.reason;
            break;
        case RawSqlite::Unreadable::Damaged:
            openFailure_ = OpenFailure::DamagedFile;
            break;
        case RawSqlite::Unreadable::KeyRefused:
            openFailure_ = OpenFailure::WrongKey;
            break;
        }
        fail(hr::E_FAIL_, why.description);
    };
    RawSqlite::Diagnosis why;
    sqlite3 *db = RawSqlite::openForWriting(path, &why);
    if (!db)
        refuse(nullptr, why);
    if (!key.isEmpty()) {
        const QByteArray k = key.toUtf8();
        sqlite3_key(db, k.constData(), k.size());
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    const int rc = RawSqlite::firstRead(db);
    if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) {
        sqlite3_close(db);
        fail(hr::E_FAIL_, QStringLiteral("The database '%1' is in use by another program.").arg(path));
    }
    if (rc != SQLITE_OK)
        refuse(db, RawSqlite::diagnose(db, path, rc));
    // Write-ahead log, every commit synced (see RawSqlite.h for what that
    // keeps and what it does not); a file of the rollback journal moves to
    // it here.
    try {
        RawSqlite::applyJournalSettings(db, kBusyTimeoutMs, hr::E_FAIL_, kSource);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    db_ = db;
    path_ = path;
    transOpen_ = false;
}

void Connection::Close()
{
    clearCache();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    transOpen_ = false;
}

void Connection::dropIdleStatements()
{
    const auto idle = std::remove_if(cache_.begin(), cache_.end(), [](const CacheEntry &e) {
        if (e.inUse)
            return false;
        sqlite3_finalize(e.stmt);
        return true;
    });
    cache_.erase(idle, cache_.end());
}

void Connection::clearCache()
{
    for (auto &e : cache_)
        sqlite3_finalize(e.stmt);
    cache_.clear();
    shapes_.clear();
    schemaSeen_ = -1;
}

sqlite3 *Connection::handle() const
{
    if (!db_)
        failClosedConnection();
    return db_;
}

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

namespace {

// Reads a stored ASCII text (not of a date column) into the text the value
// already holds, when it holds one of its own: the same characters readColumn
// gives, without a new string for every cell. False when it does not apply.
bool rereadText(Value &value, sqlite3_stmt *st, int i, DataType type)
{
    if (type == DataType::Date || value.typeId() != QMetaType::QString || sqlite3_column_type(st, i) != SQLITE_TEXT)
        return false;
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
    const int n = sqlite3_column_bytes(st, i);
    if (!p || n == 0)
        return false;
    for (int k = 0; k < n; ++k) {
        if (static_cast<unsigned char>(p[k]) >= 0x80)
            return false;
    }
    auto *text = static_cast<QString *>(value.data());
    if (!text->isDetached())
        return false;
    text->resize(n);
    QChar *out = text->data();
    for (int k = 0; k < n; ++k)
        out[k] = QLatin1Char(p[k]);
    return true;
}

// The kinds of the declared types of a running statement's n columns.
std::vector<DataType> declaredTypes(sqlite3_stmt *s, int n)
{
    std::vector<DataType> types(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        int size = 0;
        types[i] = typeFromDeclared(QString::fromUtf8(sqlite3_column_decltype(s, i)), &size);
    }
    return types;
}

}  // namespace

void Connection::forEachRow(const QString &sql, const Params &params, const RowReader &row)
{
    if (!isOpen())
        failClosedConnection();
    Statement st(*this, sql);
    st.bind(params);
    sqlite3_stmt *const s = st.get();
    int n = -1;
    std::vector<DataType> types;
    QVector<Value> values;
    while (st.step()) {
        if (n < 0) {
            // The columns and the kinds of their declared types, as a record
            // set reads them, taken once the statement runs: a cached
            // statement describes the schema it was prepared under until a
            // step has prepared it anew under a changed one.
            n = sqlite3_column_count(s);
            types = declaredTypes(s, n);
            values.resize(n);
        }
        for (int i = 0; i < n; ++i) {
            if (!rereadText(values[i], s, i, types[i]))
                values[i] = readColumn(s, i, types[i]);
        }
        if (!row(values))
            break;
    }
}

void Connection::forEachColumns(const QString &sql, const Params &params, const ColumnReader &row)
{
    if (!isOpen())
        failClosedConnection();
    Statement st(*this, sql);
    st.bind(params);
    sqlite3_stmt *const s = st.get();
    int n = -1;
    std::vector<DataType> types;
    std::vector<int> storage;
    while (st.step()) {
        if (n < 0) {
            // Taken once the statement runs, as forEachRow takes them.
            n = sqlite3_column_count(s);
            types = declaredTypes(s, n);
            storage.resize(static_cast<size_t>(n));
        }
        // Each column's storage class read once for the row: the engine's
        // column calls are not cheap and the accessors ask it often.
        for (int i = 0; i < n; ++i)
            storage[i] = sqlite3_column_type(s, i);
        if (!row(Columns(s, types.data(), storage.data(), n)))
            break;
    }
}

bool Columns::isNull(int i) const { return storage_[i] == SQLITE_NULL; }

bool Columns::whole(int i, long long &n) const
{
    if (storage_[i] != SQLITE_INTEGER || types_[i] == DataType::Double
        || types_[i] == DataType::Boolean)
        return false;
    n = sqlite3_column_int64(st_, i);
    return true;
}

bool Columns::text(int i, const char *&bytes, int &size) const
{
    if (storage_[i] != SQLITE_TEXT)
        return false;
    bytes = reinterpret_cast<const char *>(sqlite3_column_text(st_, i));
    size = sqlite3_column_bytes(st_, i);
    return bytes != nullptr;
}

Value Columns::value(int i) const { return storedValue(st_, i, storage_[i], types_[i]); }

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
    if (!st)
        fail(hr::DB_E_ERRORSINCOMMAND, QStringLiteral("The statement is empty."));
    constexpr size_t kCacheSize = 48;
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

std::shared_ptr<const StatementShape> Connection::shapeOf(const QString &sql,
                                                          const std::function<StatementShape()> &describe)
{
    // The shape holds while the schema does: its version changes with every
    // table, index or view made, changed or dropped, by any connection.
    long long version = 0;
    {
        Statement st(*this, QStringLiteral("PRAGMA schema_version"));
        if (!st.step())
            fail(hr::E_FAIL_, QStringLiteral("The schema version cannot be read."));
        version = sqlite3_column_int64(st.get(), 0);
    }
    if (version != schemaSeen_) {
        // The connection keeps the schema it read last until a statement
        // reading a table finds it changed, and its prepared statements
        // describe their columns by it until they are stepped again: read the
        // schema anew and describe from fresh statements.
        if (schemaSeen_ != -1) {
            dropIdleStatements();
            Statement reload(*this, QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
            reload.step();
        }
        schemaSeen_ = version;
    }
    const auto it = shapes_.find(sql);
    if (it != shapes_.end() && it->second.schemaVersion == version)
        return it->second.shape;
    auto shape = std::make_shared<const StatementShape>(describe());
    // The texts of one program are few; a caller that makes many (values
    // written into the text) starts the cache afresh.
    constexpr size_t kShapes = 256;
    if (shapes_.size() >= kShapes)
        shapes_.clear();
    shapes_[sql] = {version, shape};
    return shape;
}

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
    sqlite3_finalize(stmt);
}

long long Connection::Execute(const QString &sql, const Params &params)
{
    Statement st(*this, sql);
    st.bind(params);
    while (st.step()) {
    }
    return sqlite3_changes(db_);
}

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
    transOpen_ = false;
    if (sqlite3_get_autocommit(db_) == 0)
        Execute(QStringLiteral("ROLLBACK"));
}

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
    Execute(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

}  // namespace Platform
