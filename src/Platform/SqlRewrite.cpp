/*
 * Rewrites a SELECT so that it also returns the rowid of each named base table, working on the
 * text alone. topLevelFrom finds where the select list ends, tableAliases maps each table named
 * after FROM or JOIN to the name it goes by, and selectWithRowids joins the two, inserting one
 * aliased rowid column per found table just before that FROM.
 */
#include "Platform/SqlRewrite.h"

#include <QRegularExpression>

namespace Platform::sql {

namespace {

const QString kRowidPrefix = QStringLiteral("__rowid_");

}  // namespace

QString quoteIdent(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

int topLevelFrom(const QString &sql)
{
    int depth = 0;
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // A quoted span is skipped whole. A doubled quote such as 'it''s' closes one span and
        // opens the next, so the scan still ends after the whole text; an unclosed quote runs to
        // the end, giving -1.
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
        // Depth counts parentheses, so a FROM inside a subquery or call, as in (SELECT x FROM y),
        // is passed over; FROM must also stand as a whole word, so x_from or FROMAGE do not count.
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

QHash<QString, QString> tableAliases(const QString &sql)
{
    // A keyword after a table name is not its alias, and is left for the
    // next match: "FROM f JOIN p" names both f and p.
    static const QRegularExpression re(
        QStringLiteral("\\b(?:FROM|JOIN)\\s+(\"[^\"]+\"|\\[[^\\]]+\\]|[A-Za-z_][A-Za-z0-9_]*)"
                       "(?:\\s+(?:AS\\s+)?(?!(?:WHERE|INNER|LEFT|RIGHT|OUTER|CROSS|JOIN|ON|ORDER|GROUP|HAVING|LIMIT|"
                       "UNION|NATURAL|USING|EXCEPT|INTERSECT|FULL)\\b)([A-Za-z_][A-Za-z0-9_]*))?"),
        QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> out;
    auto it = re.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        QString table = m.captured(1);
        // Quotes and brackets are stripped, so "Foo", [Foo] and Foo share one key.
        if (table.startsWith(QLatin1Char('"')) || table.startsWith(QLatin1Char('[')))
            table = table.mid(1, table.size() - 2);
        QString alias = m.captured(2);
        if (alias.isEmpty())
            alias = table;
        const QString key = table.toLower();
        // The first mention wins: a table joined twice keeps the alias it had where it was first
        // named.
        if (!out.contains(key))
            out.insert(key, alias);
    }
    return out;
}

std::optional<RowidSelect> selectWithRowids(const QString &sql, const QStringList &tables)
{
    static const QRegularExpression selectRe(QStringLiteral("^\\s*SELECT\\s+(DISTINCT\\b)?"),
                                             QRegularExpression::CaseInsensitiveOption);
    const auto m = selectRe.match(sql);
    const int from = topLevelFrom(sql);
    // DISTINCT is refused because added rowid columns would change which rows count as distinct.
    if (!(m.hasMatch() && m.captured(1).isEmpty() && from > 0))
        return std::nullopt;
    const auto aliases = tableAliases(sql.mid(from));
    RowidSelect out;
    out.tables.resize(tables.size());
    QString extra;
    int k = 0;
    for (int i = 0; i < tables.size(); ++i) {
        const auto a = aliases.constFind(tables[i].toLower());
        if (a == aliases.constEnd())
            continue;
        out.tables[i].alias = a.value();
        // k counts only found tables, so the added numbers stay dense: with tables a, b and c and
        // b not found, a gets 0, c gets 1 and b keeps -1.
        out.tables[i].added = k;
        extra += QStringLiteral(", ") + quoteIdent(a.value()) + QStringLiteral(".rowid AS ") + kRowidPrefix +
                 QString::number(k);
        ++k;
    }
    if (k == 0)
        return std::nullopt;
    // "SELECT x FROM t" becomes "SELECT x, "t".rowid AS __rowid_0 FROM t".
    out.sql = sql.left(from).trimmed() + extra + QLatin1Char(' ') + sql.mid(from);
    out.addedCount = k;
    return out;
}

}  // namespace Platform::sql
