// The data access layer's record sets and their fields: a query's result read
// at once into rows and moved through. The rows are held compactly in a
// RowStore; a row that is being changed or added holds its values as they
// are until it is written (RecordsetEdit.cpp: the values, their changes and
// the writes back to the base tables through the rowids read with them).

#include "Platform/DataAccessInternal.h"

#include "Platform/Regional.h"
#include "Platform/RowStore.h"
#include "Platform/WholeValue.h"

#include <algorithm>
#include <cmath>

namespace Platform {

using namespace detail;

// ---------------------------------------------------------------- fields

QString Field::Name() const { return rs_->column(index_).name; }
// Every field accessor goes through rs_->column(index_), which checks that the record set is open
// and the ordinal is in range. A Field kept after Close therefore throws instead of reading
// columns that have gone.
DataType Field::Type() const { return rs_->column(index_).type; }
QString Field::DeclaredType() const { return rs_->column(index_).declType; }
int Field::DefinedSize() const { return rs_->column(index_).definedSize; }
// Returns a reference into the record set's per-column view cache. A later read of the same column
// after the row or position changes refills that slot, and clearRows replaces the whole cache.
const Value &Field::value() const { return rs_->valueAt(index_); }
Value Field::OriginalValue() const { return rs_->originalAt(index_); }
void Field::setValue(const Value &v) const { rs_->setValueAt(index_, v); }
// Converts with an empty text as the null expression, so the text a null field gives is whatever
// valueText makes of a null with that expression.
QString fieldText(const Value &v) { return valueText(v, QString()); }

QString Field::toString() const { return fieldText(value()); }

long long Field::toLongLong() const { return wholeValue(value()); }

// Turns a field value into a whole number. Null gives 0. A double is rounded half away from zero
// by llround: 2.5 gives 3 and -2.5 gives -3. Text is parsed by the regional number rules and
// rounded the same way, and text that does not parse throws ADO_ARGUMENT "Type mismatch". Any
// other type goes through toLongLong.
long long wholeValue(const Value &v)
{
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

Recordset::Recordset() : store_(std::make_unique<RowStore>()) {}

Recordset::~Recordset() = default;

// Swapping with an empty vector frees the rows' capacity as well as their contents. The store is
// reset to the current column and table counts, so callers must set columns_ and tables_ before
// calling this. Bumping rowsChanged_ makes valueAt reread every cell, and the view slots are
// remade with one per column and their stamps zeroed.
void Recordset::clearRows()
{
    std::vector<Row>().swap(rows_);
    store_->reset(static_cast<int>(columns_.size()), static_cast<int>(tables_.size()));
    ++rowsChanged_;
    std::vector<Value>(columns_.size()).swap(view_);
    viewStamp_.assign(columns_.size(), 0);
}

// Also puts the cursor before the first row and drops any edit or deleted-row state, leaving a set
// with no rows at all.
void Recordset::clearCursor()
{
    clearRows();
    pos_ = -1;
    currentDeleted_ = false;
    edit_ = EditMode::None;
}

// A row that has loose values (being edited or added, or one the store would not take back) is
// read from them. Otherwise it is read from its compact cells. The value is returned as a copy.
Value Recordset::rowValue(const Row &row, int index) const
{
    return row.loose ? row.loose->values[index] : store_->value(row.stored, index);
}

// Gives the rowid the row was read or inserted with for base table `table`. writeRow and Delete
// treat 0 as "no rowid known" and refuse to write.
long long Recordset::rowidOf(const Row &row, int table) const
{
    return row.loose ? row.loose->rowids[table] : store_->rowid(row.stored, table);
}

// The first change to a row copies all its stored cells and rowids into a Loose. row.stored is
// left in place, so CancelUpdate can drop the copy and fall back to the stored cells. The bump of
// rowsChanged_ makes the view reread from the loose values.
Recordset::Loose &Recordset::loosen(Row &row)
{
    if (!row.loose) {
        auto loose = std::make_unique<Loose>();
        const int n = static_cast<int>(columns_.size());
        loose->values.resize(n);
        for (int i = 0; i < n; ++i)
            loose->values[i] = store_->value(row.stored, i);
        loose->rowids.resize(static_cast<int>(tables_.size()));
        for (int t = 0; t < static_cast<int>(tables_.size()); ++t)
            loose->rowids[t] = store_->rowid(row.stored, t);
        row.loose = std::move(loose);
        ++rowsChanged_;
    }
    return *row.loose;
}

// The old cells are passed in so the store can reuse or replace them.
void Recordset::storeCompactly(Row &row)
{
    std::byte *stored = store_->storeValues(row.loose->values.constData(), row.loose->rowids.constData(), row.stored);
    // A non-null result means the store now holds the row, so the loose copy is freed. A null
    // result leaves the row on its loose values with no stored cells, which CancelUpdate later
    // restores from the original snapshot.
    if (stored) {
        row.stored = stored;
        row.loose.reset();
    } else {
        row.stored = nullptr;  // keeps values of its own
    }
    ++rowsChanged_;
}

void Recordset::checkOpen() const
{
    if (!open_)
        fail(hr::ADO_OBJECT_CLOSED, QStringLiteral("Operation is not allowed when the object is closed."));
}

void Recordset::checkCurrent() const
{
    checkOpen();
    // Covers every state without a current row: a deleted current row, BOF (position -1) and EOF
    // (position equal to the row count).
    if (currentDeleted_ || pos_ < 0 || pos_ >= static_cast<long>(rows_.size()))
        fail(hr::ADO_BOF_EOF, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                             "Requested operation requires a current record."));
}

// Fields can only be appended while the set is closed. Appending marks the set as fabricated,
// which allows the source-less Open, makes Close keep the columns, and makes Update and Delete
// skip the database.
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

void Recordset::Open()
{
    if (open_)
        fail(hr::ADO_OBJECT_OPEN, QStringLiteral("Operation is not allowed when the object is open."));
    // A fabricated set opens with no rows and the cursor at -1. A set that was opened from SQL and
    // closed cannot be reopened this way.
    if (!fabricated_ || columns_.empty())
        fail(hr::ADO_ARGUMENT, QStringLiteral("A record set without a source needs its fields appended first."));
    clearCursor();
    open_ = true;
}

// The connection, SQL text and parameters are kept for Requery. When load throws, open_ stays
// false while con_ and sql_ already hold the new values.
void Recordset::Open(const QString &sql, const ConnectionPtr &con, const Params &params)
{
    if (open_)
        fail(hr::ADO_OBJECT_OPEN, QStringLiteral("Operation is not allowed when the object is open."));
    if (!con || !con->isOpen())
        failClosedConnection();
    con_ = con;
    sql_ = sql;
    params_ = params;
    fabricated_ = false;
    load(params);
    open_ = true;
}

namespace {

// The shape of a statement's text: its columns and their base tables, and
// the rowid of each base table selected too, so that changes go to exactly
// the row that was read. A statement that does not allow it (a union,
// DISTINCT, a table behind a sub-query) stays read-only.
StatementShape describe(Connection &con, const QString &sql)
{
    StatementShape shape;
    auto &columns = shape.columns;
    auto &tables = shape.tables;
    int shown = 0;
    {
        // The inner scope finalizes this statement before the rewritten text is prepared as a
        // probe below.
        Statement st(con, sql);
        shown = sqlite3_column_count(st.get());
        columns.reserve(static_cast<size_t>(shown));
        for (int i = 0; i < shown; ++i) {
            Recordset::Column c;
            c.name = QString::fromUtf8(sqlite3_column_name(st.get(), i));
            c.declType = QString::fromUtf8(sqlite3_column_decltype(st.get(), i));
            // Also fills definedSize from the declared type. The declared type of an expression
            // column is empty; load gives such columns a type from their values.
            c.type = typeFromDeclared(c.declType, &c.definedSize);
            const char *table = sqlite3_column_table_name(st.get(), i);
            const char *origin = sqlite3_column_origin_name(st.get(), i);
            // The engine gives a table and origin name only for a column taken straight from a
            // table. Other columns keep no base table and cannot be changed.
            if (table && origin) {
                const QString t = QString::fromUtf8(table);
                c.baseColumn = QString::fromUtf8(origin);
                // Base tables are gathered once each, case-insensitively. For example, SELECT a.x,
                // a.y, b.z FROM a JOIN b gives the tables [a, b], with x and y in table 0 and z in
                // table 1. Two aliases of one table share a single entry.
                auto it = std::find_if(tables.begin(), tables.end(), [&](const Recordset::BaseTable &b) {
                    return b.name.compare(t, Qt::CaseInsensitive) == 0;
                });
                if (it == tables.end()) {
                    tables.push_back({t, QString(), -1});
                    c.table = static_cast<int>(tables.size()) - 1;
                } else {
                    c.table = static_cast<int>(it - tables.begin());
                }
            }
            columns.push_back(c);
        }
    }

    shape.query = sql;
    // With no base table, the set reads the text as given and no rowids.
    if (tables.empty())
        return shape;
    QStringList names;
    for (const auto &t : tables)
        names << t.name;
    // Gives the text with one rowid column appended per base table it can reach, or nothing when
    // the statement's form does not allow it.
    const auto r = sql::selectWithRowids(sql, names);
    if (!r)
        return shape;
    for (size_t i = 0; i < tables.size(); ++i) {
        tables[i].alias = r->tables[i].alias;
        // `added` counts from the first appended column. With 3 shown columns and added 0, for
        // example, the rowid sits at column 3.
        if (r->tables[i].added >= 0)
            tables[i].rowidColumn = shown + r->tables[i].added;
    }
    const int k = r->addedCount;
    const QString &rewritten = r->sql;
    bool usable = false;
    try {
        // The rewritten text is trusted only if it prepares and gives exactly the shown columns
        // plus the added ones, and only if each rowid column comes from the table it is meant for.
        // A prepare failure is caught and counts as unusable.
        Statement probe(con, rewritten);
        usable = sqlite3_column_count(probe.get()) == shown + k;
        for (const auto &t : tables) {
            if (!usable || t.rowidColumn < 0)
                continue;
            const char *tn = sqlite3_column_table_name(probe.get(), t.rowidColumn);
            usable = tn && t.name.compare(QString::fromUtf8(tn), Qt::CaseInsensitive) == 0;
        }
    } catch (const ComError &) {
        usable = false;
    }
    if (usable) {
        shape.query = rewritten;
    } else {
        // The original text runs instead and no rowid column is read for any table.
        for (auto &t : tables)
            t.rowidColumn = -1;
    }
    return shape;
}

}  // namespace

void Recordset::load(const Params &params)
{
    Connection &con = *con_;
    columns_.clear();
    tables_.clear();
    clearCursor();

    // The shape is cached on the connection by SQL text, and describe runs only when the cache has
    // no entry for it. Every record set opened on the same text shares the same columns, tables
    // and rewritten query.
    const std::shared_ptr<const StatementShape> shape = con.shapeOf(sql_, [&] { return describe(con, sql_); });
    columns_ = shape->columns;
    tables_ = shape->tables;
    const int shown = static_cast<int>(columns_.size());
    const QString &query = shape->query;

    Statement st(con, query);
    st.bind(params);
    const int nt = static_cast<int>(tables_.size());
    // Needed again because clearCursor above sized the store and view for the empty column lists.
    // Now they match the shape's counts.
    clearRows();
    std::vector<DataType> types(shown);
    for (int i = 0; i < shown; ++i)
        types[i] = columns_[i].type;
    std::vector<int> rowidColumns(nt);
    for (int t = 0; t < nt; ++t)
        rowidColumns[t] = tables_[t].rowidColumn;
    sqlite3_stmt *const s = st.get();
    // Each result row goes straight into the store: the shown columns with their declared types,
    // and each table's rowid from its rowid column (-1 where there is none). Each row starts with
    // no loose values.
    while (st.step())
        rows_.push_back({store_->storeResult(s, types.data(), rowidColumns.data()), nullptr});
    // Expressions have no declared type: take the kind of their first value.
    for (int i = 0; i < shown; ++i) {
        // The first non-null value in any row decides the type. A column that is null in every row
        // stays Empty.
        if (columns_[i].type != DataType::Empty)
            continue;
        for (const auto &r : rows_) {
            if (!store_->isNull(r.stored, i)) {
                columns_[i].type = typeOfValue(store_->value(r.stored, i));
                break;
            }
        }
    }
    // The cursor starts on the first row, or at -1 (BOF and EOF) when the query gave no rows.
    pos_ = rows_.empty() ? -1 : 0;
}

void Recordset::Close()
{
    checkOpen();
    open_ = false;
    // A fabricated set keeps its appended fields so that it can be opened again. Its rows are
    // dropped like any other set's.
    if (!fabricated_) {
        columns_.clear();
        tables_.clear();
    }
    clearCursor();
}

void Recordset::Requery()
{
    checkOpen();
    // A pending edit is written first and may throw. A fabricated set keeps its rows and only
    // rewinds, while a set opened from SQL rereads with the saved parameters.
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

// Gives the first case-insensitive match, so of two equally named columns only the first can be
// reached by name. Gives -1 when there is no match. It does not check that the set is open.
int Recordset::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

Field Recordset::Fields(int index)
{
    // Valid calls skip the checks. Invalid ones go through column so that a closed set and a bad
    // ordinal each raise their own error.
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

bool Recordset::BOF() const
{
    checkOpen();
    // An empty set is at both BOF and EOF. Right after its current row is deleted, a set is at
    // neither, even if that left no rows.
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
    // Moves and reads that leave the row write its pending changes first. When Update throws, the
    // move does not happen.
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
    finishEdit();
    // Delete has already shifted the later rows down, so pos_ names the next row. For example,
    // with rows A, B and C at position 1, deleting B leaves C at position 1.
    if (currentDeleted_)
        currentDeleted_ = false;  // the next row has moved into the deleted one's place
    else
        ++pos_;
}

void Recordset::MovePrevious()
{
    checkOpen();
    if (BOF())
        fail(hr::ADO_BOF_EOF, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                             "Requested operation requires a current record."));
    finishEdit();
    // After a Delete the decrement lands on the row before the deleted one. Position -1 is BOF.
    currentDeleted_ = false;
    --pos_;
}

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
    // After a Delete, pos_ already names the row that followed. With the row at position 1
    // deleted, Move(1) therefore stays at 1 and reaches that row.
    if (currentDeleted_ && n > 0)
        --target;
    currentDeleted_ = false;
    // The move stops at BOF (-1) or EOF (the row count). Move(100) on 5 rows, for example, ends at
    // position 5.
    pos_ = std::clamp<long>(target, -1, static_cast<long>(rows_.size()));
}

long Recordset::AbsolutePosition() const
{
    checkOpen();
    // Negative codes mark the states without a current row: -1 for an empty set, -2 for BOF and -3
    // for EOF. Otherwise the position is counted from 1.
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

void Recordset::setPageSize(long size)
{
    // Requiring at least 1 keeps the divisions in PageCount and AbsolutePage defined. This works
    // on a closed set too.
    if (size < 1)
        fail(hr::ADO_ARGUMENT, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."));
    pageSize_ = size;
}

long Recordset::PageCount() const
{
    checkOpen();
    const long n = static_cast<long>(rows_.size());
    // Rounds up: 25 rows with a page size of 10 give 3 pages, and no rows give 0.
    return (n + pageSize_ - 1) / pageSize_;
}

long Recordset::AbsolutePage() const
{
    const long p = AbsolutePosition();
    if (p < 0)
        return p;
    // With a page size of 10, position 11 is on page 2. The negative codes of AbsolutePosition are
    // passed through unchanged.
    return (p - 1) / pageSize_ + 1;
}

void Recordset::setAbsolutePage(long page)
{
    checkOpen();
    if (page < 1 || page > PageCount())
        fail(hr::ADO_ARGUMENT, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."));
    finishEdit();
    // Places the cursor on the page's first row: page 3 with a page size of 10 gives position 20.
    pos_ = (page - 1) * pageSize_;
    currentDeleted_ = false;
}

QString Recordset::GetString(long numRows, const QString &columnDelimiter, const QString &rowDelimiter, const QString &nullExpr)
{
    checkCurrent();
    finishEdit();
    QString out;
    const long total = static_cast<long>(rows_.size());
    const int n = static_cast<int>(columns_.size());
    long count = 0;
    // A negative numRows reads to the end. The cursor ends on the row after the last one read,
    // which is EOF when every row was read.
    while (pos_ < total && (numRows < 0 || count < numRows)) {
        const Row &r = rows_[pos_];
        for (int i = 0; i < n; ++i) {
            if (i)
                out += columnDelimiter;
            out += valueText(rowValue(r, i), nullExpr);
        }
        // Every row, the last included, ends with rowDelimiter.
        out += rowDelimiter;
        ++pos_;
        ++count;
    }
    return out;
}

}  // namespace Platform
