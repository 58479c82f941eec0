#pragma once

// The core's one way to run a statement: every value bound ("?" markers, in
// order), every failure handed back as an Outcome that the window shows.
// Nothing here shows a message.
//
//     Core::Statements db(con, lib);
//     const auto latest = db.scalar(QStringLiteral("SELECT MAX(KdPmbtln) FROM DAT_FAKTUR WHERE NPWP = ?"), {npwp});
//     if (!latest.ok())
//         return latest.outcome();           // the window shows it
//     const int corr = Platform::isNull(*latest) ? 0 : latest->toInt();
//
// The statements go through the data library's statement runner, so a
// missing table or a refused change fails with the messages the library
// gives for them.

#include "Platform/DataAccessFwd.h"
#include "Platform/Messages.h"
#include "Platform/Outcome.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

class ClsKOVAQEL;

namespace Core {

// The values of one row, in the order of the statement's columns.
using Row = QVector<Platform::Value>;
using Rows = std::vector<Row>;

class Statements {
public:
    Statements(Platform::ConnectionPtr con, ClsKOVAQEL &lib);

    // An updatable record set of the query (static, whole result in memory):
    // for the work that pages through rows or changes them in place.
    Platform::Result<Platform::RecordsetPtr> open(const QString &sql, const Platform::Params &params = {}) const;
    // Every row of the query.
    Platform::Result<Rows> rows(const QString &sql, const Platform::Params &params = {}) const;
    // Hands each row of the query to `each` as it is read, forward only and
    // holding none (for work that reads every row once, in order); `each`
    // returns false to stop. The row is reused for the next one.
    Platform::Outcome each(const QString &sql, const Platform::Params &params,
                           const std::function<bool(const Row &)> &each) const;
    // The same read with each row's columns handed out typed, no Value made
    // (Platform::Columns: whole numbers and UTF-8 texts as stored), for work
    // that takes every column of many rows apart.
    Platform::Outcome eachColumns(const QString &sql, const Platform::Params &params,
                                  const std::function<bool(const Platform::Columns &)> &each) const;
    // The first row of the query; empty when it gives none.
    Platform::Result<std::optional<Row>> firstRow(const QString &sql, const Platform::Params &params = {}) const;
    // The first column of the first row; Null when the query gives no row.
    Platform::Result<Platform::Value> scalar(const QString &sql, const Platform::Params &params = {}) const;
    // Runs an insert, update or delete; the number of rows it changed.
    Platform::Result<long long> execute(const QString &sql, const Platform::Params &params = {}) const;

    const Platform::ConnectionPtr &connection() const { return con_; }

private:
    Platform::ConnectionPtr con_;
    ClsKOVAQEL *lib_;
};

// What the data library's box-showing exeQuery tells the user of a change
// that failed: a refused change (number E_FAIL) as execute() gives it; every
// other failure is dropped (success).
Platform::Outcome toldOfChange(const Platform::Outcome &failed);

// What the user is told of a query that failed when its caller goes on to
// read the record set, in order: the query's failure as the library's
// box-showing getRecordset tells it, then the error of reading the record
// set left unopened (a plain box).
Platform::Messages toldOfRead(const Platform::Outcome &failed);

}  // namespace Core
