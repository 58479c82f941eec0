#include "core/lists/InvoiceList.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/Regional.h"
#include "Platform/Text.h"
#include "Platform/WholeValue.h"
#include "core/Rules.h"
#include "core/Statements.h"
#include "core/lists/Counterparty.h"

#include <array>
#include <cmath>

namespace Core::invoiceList {

namespace mb = Platform::mb;
using FakturRules::SqlFilter;

namespace {

// The list statement's rows: the three code tables are joined after the
// invoice rows (CROSS JOIN keeps that order): the period's rows are found
// through their index and each looks its three names up, instead of the
// planner walking the small tables first and the invoice rows once per code.
const QString kInvoices = QStringLiteral(" FROM DAT_FAKTUR AS a");
const QString kNames = QStringLiteral(" CROSS JOIN REF_LAMP AS b CROSS JOIN REF_DOC AS c CROSS JOIN REF_KODE_FAKTUR AS d");
const QString kTaxpayer = QStringLiteral(" WHERE a.NPWP = ?");
const QString kNameJoins = QStringLiteral(
    " AND d.KD_FAKTUR = substr(a.KodeJnsFaktur, 1, 2)"
    " AND c.ID_DOC = CAST(substr(a.JnsDokumen, 1, 1) AS INTEGER) AND b.ID_LAMP = a.JnsLamp");

// ---- the count
//
// The joins are inner ones on tables without unique keys, so a row counts
// once for every combination of matching code rows: not at all when a code is
// missing (or Null), twice when a code is there twice. The count therefore
// takes the period's rows in groups of equal codes and weighs each group with
// the number of its matching rows in each code table.
//
// With a period chosen and no criterion beyond the index's columns, the
// groups are the runs of equal (KdPmbtln, FlagSN, SPTFlag, JnsLamp,
// JnsDokumen, KodeJnsFaktur) in the period index IX_DAT_FAKTUR_Masa. They
// are found by skipping through the index, one seek for each, and rows are
// counted over index ranges, so that no row's columns are read. Every
// condition of the criteria is a function of those columns, so it is decided
// once per group, on the group's first row. A row with a Null among the
// columns is never listed (the correction's condition or a join fails on it):
// its group weighs 0.
//
// Otherwise the period's rows are grouped by a GROUP BY over the index.

// The group columns, in the index's order after the period's three, and
// whether each may hold Null.
struct GroupColumn {
    const char *name;
    bool nullable;
};
constexpr std::array<GroupColumn, 6> kGroupColumns = {{{"KdPmbtln", true},
                                                       {"FlagSN", false},
                                                       {"SPTFlag", false},
                                                       {"JnsLamp", true},
                                                       {"JnsDokumen", true},
                                                       {"KodeJnsFaktur", true}}};

QString column(const QString &alias, const GroupColumn &c) { return alias + QLatin1Char('.') + QLatin1String(c.name); }

// The taxpayer's period rows of the index (three values).
QString inPeriod(const QString &alias)
{
    return alias + QStringLiteral(".NPWP = ? AND ") + alias + QStringLiteral(".MsPjk = ? AND ") + alias
           + QStringLiteral(".ThPjk = ?");
}

// The rowid of the period's first row in index order after the group of p
// whose first `level` columns are p's and whose column `level` is greater
// (with level 6: the first row of all). Nulls are taken as the index sorts
// them, below every value: "IS" matches them, and a Null of p's is passed by
// any value (-9e999 reads as minus infinity, below every number, and text
// sorts above numbers).
QString nextGroup(int level)
{
    const QString x = QStringLiteral("x");
    QString sql = QStringLiteral("(SELECT x.rowid FROM DAT_FAKTUR AS x WHERE ") + inPeriod(x);
    QStringList order;
    for (int i = 0; i < static_cast<int>(kGroupColumns.size()); ++i) {
        const GroupColumn &g = kGroupColumns[static_cast<std::size_t>(i)];
        const QString own = column(x, g);
        const QString theirs = column(QStringLiteral("p"), g);
        if (level == static_cast<int>(kGroupColumns.size())) {
            order << own;
        } else if (i < level) {
            sql += QStringLiteral(" AND ") + own + (g.nullable ? QStringLiteral(" IS ") : QStringLiteral(" = ")) + theirs;
        } else {
            if (i == level)
                sql += QStringLiteral(" AND ") + own + QStringLiteral(" > ")
                       + (g.nullable ? QStringLiteral("COALESCE(%1, -9e999)").arg(theirs) : theirs);
            order << own;
        }
    }
    return sql + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", ")) + QStringLiteral(" LIMIT 1)");
}

// The weight of a group whose codes are those of row g: the numbers of its
// matching rows in the code tables, each behind a " * ".
QString codeWeights(const QString &g)
{
    return QStringLiteral(" * (SELECT COUNT(*) FROM REF_LAMP AS b WHERE b.ID_LAMP = %1.JnsLamp)"
                          " * (SELECT COUNT(*) FROM REF_DOC AS c WHERE c.ID_DOC = CAST(substr(%1.JnsDokumen, 1, 1) AS INTEGER))"
                          " * (SELECT COUNT(*) FROM REF_KODE_FAKTUR AS d WHERE d.KD_FAKTUR = substr(%1.KodeJnsFaktur, 1, 2))")
        .arg(g);
}

// The group columns' equalities between the rows of aliases `a` and `b`,
// for the first `count` columns, each behind an " AND ".
QString sameGroup(const QString &a, const QString &b, int count)
{
    QString sql;
    for (int i = 0; i < count; ++i) {
        const GroupColumn &g = kGroupColumns[static_cast<std::size_t>(i)];
        sql += QStringLiteral(" AND ") + column(a, g) + QStringLiteral(" = ") + column(b, g);
    }
    return sql;
}

// The skipping count. g holds the rowid of each group's first row (the last
// one Null, where no group follows), p is that row; f has one row a group:
// its columns and its weight w, 0 where the criteria leave it out or a
// column is Null.
//
// A run of groups of equal correction and flags (KdPmbtln, FlagSN, SPTFlag)
// whose groups all weigh the same, more than 0, has no row that is left out:
// it is counted at once over the range of those three columns, the
// comparison of a plain count. Each group of any other run is counted over
// its own range.
SqlFilter skippingCount(const Criteria &c, const SqlFilter &conditions)
{
    const int levels = static_cast<int>(kGroupColumns.size());
    // The statement's parts around the criteria's conditions are the same
    // for every count: made once.
    static const QString groups = [levels] {
        QStringList following;
        for (int level = levels - 1; level >= 0; --level)
            following << nextGroup(level);
        return QStringLiteral("WITH RECURSIVE g(r) AS (SELECT ") + nextGroup(levels)
               + QStringLiteral(" UNION ALL SELECT COALESCE(") + following.join(QStringLiteral(", "))
               + QStringLiteral(") FROM g CROSS JOIN DAT_FAKTUR AS p ON p.rowid = g.r),"
                                " f AS (SELECT p.KdPmbtln AS KdPmbtln, p.FlagSN AS FlagSN, p.SPTFlag AS SPTFlag,"
                                " p.JnsLamp AS JnsLamp, p.JnsDokumen AS JnsDokumen, p.KodeJnsFaktur AS KodeJnsFaktur,"
                                " CASE WHEN p.NPWP = ?");
    }();
    static const QString counts = [levels] {
        const QString a = QStringLiteral("a"), run = QStringLiteral("cg");
        return QStringLiteral(" THEN 1") + codeWeights(QStringLiteral("p"))
               + QStringLiteral(" ELSE 0 END AS w FROM g CROSS JOIN DAT_FAKTUR AS p ON p.rowid = g.r),"
                                " cg AS (SELECT KdPmbtln, FlagSN, SPTFlag, MIN(w) AS lo, MAX(w) AS hi"
                                " FROM f GROUP BY KdPmbtln, FlagSN, SPTFlag)"
                                " SELECT COALESCE(SUM(CASE WHEN cg.hi = 0 THEN 0 WHEN cg.lo = cg.hi"
                                " THEN cg.lo * (SELECT COUNT(*) FROM DAT_FAKTUR AS a WHERE ")
               + inPeriod(a) + sameGroup(a, run, 3)
               + QStringLiteral(") ELSE (SELECT SUM(CASE WHEN f.w = 0 THEN 0 ELSE f.w * (SELECT COUNT(*)"
                                " FROM DAT_FAKTUR AS a WHERE ")
               + inPeriod(a) + sameGroup(a, QStringLiteral("f"), levels) + QStringLiteral(") END) FROM f WHERE 1")
               + sameGroup(QStringLiteral("f"), run, 3) + QStringLiteral(") END), 0) AS n FROM cg");
    }();
    const Platform::Params period{c.npwp, c.period->month, c.period->year};
    SqlFilter f;
    f.sql = groups + conditions.sql + counts;
    for (int i = 0; i <= levels; ++i)  // the first group and the six ways to the next
        f.params += period;
    f.params += conditions.params;
    f.params += period;  // a run's count
    f.params += period;  // a group's count
    return f;
}

// The grouping count, for any criteria.
SqlFilter groupingCount(const SqlFilter &conditions)
{
    SqlFilter f = conditions;
    f.sql = QStringLiteral("SELECT COALESCE(SUM(g.n") + codeWeights(QStringLiteral("g"))
            + QStringLiteral("), 0) AS n FROM (SELECT a.JnsLamp, a.JnsDokumen, a.KodeJnsFaktur, COUNT(*) AS n")
            + kInvoices + kTaxpayer + conditions.sql
            + QStringLiteral(" GROUP BY a.KdPmbtln, a.FlagSN, a.SPTFlag, a.JnsLamp, a.JnsDokumen, a.KodeJnsFaktur) AS g");
    return f;
}

// Whether the ticked criteria are all decided by the period index's columns.
bool boundByIndex(const Criteria &c) { return c.period && !c.invoiceDate && !c.name && !c.number; }

// The first digit of the stored kind, as the join with REF_DOC reads it:
// 41 and 42 are kind 4, 51 and 52 kind 5.
QString kindDigit(const QString &alias)
{
    return QStringLiteral("CAST(substr(%1.JnsDokumen, 1, 1) AS INTEGER)").arg(alias);
}

// The conditions of the ticked criteria after the taxpayer's, on the rows of
// alias t, with their values (the taxpayer's first).
SqlFilter criteria(const Criteria &c, const QString &t = QStringLiteral("a"))
{
    SqlFilter f{QString(), {c.npwp}};
    if (c.period) {
        const SqlFilter listed = FakturRules::listedInCorrection(c.period->corr, t);
        f.sql += QStringLiteral(" AND %1.MsPjk = ? AND %1.ThPjk = ? AND ").arg(t) + listed.sql;
        f.params << c.period->month << c.period->year;
        f.params += listed.params;
    }
    if (c.kind) {
        f.sql += QStringLiteral(" AND ") + kindDigit(t) + QStringLiteral(" = ?");
        f.params << *c.kind;
    }
    if (c.invoiceDate) {
        f.sql += QStringLiteral(" AND %1.TglFaktur = ?").arg(t);
        f.params << *c.invoiceDate;
    }
    if (c.name) {
        f.sql += QStringLiteral(" AND %1.Nama_Partner LIKE ? ESCAPE '\\'").arg(t);
        f.params << counterparty::containsPattern(*c.name);
    }
    if (c.number) {
        f.sql += QStringLiteral(" AND %1.NoSeriFaktur LIKE ? ESCAPE '\\'").arg(t);
        f.params << counterparty::containsPattern(*c.number);
    }
    if (c.invoiceCode) {
        f.sql += QStringLiteral(" AND %1.KodeJnsFaktur LIKE ?").arg(t);
        f.params << QStringLiteral("0%1%").arg(*c.invoiceCode);
    }
    if (c.attachment) {
        f.sql += QStringLiteral(" AND %1.JnsLamp = ?").arg(t);
        f.params << *c.attachment;
    }
    return f;
}

// The list's rows with their names, and the conditions.
SqlFilter fromWhere(const Criteria &c)
{
    SqlFilter f = criteria(c);
    f.sql = kInvoices + kNames + kTaxpayer + kNameJoins + f.sql;
    return f;
}

// The order clause; the rowid last, so that rows of equal keys keep one
// order from page to page.
QString orderClause(const Order &o)
{
    const ColumnRow *c = columnRow(o.column);
    if (!c || !c->orderKey)
        return QString();
    const QString dir = o.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QString sql = QStringLiteral(" ORDER BY ") + QLatin1String(c->orderKey) + dir;
    if (c->thenKey)
        sql += QStringLiteral(", ") + QLatin1String(c->thenKey) + dir;
    return sql + QStringLiteral(", a.rowid");
}

// ---- the fields read

// `corr`: the correction the page is filled for, 0 also when none is chosen.
InvoiceRow readRow(const Core::Row &values, long position, int corr)
{
    InvoiceRow row;
    row.position = position;
    for (const SelectFieldRow &f : kSelectFields) {
        const Platform::Value &value = values.at(f.field);
        switch (f.member.kind) {
        case RowMember::Text:
        case RowMember::Date:
            row.*f.member.text = Platform::fieldText(value);
            break;
        case RowMember::Number:
            row.*f.member.number = static_cast<int>(Platform::wholeValue(value));
            break;
        case RowMember::Amount:
            row.*f.member.amount = Platform::wholeValue(value);
            break;
        }
    }
    row.shownCorr = corr > 0 ? corr : row.ownCorr;
    return row;
}

// ---- the columns

QString positionText(const InvoiceRow &r) { return Platform::Regional::formatNumber(r.position); }
QString partnerText(const InvoiceRow &r) { return FormatNPWP(r.partner); }
QString dppText(const InvoiceRow &r) { return Platform::Regional::amountText(r.dpp); }
QString periodText(const InvoiceRow &r)
{
    return QStringLiteral("%1 - %2").arg(r.month, 2, 10, QLatin1Char('0')).arg(r.year);
}

constexpr bool inPlace(const std::array<ColumnRow, kColumnCount> &columns)
{
    for (int i = 0; i < kColumnCount; ++i)
        if (columns[static_cast<std::size_t>(i)].column != i + 1)
            return false;
    return true;
}

}  // namespace

constexpr Qt::Alignment kCentred = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

constexpr std::array<ColumnRow, kColumnCount> kColumns = {{
    {ColNo, "No.", 600, false, {}, {}, nullptr, nullptr, positionText},
    {ColPartner, "N.P.W.P", 2000, false, {}, {}, "a.NPWP_PARTNER", nullptr, partnerText},
    {ColName, "Nama Lawan Transaksi", 2600, false, {}, {}, "a.Nama_Partner", nullptr,
     [](const InvoiceRow &r) { return r.partnerName; }},
    {ColAttachment, "Jenis Lampiran", 2000, false, {}, {}, "a.JnsLamp", nullptr,
     [](const InvoiceRow &r) { return r.attachmentName; }},
    {ColInvoiceCode, "Jenis Faktur", 2000, false, {}, {}, "a.KodeJnsFaktur", nullptr,
     [](const InvoiceRow &r) { return r.invoiceCodeName; }},
    {ColKind, "Jenis Dokumen", 2000, false, {}, {}, "a.JnsDokumen", nullptr,
     [](const InvoiceRow &r) { return r.kindName; }},
    {ColNumber, "Kode dan Nomor Seri", 2300, false, {}, {}, "a.NoSeriFaktur", nullptr, numberText},
    {ColReplaced, "Kode dan No Seri FP yg Diganti", 2500, false, {}, {}, nullptr, nullptr,
     [](const InvoiceRow &r) { return replacedText(r.replaced); }},
    {ColDate, "Tanggal Faktur", 1300, false, kCentred, {}, "a.TglFaktur", nullptr,
     [](const InvoiceRow &r) { return r.invoiceDate; }},
    {ColDPP, "Nilai DPP", 1500, false, kRight, kRight, "a.JmlDPP", nullptr, dppText},
    {ColPeriod, "Masa Pajak", 1100, false, kCentred, {}, "a.MsPjk", "a.ThPjk", periodText},
    {ColCorrection, "Pembetulan", 1000, false, kCentred, {}, "a.KdPmbtln", nullptr,
     [](const InvoiceRow &r) { return QString::number(r.shownCorr); }},
    {ColNote, "Keterangan", 1100, false, kCentred, {}, nullptr, nullptr,
     [](const InvoiceRow &r) { return r.isMarker() ? kDeletedMark : QString(); }},
    {ColFlagMod, "", 0, true, {}, {}, nullptr, nullptr, [](const InvoiceRow &r) { return QString::number(r.flagMod); }},
    {ColOwnCorr, "", 0, true, {}, {}, nullptr, nullptr, [](const InvoiceRow &r) { return QString::number(r.ownCorr); }},
}};
static_assert(inPlace(kColumns), "each column stands at the place its number gives");

const ColumnRow *columnRow(int column)
{
    if (column < 1 || column > kColumnCount)
        return nullptr;
    return &kColumns[static_cast<std::size_t>(column - 1)];
}

const QString &selectList()
{
    static const QString select = [] {
        QString sql = QStringLiteral("SELECT ");
        for (const SelectFieldRow &f : kSelectFields) {
            if (f.field > 0)
                sql += QStringLiteral(", ");
            sql += QLatin1String(f.expression);
        }
        return sql;
    }();
    return select;
}

QString replacementRowRefused(const QString &shownNumber)
{
    return QStringLiteral("Nomor seri : ") + shownNumber + QStringLiteral(" tidak dapat diubah, \r\n")
           + QStringLiteral("karena telah digunakan sebagai FP pengganti !");
}

Platform::Result<QStringList> invoiceCodeNames(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    const Platform::Result<Core::Rows> rows =
        Core::Statements(con, lib).rows(QStringLiteral("SELECT KETERANGAN FROM REF_KODE_FAKTUR"));
    if (!rows.ok())
        return rows.outcome();
    QStringList names;
    names.reserve(static_cast<int>(rows->size()));
    for (const Core::Row &row : *rows)
        names << Platform::fieldText(row.at(0));
    return names;
}

// ------------------------------------------------------------------ criteria

bool sortable(int column)
{
    const ColumnRow *c = columnRow(column);
    return c && c->orderKey;
}

bool clickColumn(Order &order, int column)
{
    if (column == ColNo)
        return true;
    if (!sortable(column))
        return false;
    order.column = column;
    order.descending = !order.descending;
    return true;
}

SqlFilter listStatement(const Criteria &c, const Order &o)
{
    SqlFilter f = fromWhere(c);
    f.sql = selectList() + f.sql + orderClause(o);
    return f;
}

SqlFilter countStatement(const Criteria &c)
{
    if (boundByIndex(c))
        return skippingCount(c, criteria(c, QStringLiteral("p")));
    return groupingCount(criteria(c));
}

SqlFilter pageStatement(const Criteria &c, const Order &o, long page, long pageSize)
{
    SqlFilter f = listStatement(c, o);
    f.sql += QStringLiteral(" LIMIT ? OFFSET ?");
    f.params << static_cast<qint64>(pageSize) << static_cast<qint64>(page - 1) * pageSize;
    return f;
}

bool beyondLatest(const Criteria &c, int maxReturnCorr, int maxInvoiceCorr)
{
    return c.period && c.period->corr > maxReturnCorr && c.period->corr > maxInvoiceCorr;
}

// ------------------------------------------------------------------ rows

QString numberText(const InvoiceRow &r)
{
    if (!FakturRules::isNumberedKind(r.kind))
        return r.serial;
    return r.invoiceCode + QLatin1Char('.') + r.branch + QLatin1Char('-') + FormatAt(r.serial, QStringLiteral("@@.@@@@@@@@"));
}

QString replacedText(const QString &stored)
{
    return stored.size() == 16 ? FormatAt(stored, QStringLiteral("@@@.@@@-@@.@@@@@@@@")) : stored;
}

QString fakturKey(const InvoiceRow &r)
{
    const QString number = FakturRules::isNumberedKind(r.kind) ? r.branch + r.serial : r.serial;
    return number + QLatin1Char(';') + QString::number(r.kind) + QLatin1Char(';') + r.partner;
}

ListRow listRow(const InvoiceRow &r)
{
    ListRow row;
    row.key = fakturKey(r);
    row.texts.reserve(kColumnCount);
    for (const ColumnRow &c : kColumns)
        row.texts << c.text(r);
    return row;
}

Platform::Result<Page> readPage(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const Criteria &c,
                                const Order &o, long page, long pageSize)
{
    const Core::Statements db(con, lib);
    Page out;
    out.pageSize = pageSize;
    const SqlFilter count = countStatement(c);
    const Platform::Result<Platform::Value> counted = db.scalar(count.sql, count.params);
    if (!counted.ok())
        return counted.outcome();
    out.records = static_cast<long>(Platform::wholeValue(*counted));
    if (out.records <= 0)
        return out;
    out.page = std::clamp(page, 1L, out.pageCount());
    const SqlFilter rows = pageStatement(c, o, out.page, pageSize);
    const int corr = c.period ? c.period->corr : 0;
    out.rows.reserve(static_cast<std::size_t>(std::min(pageSize, out.records)));
    long position = (out.page - 1) * pageSize + 1;
    const Platform::Outcome read = db.each(rows.sql, rows.params, [&](const Core::Row &row) {
        out.rows.push_back(readRow(row, position++, corr));
        return true;
    });
    if (!read.ok())
        return read;
    return out;
}

QString countLabel(long records)
{
    return kCountLabelBase + QLatin1Char(' ') + Platform::Regional::formatNumber(records);
}

QString pageLabel(long page, long pageCount) { return Core::pageLabel(kPageLabelBase, page, pageCount); }

// ------------------------------------------------------------------ the buttons

Buttons countRule(Buttons current, int ticked)
{
    if (ticked < 0)
        return current;
    if (ticked == 0)
        return {true, false, false};
    if (ticked == 1)
        return {false, true, true};
    return {false, false, true};
}

Buttons correctionRule(Buttons current, std::optional<int> corr, int maxCorr)
{
    if (!corr)
        return current;
    const bool latest = *corr == maxCorr;
    return {latest, latest, latest};
}

Buttons buttonsFor(Buttons current, int ticked, std::optional<int> corr, int maxCorr, bool rowsCurrent)
{
    Buttons b = correctionRule(countRule(current, ticked), corr, maxCorr);
    if (!rowsCurrent)
        b.edit = b.remove = false;
    return b;
}

// ------------------------------------------------------------------ new and edit

std::optional<entry::HandOver> newEntry(const QDate &period, const QString &corrText)
{
    const QString digits = Platform::trimBlanks(corrText);
    if (!Platform::isDigits(digits) || digits.size() > 4)
        return std::nullopt;
    entry::HandOver h;
    h.dtMasa = period;
    h.iCorr = digits.toInt();
    h.sKeyInput = entry::kNewEntryKey;
    return h;
}

Platform::Result<entry::HandOver> decideEdit(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                             const QString &npwp, const InvoiceRow *row)
{
    const Refusal cannot{kCannotEdit, mb::Critical, kNoticeTitle, -1};
    if (!row)
        return Refusal{kPickToEdit, mb::Information, kInformasi, -1};
    if (row->isMarker())
        return cannot;
    if (row->isReplacementOwnRow())
        return Refusal{replacementRowRefused(numberText(*row)), mb::Critical, kNoticeTitle, -1};
    if (row->flagSN != 0)
        return cannot;
    const Platform::Result<short> latest =
        lib.maxCorr(con, npwp, static_cast<short>(row->month), static_cast<short>(row->year), kTaxKind);
    if (!latest.ok())
        return latest.outcome();
    if (row->shownCorr < *latest)
        return cannot;
    entry::HandOver handOver;
    handOver.dtMasa = QDate(row->year, row->month, 1);
    handOver.iCorr = row->shownCorr;
    handOver.sKeyInput = fakturKey(*row);
    return handOver;
}

}  // namespace Core::invoiceList
