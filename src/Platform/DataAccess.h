#pragma once

// A small ADO-like data access layer over SQLCipher: connections opened by a
// connection text that names a data source of the registry store, static
// client-side record sets written back row by row to their base tables, and
// bound parameters. Failures are ComError exceptions.

#include "Platform/ComError.h"
#include "Platform/DataAccessFwd.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>
#include <QVector>

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

namespace detail {
class RowStore;
struct StatementShape;
}

inline bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

enum class DataType { Empty, Text, LongText, Integer, BigInt, Double, Date, Boolean, Binary };

enum class CursorLocation { Server = 2, Client = 3 };

// The columns of the row a forward-only read stands on, read typed as they
// are stored, without a Value for each: for work that reads every column of
// every row once. value() is the Value a record set would hold.
class Columns {
public:
    // `storage`: the storage class of each column of the row (sqlite3_column_type).
    Columns(sqlite3_stmt *st, const DataType *types, const int *storage, int count)
        : st_(st), types_(types), storage_(storage), count_(count)
    {
    }
    int count() const { return count_; }
    DataType type(int i) const { return types_[i]; }
    bool isNull(int i) const;
    // The whole number stored, when the column reads as one (a whole number
    // in a column declared neither floating nor boolean); empty otherwise.
    bool whole(int i, long long &n) const;
    // The UTF-8 bytes of a stored text (valid until the next row); false
    // when the column holds no text.
    bool text(int i, const char *&bytes, int &size) const;
    Value value(int i) const;

private:
    sqlite3_stmt *st_;
    const DataType *types_;
    const int *storage_;
    int count_;
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    static ConnectionPtr create();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // "DSN=<name>;UID=;PWD=<password>;": the data source is looked up in the
    // registry store, its "DBQ" value names the database file. Never creates
    // a file. Throws ComError on any failure (missing data source or file,
    // wrong password, not a database).
    void Open(const QString &connectionText);
    // Opens a database file directly with its key (tools and tests).
    void OpenFile(const QString &path, const QString &key);
    void Close();
    bool isOpen() const { return db_ != nullptr; }

    // Why the last open failed where the engine refused the file
    // (RawSqlite::diagnose): the file, its folder or its log files cannot be
    // opened or written (also a file the engine could only read), the file
    // is damaged, or its first page does not decrypt under the key (a wrong
    // key, or a damaged first page: the two cannot be told apart). None
    // after a good open and after any other failure (no data source, no
    // file, a lock).
    enum class OpenFailure { None, DamagedFile, WrongKey, NotAccessible };
    OpenFailure lastOpenFailure() const { return openFailure_; }
    // NotAccessible: the file or folder at fault and the system's reason.
    QString lastOpenFailurePlace() const { return openFailurePlace_; }
    QString lastOpenFailureReason() const { return openFailureReason_; }
    QString databasePath() const { return path_; }

    CursorLocation cursorLocation() const { return cursor_; }
    void setCursorLocation(CursorLocation c) { cursor_ = c; }

    // Runs a statement that yields no rows; returns the number of rows changed.
    long long Execute(const QString &sql, const Params &params = {});

    // Runs a query forward only and hands each row to `row` as it is read,
    // holding none: for work that reads every row once, in order. A row's
    // values are those a record set opened on the query holds, in the order
    // of its columns; the vector is reused for the next row. `row` returns
    // false to stop early. Failures (and what `row` throws) are thrown.
    using RowReader = std::function<bool(const QVector<Value> &values)>;
    void forEachRow(const QString &sql, const Params &params, const RowReader &row);
    // The same read with the columns handed out typed (Columns), for work
    // that would otherwise box every value only to take it apart again.
    using ColumnReader = std::function<bool(const Columns &columns)>;
    void forEachColumns(const QString &sql, const Params &params, const ColumnReader &row);

    // Transactions. A BeginTrans while one is open is refused with
    // XACT_E_XTIONEXISTS; the work of the caller then joins the open one.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool inTransaction() const { return transOpen_; }

    // Savepoints: all-or-nothing units inside whatever transaction is open
    // (or a transaction of their own when none is).
    void Savepoint(const QString &name);
    void ReleaseSavepoint(const QString &name);
    void RollbackToSavepoint(const QString &name);

    // Milliseconds a statement waits for another program's lock.
    static constexpr int kBusyTimeoutMs = 30000;

    // Internal use of Recordset.
    sqlite3 *handle() const;
    sqlite3_stmt *prepare(const QString &sql);  // cached; reset and cleared
    void release(sqlite3_stmt *stmt);
    [[noreturn]] void raise(int rc, const QString &context = QString()) const;
    // The shape of the statement `sql` as a record set reads it, made by
    // `describe` when the connection holds none made under the present
    // schema.
    std::shared_ptr<const detail::StatementShape>
    shapeOf(const QString &sql, const std::function<detail::StatementShape()> &describe);

private:
    Connection();
    struct CacheEntry {
        QString sql;
        sqlite3_stmt *stmt;
        bool inUse;
    };
    sqlite3 *db_ = nullptr;
    QString path_;
    OpenFailure openFailure_ = OpenFailure::None;
    QString openFailurePlace_;
    QString openFailureReason_;
    CursorLocation cursor_ = CursorLocation::Server;
    bool transOpen_ = false;
    std::vector<CacheEntry> cache_;
    unsigned cacheClock_ = 0;
    struct ShapeEntry {
        long long schemaVersion;
        std::shared_ptr<const detail::StatementShape> shape;
    };
    std::unordered_map<QString, ShapeEntry> shapes_;
    long long schemaSeen_ = -1;  // the schema version the cached statements were prepared under
    void clearCache();
    void dropIdleStatements();
};

// One field of the current record of a record set.
class Field {
public:
    Field(Recordset *rs, int index) : rs_(rs), index_(index) {}
    QString Name() const;
    DataType Type() const;
    QString DeclaredType() const;
    int DefinedSize() const;
    const Value &value() const;
    Value OriginalValue() const;
    void setValue(const Value &v) const;
    // Convenience readers; Null gives the empty text / 0.
    QString toString() const;
    long long toLongLong() const;
    int toInt() const { return static_cast<int>(toLongLong()); }
    double toDouble() const;
    bool isNull() const { return Platform::isNull(value()); }
    int index() const { return index_; }

private:
    Recordset *rs_;
    int index_;
};

enum class EditMode { None = 0, InProgress = 1, Add = 2 };

class Recordset : public std::enable_shared_from_this<Recordset> {
public:
    static RecordsetPtr create();
    ~Recordset();

    // Opens a query on a connection: the whole result is read at once.
    void Open(const QString &sql, const ConnectionPtr &con, const Params &params = {});
    // Opens a record set fabricated from its appended fields, with no
    // database behind it.
    void Open();
    void Close();
    void Requery();
    bool isOpen() const { return open_; }

    // Field list of a fabricated record set (before Open).
    void AppendField(const QString &name, DataType type, int definedSize = 0);

    int FieldCount() const;
    Field Fields(int index);
    Field Fields(const QString &name);
    Field operator[](const QString &name) { return Fields(name); }
    int fieldIndex(const QString &name) const;  // -1 when missing (no error)

    long RecordCount() const;
    bool BOF() const;
    bool EOF_() const;
    bool eof() const { return EOF_(); }
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long n);

    // 1-based; -2 at BOF, -3 at EOF, -1 unknown (on a closed set: error).
    long AbsolutePosition() const;
    void setAbsolutePosition(long pos);
    long PageSize() const;
    void setPageSize(long size);
    long PageCount() const;
    long AbsolutePage() const;
    void setAbsolutePage(long page);

    void AddNew();
    void Update();
    void UpdateBatch();
    void CancelUpdate();
    void CancelBatch() { CancelUpdate(); }
    void Delete();
    EditMode editMode() const;

    // Rows from the current one joined as text; moves past the rows read.
    QString GetString(long numRows = -1, const QString &columnDelimiter = QStringLiteral("\t"),
                      const QString &rowDelimiter = QStringLiteral("\r"),
                      const QString &nullExpr = QString());

    QString source() const { return sql_; }
    ConnectionPtr activeConnection() const { return con_; }

    // Internal use of Field. The reference stays valid until the record set
    // moves or its rows change.
    const Value &valueAt(int index) const;
    Value originalAt(int index) const;
    void setValueAt(int index, const Value &v);

    struct Column {
        QString name;
        QString declType;
        DataType type = DataType::Empty;
        int definedSize = 0;
        int table = -1;  // index into tables_, -1 when not a base column
        QString baseColumn;
    };
    const Column &column(int index) const;
    struct BaseTable {
        QString name;
        QString alias;
        int rowidColumn = -1;  // result column of its rowid, -1 when not selected
    };

private:
    Recordset();
    // The values of a row that is being changed or added, or whose values
    // have no compact form: held as they are.
    struct Loose {
        QVector<Value> values;
        std::unique_ptr<QVector<Value>> original;  // kept from the first change until written
        QVarLengthArray<long long, 2> rowids;      // one per base table, 0 when unknown
    };
    // A row: its cells in the record set's store, and while it is loose its
    // own values (`stored` then holds the row as it was before the change,
    // or is null).
    struct Row {
        std::byte *stored = nullptr;
        std::unique_ptr<Loose> loose;
    };

    void checkOpen() const;
    void checkCurrent() const;
    void load(const Params &params);
    void finishEdit();
    void writeRow(Loose &row, bool isNew);
    void reloadRow(Loose &row, int table);
    int tableForWrite() const;
    void clearRows();
    void clearCursor();  // no rows, no current row, no edit
    Loose &loosen(Row &row);
    void storeCompactly(Row &row);
    Value rowValue(const Row &row, int index) const;
    long long rowidOf(const Row &row, int table) const;

    bool open_ = false;
    bool fabricated_ = false;
    ConnectionPtr con_;
    QString sql_;
    Params params_;
    std::vector<Column> columns_;
    std::vector<BaseTable> tables_;
    std::vector<Row> rows_;
    std::unique_ptr<detail::RowStore> store_;
    quint64 rowsChanged_ = 1;  // counts every change of the rows
    // The current row's values handed out by valueAt: view_[i] holds those
    // of the row at viewPos_ while viewStamp_[i] == viewNumber_.
    mutable std::vector<Value> view_;
    mutable std::vector<quint64> viewStamp_;
    mutable quint64 viewNumber_ = 0;
    mutable long viewPos_ = -1;
    mutable quint64 viewRowsChanged_ = 0;
    long pos_ = -1;  // -1 BOF, rows_.size() EOF
    bool currentDeleted_ = false;
    EditMode edit_ = EditMode::None;
    long pageSize_ = 10;
};

// Reads a stored value of a declared column type into the value the layer
// hands out; binds values to statement markers. Shared with tools.
void bindValue(sqlite3_stmt *stmt, int index, const Value &v);

// A value as Field::toString gives it: the fixed regional formats, Null as
// the empty text.
QString fieldText(const Value &v);

// A key-value text as in "DSN=x;UID=;PWD=y;" (values may be braced).
QString connectionTextValue(const QString &text, const QString &key);

}  // namespace Platform
