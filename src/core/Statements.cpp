/*
 * Runs every query and change through the data library held in lib_, on the connection con_. open,
 * execute, each and eachColumns pass straight to the library. rows and firstRow open a record set
 * and copy its rows through readRows, which closes it afterwards, and scalar builds on firstRow.
 * Two free functions choose which failure the user is told of.
 */
#include "core/Statements.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/ComError.h"
#include "Platform/DataAccess.h"
#include "core/RunTimeErrors.h"

#include <algorithm>
#include <utility>

namespace Core {

using Platform::Outcome;
using Platform::RecordsetPtr;
using Platform::Result;

namespace {

// Reads the record set's rows from its current one on, at most `limit`
// (-1: all); a failure of the reading becomes the result's.
Result<Rows> readRows(const RecordsetPtr &rs, long limit)
{
    try {
        Rows rows;
        const int columns = rs->FieldCount();
        const long count = rs->RecordCount();
        // With a limit, no more than the record count is reserved; firstRow asks for 1.
        rows.reserve(static_cast<size_t>(limit < 0 ? count : std::min(limit, count)));
        // MoveFirst is skipped for an empty record set, and the loop then ends at once on EOF_.
        if (count > 0)
            rs->MoveFirst();
        for (; !rs->EOF_() && (limit < 0 || static_cast<long>(rows.size()) < limit); rs->MoveNext()) {
            Row row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row.push_back(rs->valueAt(i));
            rows.push_back(std::move(row));
        }
        // The record set is closed once it has been read, so a record set handed to readRows
        // cannot be read again.
        rs->Close();
        return rows;
    } catch (const std::exception &e) {
        return Outcome::of(e);
    }
}

}  // namespace

// The library is kept as a pointer, so it must outlive this object.
Statements::Statements(Platform::ConnectionPtr con, ClsKOVAQEL &lib) : con_(std::move(con)), lib_(&lib) {}

Result<RecordsetPtr> Statements::open(const QString &sql, const Platform::Params &params) const
{
    return lib_->openQuery(con_, sql, params);
}

Result<Rows> Statements::rows(const QString &sql, const Platform::Params &params) const
{
    Result<RecordsetPtr> rs = open(sql, params);
    if (!rs.ok())
        return rs.outcome();
    return readRows(*rs, -1);
}

Outcome Statements::each(const QString &sql, const Platform::Params &params,
                         const std::function<bool(const Row &)> &each) const
{
    return lib_->readRows(con_, sql, params, each);
}

Outcome Statements::eachColumns(const QString &sql, const Platform::Params &params,
                                const std::function<bool(const Platform::Columns &)> &each) const
{
    return lib_->readColumns(con_, sql, params, each);
}

Result<std::optional<Row>> Statements::firstRow(const QString &sql, const Platform::Params &params) const
{
    Result<RecordsetPtr> rs = open(sql, params);
    if (!rs.ok())
        return rs.outcome();
    Result<Rows> first = readRows(*rs, 1);
    if (!first.ok())
        return first.outcome();
    // A query with no rows is a success holding an empty optional, not a failure.
    if (first->empty())
        return std::optional<Row>();
    return std::optional<Row>(std::move(first->front()));
}

Result<Platform::Value> Statements::scalar(const QString &sql, const Platform::Params &params) const
{
    Result<std::optional<Row>> row = firstRow(sql, params);
    if (!row.ok())
        return row.outcome();
    // No row and a row with no columns both give a Null Value, so the caller cannot tell them from
    // a Null first column.
    if (!row->has_value() || (*row)->isEmpty())
        return Platform::Value();
    return (*row)->front();
}

Result<long long> Statements::execute(const QString &sql, const Platform::Params &params) const
{
    return lib_->execute(con_, sql, params);
}

Outcome toldOfChange(const Outcome &failed)
{
    // Only a failure numbered E_FAIL_ is passed on; success and every other number give success.
    if (!failed.ok() && failed.failure().number == Platform::hr::E_FAIL_)
        return failed;
    return Outcome::success();
}

Platform::Messages toldOfRead(const Outcome &failed)
{
    return {failed.failure(), runTime::objectClosed()};
}

}  // namespace Core
