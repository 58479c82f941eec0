// The SQL rewriting behind the record sets' write-back, on statement text
// alone (no database): where the select list ends, the tables' aliases, and
// the statement with the base tables' rowids added.

#include "Platform/SqlRewrite.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace Platform::sql;

namespace {

// Texts are compared as std::string, so that a failure shows them.
QString q(const char *text) { return QString::fromUtf8(text); }
std::string s(const QString &text) { return text.toStdString(); }

}  // namespace

TEST(SqlRewrite, TopLevelFromIsTheFirstFromAtDepthZeroOutsideQuotesAndComments)
{
    struct Case {
        const char *sql;
        const char *rest;  // the text from the FROM found on; nullptr when none is
    };
    const Case cases[] = {
        {"SELECT a FROM t", "FROM t"},
        {"select a from t", "from t"},
        {"SELECT a\n\tFROM\tt", "FROM\tt"},
        {"SELECT a FROM", "FROM"},
        // Not inside a sub-query, a quoted or bracketed or back-quoted name,
        // a string literal or a comment.
        {"SELECT (SELECT max(b) FROM u) AS m FROM t", "FROM t"},
        {"SELECT count(*) FROM (SELECT a FROM t)", "FROM (SELECT a FROM t)"},
        {"SELECT \"x FROM y\" FROM t", "FROM t"},
        {"SELECT 'x FROM y' AS s FROM t", "FROM t"},
        {"SELECT 'it''s FROM' FROM t", "FROM t"},
        {"SELECT [x FROM y] FROM t", "FROM t"},
        {"SELECT `x FROM y` FROM t", "FROM t"},
        {"SELECT a -- FROM x\nFROM t", "FROM t"},
        // Whole words only.
        {"SELECT FROMDATE, xfrom, from_x, a_from, from2 FROM t", "FROM t"},
        {"SELECT FROMDATE FROM", "FROM"},
        // None.
        {"SELECT 1", nullptr},
        {"SELECT (SELECT a FROM t)", nullptr},
        {"SELECT 'a FROM t", nullptr},
        {"SELECT a -- FROM t", nullptr},
        {"SELECT FROMDATE", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const QString sql = q(c.sql);
        const int at = topLevelFrom(sql);
        if (!c.rest)
            EXPECT_EQ(at, -1);
        else
            EXPECT_EQ(at < 0 ? std::string("(none)") : s(sql.mid(at)), c.rest);
    }
}

TEST(SqlRewrite, TableAliasesAfterFromAndJoin)
{
    using Map = std::map<std::string, std::string>;  // lower-case table -> alias
    struct Case {
        const char *sql;
        Map aliases;
    };
    const Case cases[] = {
        {"FROM t", {{"t", "t"}}},
        {"FROM t x", {{"t", "x"}}},
        {"FROM t AS x", {{"t", "x"}}},
        {"from T_Big as X1", {{"t_big", "X1"}}},
        {"FROM \"My Table\" m", {{"my table", "m"}}},
        {"FROM [My Table] AS m", {{"my table", "m"}}},
        {"FROM \"My Table\"", {{"my table", "My Table"}}},
        // A keyword after the table name is not its alias.
        {"FROM t WHERE a = 1", {{"t", "t"}}},
        {"FROM t ORDER BY a", {{"t", "t"}}},
        {"FROM t GROUP BY a HAVING count(*) > 1", {{"t", "t"}}},
        {"FROM t LIMIT 5", {{"t", "t"}}},
        {"FROM t UNION SELECT a FROM u", {{"t", "t"}, {"u", "u"}}},
        // Joins.
        {"FROM f INNER JOIN p ON p.k = f.k", {{"f", "f"}, {"p", "p"}}},
        {"FROM f a LEFT OUTER JOIN p b USING (k)", {{"f", "a"}, {"p", "b"}}},
        {"FROM f AS a JOIN p AS b ON a.k = b.k", {{"f", "a"}, {"p", "b"}}},
        // A bare JOIN right after an alias-less table is no alias of it.
        {"FROM f JOIN p ON p.k = f.k", {{"f", "f"}, {"p", "p"}}},
        {"FROM f WHERE f.k IN (SELECT k FROM p)", {{"f", "f"}, {"p", "p"}}},
        // The first naming of a table counts.
        {"FROM t a JOIN t b ON a.k = b.k", {{"t", "a"}}},
        {"FROM (SELECT a FROM t) s", {{"t", "t"}}},
        {"WHERE a = 1", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const auto found = tableAliases(q(c.sql));
        Map got;
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            got[s(it.key())] = s(it.value());
        EXPECT_EQ(got, c.aliases);
    }
}

TEST(SqlRewrite, SelectWithRowidsAddsOneColumnPerBaseTableBeforeTheTopLevelFrom)
{
    struct Case {
        const char *sql;
        QStringList tables;
        const char *rewritten;  // nullptr when the statement cannot take the rowids
        std::vector<int> added;  // per table: k of its __rowid_k column, -1 for none
    };
    const Case cases[] = {
        {"SELECT a, b FROM t WHERE a = ?", {q("t")}, R"(SELECT a, b, "t".rowid AS __rowid_0 FROM t WHERE a = ?)", {0}},
        {"select * from t", {q("T")}, R"(select *, "t".rowid AS __rowid_0 from t)", {0}},
        {"  SELECT a\n  FROM t x", {q("t")}, R"(SELECT a, "x".rowid AS __rowid_0 FROM t x)", {0}},
        {R"(SELECT "a b".c FROM "a b")", {q("a b")}, R"(SELECT "a b".c, "a b".rowid AS __rowid_0 FROM "a b")", {0}},
        {"SELECT distinct_code FROM t", {q("t")}, R"(SELECT distinct_code, "t".rowid AS __rowid_0 FROM t)", {0}},
        {"SELECT f.a, p.b FROM f INNER JOIN p ON p.k = f.k", {q("f"), q("p")},
         R"(SELECT f.a, p.b, "f".rowid AS __rowid_0, "p".rowid AS __rowid_1 FROM f INNER JOIN p ON p.k = f.k)", {0, 1}},
        {"SELECT x.a, y.b FROM f x JOIN p y ON y.k = x.k", {q("p"), q("zz"), q("f")},
         R"(SELECT x.a, y.b, "y".rowid AS __rowid_0, "x".rowid AS __rowid_1 FROM f x JOIN p y ON y.k = x.k)", {0, -1, 1}},
        // Rewritten here; the record set's probe of the statement refuses it.
        {"SELECT a FROM t UNION SELECT a FROM u", {q("t")}, R"(SELECT a, "t".rowid AS __rowid_0 FROM t UNION SELECT a FROM u)", {0}},
        // Cannot take them.
        {"SELECT DISTINCT a FROM t", {q("t")}, nullptr, {}},
        {"select distinct\na from t", {q("t")}, nullptr, {}},
        {"SELECT 1", {q("t")}, nullptr, {}},
        {"SELECT (SELECT a FROM t)", {q("t")}, nullptr, {}},
        {"WITH w AS (SELECT a FROM t) SELECT a FROM w", {q("t")}, nullptr, {}},
        {"UPDATE t SET a = 1", {q("t")}, nullptr, {}},
        {"SELECT a FROM t", {q("u")}, nullptr, {}},
        {"SELECT a FROM t", {}, nullptr, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const auto r = selectWithRowids(q(c.sql), c.tables);
        if (!c.rewritten) {
            EXPECT_FALSE(r.has_value());
            continue;
        }
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(s(r->sql), c.rewritten);
        ASSERT_EQ(r->tables.size(), c.added.size());
        int count = 0;
        for (size_t i = 0; i < c.added.size(); ++i) {
            EXPECT_EQ(r->tables[i].added, c.added[i]) << "table " << i;
            EXPECT_EQ(r->tables[i].alias.isEmpty(), c.added[i] < 0) << "table " << i;
            count += c.added[i] >= 0 ? 1 : 0;
        }
        EXPECT_EQ(r->addedCount, count);
    }
}

TEST(SqlRewrite, QuoteIdentDoublesInnerQuotes)
{
    const std::pair<const char *, const char *> cases[] = {
        {"t", R"("t")"},
        {"My Table", R"("My Table")"},
        {R"(a"b)", R"("a""b")"},
        {"", R"("")"},
    };
    for (const auto &[name, quoted] : cases)
        EXPECT_EQ(s(quoteIdent(q(name))), quoted) << name;
}
