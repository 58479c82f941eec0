#pragma once

// The SQL text work behind the data access layer's write-back, apart from any
// database: where the select list of a statement ends, which aliases its
// tables go by, and the statement rewritten to select the rowid of each base
// table too. Pure functions on text: the record set still prepares the
// rewritten statement and checks it before using it.

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Platform::sql {

// A name in double quotes, its own double quotes doubled.
QString quoteIdent(const QString &name);

// Position just after the select list of a statement: the first FROM at
// parenthesis depth 0 outside quotes; -1 when there is none.
int topLevelFrom(const QString &sql);

// Aliases of the tables named after FROM or JOIN (lower-case table name -> alias).
QHash<QString, QString> tableAliases(const QString &sql);

// A SELECT with one column added per base table whose alias was found:
// `, "<alias>".rowid AS __rowid_<k>` (k = 0, 1, ...) just before the
// top-level FROM.
struct RowidSelect {
    struct Table {
        QString alias;   // the name the table goes by in the statement
        int added = -1;  // k of its added column, -1 when it got none
    };
    QString sql;                // the rewritten statement
    std::vector<Table> tables;  // one per base table given, in the same order
    int addedCount = 0;         // columns added (at least 1)
};

// `sql` rewritten to also select the rowids of `tables` (their names as the
// database gives them; matched without regard to letter case). Nothing when
// the statement cannot take it: not a SELECT, a SELECT DISTINCT, no
// top-level FROM, or no alias found for any of the tables.
std::optional<RowidSelect> selectWithRowids(const QString &sql, const QStringList &tables);

}  // namespace Platform::sql
