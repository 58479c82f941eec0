/*
 * Builds the statements of the invoice list and turns their rows into list rows, button states and
 * edit decisions. criteria gives the conditions and values that both the listing and the counting
 * statement share, so both filter the same invoices; the values come in the order of their
 * placeholders, the taxpayer's first. readPage counts first, clamps the asked page, then reads
 * that page. Column positions are looked up once per page through FieldIndex, and each record goes
 * through readRow. listRow turns an InvoiceRow into the shown texts and a key. decideEdit tells
 * whether the picked row may be opened for editing and what to hand over.
 */
#include "UI/core/lists/InvoiceList.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/Regional.h"
#include "Platform/Text.h"
#include "UI/core/Rules.h"
#include "UI/core/lists/Counterparty.h"

#include <array>
#include <cmath>

namespace Core::invoiceList {

namespace mb = Platform::mb;
using FakturRules::SqlFilter;

namespace {

// The three code tables are joined after the invoice rows (CROSS JOIN keeps
// that order): the period's rows are found through their index and each
// looks its three names up, instead of the planner walking the small tables
// first and the invoice rows once per code.
const QString kSelect = QStringLiteral("SELECT a.*, b.NM_LAMP, c.NM_DOC, d.KETERANGAN");
const QString kInvoices = QStringLiteral(" FROM DAT_FAKTUR AS a");
const QString kNames = QStringLiteral(" CROSS JOIN REF_LAMP AS b CROSS JOIN REF_DOC AS c CROSS JOIN REF_KODE_FAKTUR AS d");
// This placeholder is the first of every statement built here, matching criteria's values, which
// always start with the taxpayer's number.
const QString kTaxpayer = QStringLiteral(" WHERE a.NPWP = ?");
const QString kNameJoins = QStringLiteral(
    " AND d.KD_FAKTUR = substr(a.KodeJnsFaktur, 1, 2)"
    " AND c.ID_DOC = CAST(substr(a.JnsDokumen, 1, 1) AS INTEGER) AND b.ID_LAMP = a.JnsLamp");

// The count of the list's rows without reading a name. The joins are inner
// ones on tables without unique keys, so a row counts once for every
// combination of matching code rows: not at all when a code is missing,
// twice when a code is there twice. The period's rows are grouped by their
// codes in the order of the period index (read from the index alone, no
// sorting), and each of the few groups is weighed with the number of its
// matching rows in each code table.
const QString kCountOfGroups = QStringLiteral(
    "SELECT COALESCE(SUM(g.n"
    " * (SELECT COUNT(*) FROM REF_LAMP AS b WHERE b.ID_LAMP = g.JnsLamp)"
    " * (SELECT COUNT(*) FROM REF_DOC AS c WHERE c.ID_DOC = CAST(substr(g.JnsDokumen, 1, 1) AS INTEGER))"
    " * (SELECT COUNT(*) FROM REF_KODE_FAKTUR AS d WHERE d.KD_FAKTUR = substr(g.KodeJnsFaktur, 1, 2))), 0) AS n"
    " FROM (SELECT a.JnsLamp, a.JnsDokumen, a.KodeJnsFaktur, COUNT(*) AS n");
// The grouping also takes correction, FlagSN and SPTFlag, so each group matches one key prefix of
// the period index.
const QString kGroups = QStringLiteral(
    " GROUP BY a.KdPmbtln, a.FlagSN, a.SPTFlag, a.JnsLamp, a.JnsDokumen, a.KodeJnsFaktur) AS g");

// The first digit of the stored kind, as the join with REF_DOC reads it:
// 41 and 42 are kind 4, 51 and 52 kind 5.
const QString kKindDigit = QStringLiteral("CAST(substr(a.JnsDokumen, 1, 1) AS INTEGER)");

// The order keys of the sortable columns.
const char *orderKey(int column)
{
    // Columns without a key, including the row number column, are not sortable; clickColumn and
    // orderClause both rely on the null answer.
    switch (column) {
    case ColPartner: return "a.NPWP_PARTNER";
    case ColName: return "a.Nama_Partner";
    case ColAttachment: return "a.JnsLamp";
    case ColInvoiceCode: return "a.KodeJnsFaktur";
    case ColKind: return "a.JnsDokumen";
    case ColNumber: return "a.NoSeriFaktur";
    case ColDate: return "a.TglFaktur";
    case ColDPP: return "a.JmlDPP";
    case ColPeriod: return "a.MsPjk";  // then a.ThPjk
    case ColCorrection: return "a.KdPmbtln";
    default: return nullptr;
    }
}

// The conditions of the ticked criteria after the taxpayer's, with their
// values (the taxpayer's first).
SqlFilter criteria(const Criteria &c)
{
    // The condition text starts empty, and the taxpayer's value is placed first because
    // kTaxpayer's placeholder comes before every condition added here.
    SqlFilter f{QString(), {c.npwp}};
    if (c.period) {
        // Month and year values go in before listedInCorrection's own values, in the order of
        // their placeholders in the condition text.
        const SqlFilter listed = FakturRules::listedInCorrection(c.period->corr, QStringLiteral("a"));
        f.sql += QStringLiteral(" AND a.MsPjk = ? AND a.ThPjk = ? AND ") + listed.sql;
        f.params << c.period->month << c.period->year;
        f.params += listed.params;
    }
    if (c.kind) {
        // The kind is compared by its first digit, so kind 4 also selects stored kinds 41 and 42.
        f.sql += QStringLiteral(" AND ") + kKindDigit + QStringLiteral(" = ?");
        f.params << *c.kind;
    }
    if (c.invoiceDate) {
        f.sql += QStringLiteral(" AND a.TglFaktur = ?");
        f.params << *c.invoiceDate;
    }
    if (c.name) {
        // ESCAPE names the backslash as the escape character of the LIKE pattern that
        // containsPattern builds.
        f.sql += QStringLiteral(" AND a.Nama_Partner LIKE ? ESCAPE '\\'");
        f.params << counterparty::containsPattern(*c.name);
    }
    if (c.number) {
        f.sql += QStringLiteral(" AND a.NoSeriFaktur LIKE ? ESCAPE '\\'");
        f.params << counterparty::containsPattern(*c.number);
    }
    if (c.invoiceCode) {
        f.sql += QStringLiteral(" AND a.KodeJnsFaktur LIKE ?");
        // The code is put after a "0" with "%" after it: code 7 gives "07%", which matches every
        // stored code starting with 07.
        f.params << QStringLiteral("0%1%").arg(*c.invoiceCode);
    }
    if (c.attachment) {
        f.sql += QStringLiteral(" AND a.JnsLamp = ?");
        f.params << *c.attachment;
    }
    return f;
}

// The list's rows with their names, and the conditions.
SqlFilter fromWhere(const Criteria &c)
{
    SqlFilter f = criteria(c);
    // The table, the name joins and the taxpayer's condition are put before the criteria, keeping
    // the taxpayer's placeholder first.
    f.sql = kInvoices + kNames + kTaxpayer + kNameJoins + f.sql;
    return f;
}

// The order clause; the rowid last, so that rows of equal keys keep one
// order from page to page.
QString orderClause(const Order &o)
{
    const char *key = orderKey(o.column);
    // An unsortable column gives no order clause at all, not even the rowid.
    if (!key)
        return QString();
    const QString dir = o.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QString sql = QStringLiteral(" ORDER BY ") + QLatin1String(key) + dir;
    // The period column sorts by month first, then year, both in one direction; descending puts
    // December of every year before November of any year.
    if (o.column == ColPeriod)
        sql += QStringLiteral(", a.ThPjk") + dir;
    return sql + QStringLiteral(", a.rowid");
}

// The columns a row is read from, by name.
enum Read { rPartner, rName, rBranch, rSerial, rDate, rReplaced, rCode, rKind, rMonth, rYear, rCorr, rDPP,
            // kReadNames must list the column names in the same order as these values; a new
            // column needs an entry in both.
            rSPTFlag, rFlagSN, rFlagMod, rAttachment, rDoc, rCodeName, kReadCount };
constexpr std::array<const char *, kReadCount> kReadNames = {
    "NPWP_PARTNER", "Nama_Partner", "KodeCabang", "NoSeriFaktur", "TglFaktur", "NoFPDiganti",
    "KodeJnsFaktur", "JnsDokumen", "MsPjk", "ThPjk", "KdPmbtln", "JmlDPP",
    "SPTFlag", "FlagSN", "FlagMod", "NM_LAMP", "NM_DOC", "KETERANGAN"};

struct FieldIndex {
    std::array<int, kReadCount> at{};
    explicit FieldIndex(Platform::Recordset &rs)
    {
        // Positions are looked up by name once per page, so readRow reads each record by index.
        for (int i = 0; i < kReadCount; ++i)
            at[static_cast<std::size_t>(i)] = rs.Fields(QString::fromLatin1(kReadNames[static_cast<std::size_t>(i)])).index();
    }
    int operator[](Read r) const { return at[static_cast<std::size_t>(r)]; }
};

// `corr`: the correction the page is filled for, 0 also when none is chosen.
InvoiceRow readRow(Platform::Recordset &rs, const FieldIndex &f, long position, int corr)
{
    const auto number = [&](Read r) { return rs.Fields(f[r]).toLongLong(); };
    const auto text = [&](Read r) { return fieldText(rs, f[r]); };
    InvoiceRow row;
    row.position = position;
    row.partner = text(rPartner);
    row.partnerName = text(rName);
    row.attachmentName = text(rAttachment);
    row.invoiceCodeName = text(rCodeName);
    row.kindName = text(rDoc);
    row.branch = text(rBranch);
    row.serial = text(rSerial);
    row.invoiceCode = text(rCode);
    row.replaced = text(rReplaced);
    row.invoiceDate = text(rDate);
    row.dpp = number(rDPP);
    row.kind = static_cast<int>(number(rKind));
    row.month = static_cast<int>(number(rMonth));
    row.year = static_cast<int>(number(rYear));
    row.ownCorr = static_cast<int>(number(rCorr));
    // The chosen correction is shown when above 0, otherwise the row's own: chosen correction 2
    // and own 0 shows 2.
    row.shownCorr = corr > 0 ? corr : row.ownCorr;
    row.sptFlag = static_cast<int>(number(rSPTFlag));
    row.flagSN = static_cast<int>(number(rFlagSN));
    row.flagMod = static_cast<int>(number(rFlagMod));
    return row;
}

// An unopened record set: the library has shown why.
bool opened(const Platform::RecordsetPtr &rs) { return rs && rs->isOpen(); }

}  // namespace

QString replacementRowRefused(const QString &shownNumber)
{
    return QStringLiteral("Nomor seri : ") + shownNumber + QStringLiteral(" tidak dapat diubah, \r\n")
           + QStringLiteral("karena telah digunakan sebagai FP pengganti !");
}

std::optional<QStringList> invoiceCodeNames(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    // No read errors are caught here. An empty table gives an empty list, and the KETERANGAN
    // position is looked up only when rows exist.
    Platform::RecordsetPtr rs = lib.getRecordset(con, QStringLiteral("SELECT * FROM REF_KODE_FAKTUR"));
    if (!opened(rs))
        return std::nullopt;
    QStringList names;
    if (rs->RecordCount() > 0) {
        const int at = rs->Fields(QStringLiteral("KETERANGAN")).index();
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            names << fieldText(*rs, at);
    }
    return names;
}

// ------------------------------------------------------------------ criteria

bool sortable(int column) { return orderKey(column) != nullptr; }

bool clickColumn(Order &order, int column)
{
    // The row number column is accepted but leaves the order as it was.
    if (column == ColNo)
        return true;
    if (!sortable(column))
        return false;
    order.column = column;
    // Every click flips the direction, also when the column changes: descending by name, then a
    // click on the date, gives ascending by date.
    order.descending = !order.descending;
    return true;
}

SqlFilter listStatement(const Criteria &c, const Order &o)
{
    SqlFilter f = fromWhere(c);
    f.sql = kSelect + f.sql + orderClause(o);
    return f;
}

SqlFilter countStatement(const Criteria &c)
{
    SqlFilter f = criteria(c);
    // The count uses the criteria without the name joins, whose row multiplication kCountOfGroups
    // weighs in. Its only placeholders are the taxpayer's and the criteria's.
    f.sql = kCountOfGroups + kInvoices + kTaxpayer + f.sql + kGroups;
    return f;
}

SqlFilter pageStatement(const Criteria &c, const Order &o, long page, long pageSize)
{
    SqlFilter f = listStatement(c, o);
    f.sql += QStringLiteral(" LIMIT ? OFFSET ?");
    // For page 3 of 50 rows this gives LIMIT 50 OFFSET 100; readPage clamps the page to at least 1
    // before this is built.
    f.params << static_cast<qint64>(pageSize) << static_cast<qint64>(page - 1) * pageSize;
    return f;
}

bool beyondLatest(const Criteria &c, int maxReturnCorr, int maxInvoiceCorr)
{
    // Without a chosen period this is false; with one, its correction must exceed both maxima.
    return c.period && c.period->corr > maxReturnCorr && c.period->corr > maxInvoiceCorr;
}

// ------------------------------------------------------------------ rows

QString numberText(const InvoiceRow &r)
{
    // Kinds that are not numbered show their free number as stored.
    if (!FakturRules::isNumberedKind(r.kind))
        return r.serial;
    return r.invoiceCode + QLatin1Char('.') + r.branch + QLatin1Char('-') + FormatAt(r.serial, QStringLiteral("@@.@@@@@@@@"));
}

QString replacedText(const QString &stored)
{
    // Only a stored number of 16 characters gets the formatted layout; any other length is shown
    // as stored.
    return stored.size() == 16 ? FormatAt(stored, QStringLiteral("@@@.@@@-@@.@@@@@@@@")) : stored;
}

QString fakturKey(const InvoiceRow &r)
{
    // The key is number, kind and partner joined by ";", with the branch put before the serial
    // only for numbered kinds. decideEdit hands the same key over.
    const QString number = FakturRules::isNumberedKind(r.kind) ? r.branch + r.serial : r.serial;
    return number + QLatin1Char(';') + QString::number(r.kind) + QLatin1Char(';') + r.partner;
}

ListRow listRow(const InvoiceRow &r)
{
    ListRow row;
    row.key = fakturKey(r);
    // The order of these texts is the order of the list's columns; the mark, the FlagMod value and
    // the row's own correction come last.
    row.texts << Platform::Regional::formatNumber(r.position) << FormatNPWP(r.partner) << r.partnerName
              << r.attachmentName << r.invoiceCodeName << r.kindName << numberText(r) << replacedText(r.replaced)
              << r.invoiceDate << Platform::Regional::formatAmount(static_cast<long long>(r.dpp))
              << QStringLiteral("%1 - %2").arg(r.month, 2, 10, QLatin1Char('0')).arg(r.year)
              << QString::number(r.shownCorr) << (r.isMarker() ? kDeletedMark : QString())
              << QString::number(r.flagMod) << QString::number(r.ownCorr);
    return row;
}

Page readPage(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const Criteria &c, const Order &o, long page,
              long pageSize)
{
    Page out;
    out.pageSize = pageSize;
    const SqlFilter count = countStatement(c);
    Platform::RecordsetPtr counted = lib.getRecordset(con, count.sql, count.params);
    // An unopened count leaves read unset and no page read.
    if (!opened(counted))
        return out;
    counted->MoveFirst();
    out.records = static_cast<long>(counted->Fields(0).toLongLong());
    // No matching rows counts as read, with the page left at its default and no second query made.
    if (out.records <= 0) {
        out.read = true;
        return out;
    }
    // The asked page is clamped to the pages there are: asking for page 9 of 4 reads page 4.
    out.page = std::clamp(page, 1L, out.pageCount());
    const SqlFilter rows = pageStatement(c, o, out.page, pageSize);
    Platform::RecordsetPtr rs = lib.getRecordset(con, rows.sql, rows.params);
    if (!opened(rs))
        return out;
    const int corr = c.period ? c.period->corr : 0;
    out.rows.reserve(static_cast<std::size_t>(std::min(pageSize, out.records)));
    if (rs->RecordCount() > 0) {
        const FieldIndex fields(*rs);
        // Positions go on from page to page: page 2 of 50 rows starts at 51.
        long position = (out.page - 1) * pageSize + 1;
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            out.rows.push_back(readRow(*rs, fields, position++, corr));
    }
    out.read = true;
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
    // A negative count keeps the current state unchanged.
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
    // A known correction overrides the count rule entirely: all three are on only at the latest
    // correction, so correction 1 with maxCorr 2 turns all off.
    const bool latest = *corr == maxCorr;
    return {latest, latest, latest};
}

Buttons buttonsFor(Buttons current, int ticked, std::optional<int> corr, int maxCorr, bool rowsCurrent)
{
    Buttons b = correctionRule(countRule(current, ticked), corr, maxCorr);
    // Edit and remove are turned off last, after both rules, whenever the shown rows are not
    // current.
    if (!rowsCurrent)
        b.edit = b.remove = false;
    return b;
}

// ------------------------------------------------------------------ new and edit

std::optional<entry::HandOver> newEntry(const QDate &period, const QString &corrText)
{
    const QString digits = Platform::trimBlanks(corrText);
    // Only digits, at most four of them, are taken as the correction.
    if (!Platform::isDigits(digits) || digits.size() > 4)
        return std::nullopt;
    entry::HandOver h;
    h.dtMasa = period;
    h.iCorr = digits.toInt();
    h.sKeyInput = entry::kNewEntryKey;
    return h;
}

EditDecision decideEdit(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                        const InvoiceRow *row)
{
    EditDecision d;
    const Refusal cannot{kCannotEdit, mb::Critical, kKonfirmasi, -1};
    if (!row) {
        d.refusal = Refusal{kPickToEdit, mb::Information, kInformasi, -1};
    } else if (row->isMarker()) {
        d.refusal = cannot;
    } else if (row->isReplacementOwnRow()) {
        d.refusal = Refusal{replacementRowRefused(numberText(*row)), mb::Critical, kKonfirmasi, -1};
    } else if (row->flagSN != 0
               || row->shownCorr < lib.pGetMaxCorr(con, npwp, static_cast<short>(row->month),
                                                   static_cast<short>(row->year), kTaxKind)) {
        d.refusal = cannot;
    } else {
        // The handed-over period is the first day of the row's month, with the correction the row
        // is shown under.
        d.handOver.dtMasa = QDate(row->year, row->month, 1);
        d.handOver.iCorr = row->shownCorr;
        d.handOver.sKeyInput = fakturKey(*row);
    }
    return d;
}

}  // namespace Core::invoiceList
