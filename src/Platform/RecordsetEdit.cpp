// The values of a record set's current row and their changes: the values
// read and set by field, rows added, written back row by row to the base
// tables through the rowids read with them, changes cancelled, rows deleted.

#include "Platform/DataAccessInternal.h"

#include "Platform/Regional.h"
#include "Platform/RowStore.h"

#include <algorithm>
#include <cmath>

namespace Platform {

using namespace detail;

// ---------------------------------------------------------------- values and changes

const Value &Recordset::valueAt(int index) const
{
    // The fast path skips all checks. A failing call goes through checkCurrent or column to raise
    // the fitting error.
    if (!open_ || currentDeleted_ || pos_ < 0 || pos_ >= static_cast<long>(rows_.size()) || index < 0 ||
        index >= static_cast<int>(columns_.size())) {
        checkCurrent();
        column(index);  // throws
    }
    // A view number stands for one pair of cursor position and rowsChanged_. Moving or changing
    // any row starts a new number, which makes every column's slot stale, and each slot is
    // refilled lazily on its first read.
    if (viewPos_ != pos_ || viewRowsChanged_ != rowsChanged_) {
        viewPos_ = pos_;
        viewRowsChanged_ = rowsChanged_;
        ++viewNumber_;
    }
    if (viewStamp_[index] != viewNumber_) {
        const Row &row = rows_[pos_];
        if (row.loose)
            view_[index] = row.loose->values[index];
        else
            store_->read(row.stored, index, view_[index]);
        viewStamp_[index] = viewNumber_;
    }
    return view_[index];
}

Value Recordset::originalAt(int index) const
{
    // Outside an edit, the original is the row's current value. After an Update that is the value
    // just written.
    checkCurrent();
    column(index);
    const Row &r = rows_[pos_];
    if (r.loose && r.loose->original)
        return (*r.loose->original)[index];
    return rowValue(r, index);
}

void Recordset::setValueAt(int index, const Value &input)
{
    checkCurrent();
    const Column &c = column(index);
    Value v = input;
    // A null is stored unchanged whatever the column's type. Other values are coerced to the
    // column's type before they are kept.
    if (!isNull(v)) {
        const bool isText = v.typeId() == QMetaType::QString;
        switch (c.type) {
        case DataType::Integer:
        case DataType::BigInt:
        case DataType::Double:
            // Text is parsed by the regional number rules. For Integer and BigInt columns the
            // result is rounded half away from zero, so text parsed as 2.5 is stored as 3.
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
                v = v.toLongLong();
            }
            break;
        case DataType::Date:
            if (isText) {
                const QString t = v.toString().trimmed();
                // The regional date form is tried first, then ISO (yyyy-MM-dd). Text matching
                // neither fails, while values that are not text are kept as they are.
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
            // Text and byte arrays are kept as given. Anything else becomes its text form.
            if (!isText && v.typeId() != QMetaType::QByteArray)
                v = valueText(v, QString());
            break;
        default:
            break;
        }
    }
    Loose &row = loosen(rows_[pos_]);
    // The first change of an edit snapshots the row for the optimistic check and for CancelUpdate.
    // An added row already has its snapshot, and its mode stays Add.
    if (edit_ == EditMode::None) {
        if (!row.original)
            row.original = std::make_unique<QVector<Value>>(row.values);
        edit_ = EditMode::InProgress;
    }
    row.values[index] = v;
    ++rowsChanged_;
}

EditMode Recordset::editMode() const
{
    checkOpen();
    return edit_;
}

void Recordset::AddNew()
{
    checkOpen();
    // The pending edit is written first. The new row has a null in every column, an all-null
    // original and zero rowids, and it becomes the current row at the end of the set.
    finishEdit();
    auto loose = std::make_unique<Loose>();
    loose->values.resize(static_cast<int>(columns_.size()));
    loose->original = std::make_unique<QVector<Value>>(loose->values);
    loose->rowids.resize(static_cast<int>(tables_.size()));
    rows_.push_back({nullptr, std::move(loose)});
    ++rowsChanged_;
    pos_ = static_cast<long>(rows_.size()) - 1;
    currentDeleted_ = false;
    edit_ = EditMode::Add;
}

// Inserts and deletes go to the base table of the first column that has one, or nowhere (-1) when
// no column has one.
int Recordset::tableForWrite() const
{
    for (const auto &c : columns_)
        if (c.table >= 0)
            return c.table;
    return -1;
}

void Recordset::reloadRow(Loose &row, int table)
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

void Recordset::writeRow(Loose &row, bool isNew)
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
            // Only non-null values are inserted, so nulls get the columns' defaults. A value for a
            // column of another table, or for a column with no table, is refused.
            if (isNull(row.values[i]))
                continue;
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
        // The new row's rowid comes from the connection's last insert, so a later Update or Delete
        // of this row can find it.
        row.rowids[t] = sqlite3_last_insert_rowid(con.handle());
        reloadRow(row, t);
        return;
    }

    // Changed columns, grouped by their table.
    std::vector<std::vector<int>> changed(tables_.size());
    bool any = false;
    for (int i = 0; i < n; ++i) {
        // Only values that differ from the snapshot are written.
        if (sameValue(row.values[i], orig[i]))
            continue;
        if (columns_[i].table < 0)
            fail(hr::ADO_NOT_UPDATABLE, QStringLiteral("The field '%1' is not a column of a table and cannot be changed.").arg(columns_[i].name));
        // A zero rowid means the base table's rowid was not read with the row, so there is no way
        // to address it.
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
    // A savepoint is taken only when more than one table changes, so that the writes to several
    // tables stand or fall together.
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
                checks << quoteIdent(columns_[i].baseColumn) + QStringLiteral(" IS ?");
                originals << orig[i];
            }
            // Optimistic check: the changed columns still hold what was read.
            const QString sql = QStringLiteral("UPDATE ") + quoteIdent(tables_[t].name) + QStringLiteral(" SET ") +
                                sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ? AND ") +
                                checks.join(QStringLiteral(" AND "));
            Params all = values;
            all << static_cast<qlonglong>(row.rowids[t]);
            all += originals;
            // Anything but exactly one row changed means the row has gone or its values changed
            // since they were read.
            if (con.Execute(sql, all) != 1)
                fail(hr::E_FAIL_, QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."));
        }
        if (unit)
            con.ReleaseSavepoint(QStringLiteral("rs_update"));
    } catch (...) {
        if (unit)
            con.RollbackToSavepoint(QStringLiteral("rs_update"));
        throw;
    }
}

void Recordset::Update()
{
    checkOpen();
    if (edit_ == EditMode::None)
        return;
    // When writeRow throws, the loose values and the edit mode stay, so the caller can correct the
    // row or call CancelUpdate.
    checkCurrent();
    Row &row = rows_[pos_];
    if (row.loose) {
        if (!fabricated_)
            writeRow(*row.loose, edit_ == EditMode::Add);
        // The snapshot is dropped once the write succeeds. storeCompactly then tries to move the
        // row back into the store.
        row.loose->original.reset();
        storeCompactly(row);
    }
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
    // In Add mode the new row was appended last and is removed. The cursor then stays where it
    // was, clamped to the last remaining row, or moves to -1 when no rows remain.
    if (edit_ == EditMode::Add) {
        rows_.pop_back();
        pos_ = rows_.empty() ? -1 : std::min<long>(pos_, static_cast<long>(rows_.size()) - 1);
    } else if (edit_ == EditMode::InProgress && pos_ >= 0 && pos_ < static_cast<long>(rows_.size())) {
        Row &row = rows_[pos_];
        if (row.loose && row.loose->original) {
            if (row.stored) {
                // A row that still has stored cells returns to them. A row kept only on loose
                // values is restored from its snapshot instead.
                row.loose.reset();  // the stored cells are the row as it was
            } else {
                row.loose->values = *row.loose->original;
                row.loose->original.reset();
            }
        }
    }
    // Bumped in every case so the view cache rereads the row.
    ++rowsChanged_;
    edit_ = EditMode::None;
}

void Recordset::Delete()
{
    checkCurrent();
    // Deleting a row that is being added only discards it: nothing is written and the cursor is
    // not marked as on a deleted row.
    if (edit_ == EditMode::Add) {
        CancelUpdate();
        return;
    }
    // Pending changes to the row are discarded, not written, before the row is deleted.
    if (edit_ == EditMode::InProgress)
        CancelUpdate();
    Row &row = rows_[pos_];
    if (!fabricated_) {
        const int t = tableForWrite();
        // The delete goes to the same table as inserts, addressed by the rowid read with the row.
        if (t < 0 || rowidOf(row, t) == 0)
            fail(hr::ADO_NOT_UPDATABLE, QStringLiteral("Current Recordset does not support updating. This may be a limitation of the provider, or of the selected locktype."));
        const long long done = con_->Execute(QStringLiteral("DELETE FROM ") + quoteIdent(tables_[t].name) + QStringLiteral(" WHERE rowid = ?"),
                                             {static_cast<qlonglong>(rowidOf(row, t))});
        if (done != 1)
            fail(hr::E_FAIL_, QStringLiteral("Row cannot be located for deleting. Some values may have been changed since it was last read."));
    }
    // The later rows shift down, so pos_ now names the row that followed. currentDeleted_ leaves
    // the set without a current row until the next move.
    rows_.erase(rows_.begin() + pos_);
    ++rowsChanged_;
    currentDeleted_ = true;
}

}  // namespace Platform
