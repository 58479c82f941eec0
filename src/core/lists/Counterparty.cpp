/*
 * Builds and runs the counterparty statements on PARTNER_INFO through Core::Statements, and shapes
 * their results for the windows. Reads either open a record set that listPage and pickPage cut
 * into pages, or run listCount and readListPage, which share one FROM/WHERE/ORDER BY tail from
 * listTail so that the count and the pages agree. Writes go through run, which turns the
 * changed-row count into a Change; insert, update and insertQuick attach their own report when no
 * row changed. Of the checks, only checkDuplicate and quickDuplicate read the database; each check
 * returns the first refusal it meets, naming the field to focus.
 */
#include "core/lists/Counterparty.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/MessageService.h"
#include "Platform/Text.h"
#include "core/Rules.h"
#include "core/Statements.h"

namespace Core::counterparty {

namespace mb = Platform::mb;

namespace {

// Both queryAll and searchByName extend this fixed text, so their record sets hold every column in
// the table's own column order.
const QString kSelectAll = QStringLiteral("SELECT * FROM PARTNER_INFO");

// Both helpers use the information icon and differ only in the title.
Refusal konfirmasi(const QString &text, int focus) { return {text, mb::Information, kKonfirmasi, focus}; }
Refusal informasi(const QString &text, int focus) { return {text, mb::Information, kInformasi, focus}; }

// Keeps Null apart from an empty text, so load can tell an absent optional column from a stored
// "".
std::optional<QString> textOrNothing(const Platform::Value &v)
{
    if (Platform::isNull(v))
        return std::nullopt;
    return v.toString();
}

// Change starts as Failed, so a statement that fails leaves that kind and carries the statement's
// outcome as its report.
Change run(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &sql, const Platform::Params &params)
{
    Change out;
    const Platform::Result<long long> changed = Statements(con, lib).execute(sql, params);
    if (!changed.ok()) {
        out.report = changed.outcome();
        return out;
    }
    out.rows = *changed;
    // A positive count is Stored, and zero is NoRow. The report stays empty here; the callers that
    // need one set it themselves.
    out.kind = out.rows > 0 ? Change::Stored : Change::NoRow;
    return out;
}

// Expects the number in field 0, the name in field 1 and the invoice code in field 2. The
// statements feeding this read them in that order.
ListRow rowOf(Platform::Recordset &rs, long position, bool withInvoiceCode)
{
    const QString number = fieldText(rs, 0);
    ListRow row;
    row.key = number;
    // The position is the running number across pages, not the row's place within its page.
    row.texts << QString::number(position) << FormatNPWP(number) << fieldText(rs, 1);
    if (withInvoiceCode)
        row.texts << fieldText(rs, 2);
    return row;
}

}  // namespace

// For example, 3 and 1 give "3 Data Telah Berhasil Dihapus, 1 Data Gagal Dihapus".
QString deletedCount(int deleted, int notDeleted)
{
    return QStringLiteral("%1 Data Telah Berhasil Dihapus, %2 Data Gagal Dihapus").arg(deleted).arg(notDeleted);
}

// ------------------------------------------------------------------ lists

Platform::Result<Platform::RecordsetPtr> queryAll(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, int sortColumn,
                                                  bool descending)
{
    // The statement texts are fixed: the order is chosen among them, never
    // spliced from a value.
    QString sql = kSelectAll;
    // Any sortColumn other than ByName, including values outside the enum, orders by number.
    sql += sortColumn == ByName ? QStringLiteral(" ORDER BY NAMA_WP_PARTNER") : QStringLiteral(" ORDER BY NPWP_PARTNER");
    if (descending)
        sql += QStringLiteral(" DESC");
    return Statements(con, lib).open(sql);
}

// With no ORDER BY, the row order is whatever the database returns.
Platform::Result<Platform::RecordsetPtr> queryUnordered(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    return Statements(con, lib).open(kSelectAll);
}

// Each "\", "%" and "_" gets a "\" in front, and the whole text is wrapped in "%". For example,
// "50%_a" becomes "%50\%\_a%".
QString containsPattern(const QString &text)
{
    QString escaped;
    // The reserve covers the two wrapping "%" signs; escapes can grow the string beyond it.
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('%');
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    escaped += QLatin1Char('%');
    return escaped;
}

Platform::Result<Platform::RecordsetPtr> searchByName(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                                      const QString &text, SearchOrder order)
{
    // The C++ literal '\\' reaches SQL as a single backslash, the escape character containsPattern
    // uses.
    QString sql = kSelectAll + QStringLiteral(" WHERE NAMA_WP_PARTNER LIKE ? ESCAPE '\\'");
    // SearchOrder::Unordered adds no ORDER BY.
    if (order == SearchOrder::ByName)
        sql += QStringLiteral(" ORDER BY NAMA_WP_PARTNER");
    return Statements(con, lib).open(sql, {containsPattern(text)});
}

std::vector<ListRow> listPage(Platform::Recordset &rs, long page)
{
    // pageRows cuts the page out of the record set at 14 rows a page; the rows carry the invoice
    // code.
    return pageRows(rs, page, kListPageSize, [](Platform::Recordset &r, long position) {
        return rowOf(r, position, true);
    });
}

std::vector<ListRow> pickPage(Platform::Recordset &rs, long page)
{
    // Same as listPage but 10 rows a page and without the invoice code column.
    return pageRows(rs, page, kPickPageSize, [](Platform::Recordset &r, long position) {
        return rowOf(r, position, false);
    });
}

namespace {

// The FROM, WHERE and ORDER BY of the list's statements: the texts are
// fixed, the search text a bound parameter.
QString listTail(const ListQuery &q, Platform::Params &params, bool ordered)
{
    QString sql = QStringLiteral(" FROM PARTNER_INFO");
    // A search text wins: with it, no ORDER BY is added even when `ordered` is set, so search
    // results come in the database's order.
    if (q.nameContains) {
        sql += QStringLiteral(" WHERE NAMA_WP_PARTNER LIKE ? ESCAPE '\\'");
        // The pattern is appended to the caller's params, so parameters the caller adds afterwards
        // (LIMIT, OFFSET) bind after it.
        params << containsPattern(*q.nameContains);
    } else if (ordered) {
        sql += q.sortColumn == ByName ? QStringLiteral(" ORDER BY NAMA_WP_PARTNER") : QStringLiteral(" ORDER BY NPWP_PARTNER");
        if (q.descending)
            sql += QStringLiteral(" DESC");
    }
    return sql;
}

}  // namespace

Platform::Result<long> listCount(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const ListQuery &q)
{
    Platform::Params params;
    // The count asks for no ORDER BY, since order does not change the number of rows.
    const QString sql = QStringLiteral("SELECT count(*)") + listTail(q, params, false);
    const Platform::Result<Platform::Value> records = Statements(con, lib).scalar(sql, params);
    if (!records.ok())
        return records.outcome();
    // The count is converted through toLongLong; the conversion's success is not checked.
    return static_cast<long>(records->toLongLong());
}

Platform::Result<std::vector<ListRow>> readListPage(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                                    const ListQuery &q, long page)
{
    // A page below 1 gives no rows and runs no statement.
    if (page < 1)
        return std::vector<ListRow>();
    Platform::Params params;
    QString sql = QStringLiteral("SELECT NPWP_PARTNER, NAMA_WP_PARTNER, KODE_FAKTUR_PARTNER") + listTail(q, params, true);
    sql += QStringLiteral(" LIMIT ? OFFSET ?");
    // The offset is computed in qint64. Page 3 binds LIMIT 14 OFFSET 28, and its positions start
    // at 29.
    params << static_cast<qint64>(kListPageSize) << static_cast<qint64>(page - 1) * kListPageSize;
    const Platform::Result<Platform::RecordsetPtr> rs = Statements(con, lib).open(sql, params);
    if (!rs.ok())
        return rs.outcome();
    std::vector<ListRow> rows;
    rows.reserve(static_cast<std::size_t>(kListPageSize));
    long position = (page - 1) * kListPageSize + 1;
    // Errors thrown while walking the rows become this function's failure instead of escaping to
    // the window.
    try {
        // A record set just opened stands on its first row.
        for (Platform::Recordset &r = **rs; !r.EOF_(); r.MoveNext())
            rows.push_back(rowOf(r, position++, true));
    } catch (const std::exception &e) {
        return Platform::Outcome::of(e);
    }
    return rows;
}

// "012345678901000" and "PT A" give "012345678901000;PT A".
QString handBack(const QString &number, const QString &name) { return number + QLatin1Char(';') + name; }

Choice splitHandBack(const QString &text)
{
    // Only the first ";" splits. "012345678901000;PT A;B" gives the number "012345678901000" and
    // the name "PT A;B".
    const qsizetype at = text.indexOf(QLatin1Char(';'));
    if (at < 0)
        return {text, QString()};
    return {text.left(at), text.mid(at + 1)};
}

// ------------------------------------------------------------------ one counterparty

Platform::Result<std::optional<Stored>> load(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                             const QString &number)
{
    // firstRow takes only the first match, so duplicate numbers load just one row.
    const Platform::Result<std::optional<Row>> row = Statements(con, lib).firstRow(
        QStringLiteral("SELECT NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER, KODE_POS_PARTNER, TELEPON_PARTNER, "
                       "KODE_FAKTUR_PARTNER FROM PARTNER_INFO WHERE NPWP_PARTNER = ?"),
        {number});
    if (!row.ok())
        return row.outcome();
    if (!row->has_value())
        return std::optional<Stored>();
    const Row &values = **row;
    Stored s;
    // The number and name are never left unset: Null reads as "".
    s.number = textOrNothing(values[0]).value_or(QString());
    s.name = textOrNothing(values[1]).value_or(QString());
    s.address = textOrNothing(values[2]);
    s.postalCode = textOrNothing(values[3]);
    s.telephone = textOrNothing(values[4]);
    s.invoiceCode = textOrNothing(values[5]);
    return std::optional<Stored>(s);
}

// Only NoRow is given kNotSaved. A Failed change keeps the statement's own outcome.
Change insert(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const Values &v)
{
    Change c = run(con, lib,
                   QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER, "
                                  "KODE_POS_PARTNER, TELEPON_PARTNER, KODE_FAKTUR_PARTNER) VALUES (?, ?, ?, ?, ?, ?)"),
                   {v.number, v.name, v.address, v.postalCode, v.telephone, v.invoiceCode});
    if (c.kind == Change::NoRow)
        c.report = Refusal{kNotSaved, mb::Exclamation, kKonfirmasi, -1};
    return c;
}

// The number itself is rewritten too; the row is found by oldNumber. NoRow means no row still had
// that number.
Change update(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const Values &v, const QString &oldNumber)
{
    Change c = run(con, lib,
                   QStringLiteral("UPDATE PARTNER_INFO SET NPWP_PARTNER = ?, NAMA_WP_PARTNER = ?, ALAMAT_PARTNER = ?, "
                                  "KODE_POS_PARTNER = ?, TELEPON_PARTNER = ?, KODE_FAKTUR_PARTNER = ? "
                                  "WHERE NPWP_PARTNER = ?"),
                   {v.number, v.name, v.address, v.postalCode, v.telephone, v.invoiceCode, oldNumber});
    if (c.kind == Change::NoRow)
        c.report = Refusal{kUpdateLost, mb::Exclamation, kKonfirmasi, -1};
    return c;
}

// A delete that matched no row comes back as NoRow with an empty report; the caller decides what
// to say.
Change remove(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &number)
{
    return run(con, lib, QStringLiteral("DELETE FROM PARTNER_INFO WHERE NPWP_PARTNER = ?"), {number});
}

// ------------------------------------------------------------------ the reference window's entry

Verdict checkNumberOnLeave(const QString &digits)
{
    // The checks run in order, and the first one to fail is returned: length, then the first nine
    // digits being all zeros, then IsValidNPWP.
    if (!isFifteenDigits(digits))
        return konfirmasi(kNpwpLength, Number);
    if (digits.left(9) == QLatin1String("000000000"))
        return konfirmasi(kNpwpZeroBase, Number);
    if (!IsValidNPWP(digits))
        return konfirmasi(kNpwpInvalid, Number);
    return {};
}

// Unlike the leave check, only all fifteen digits being zero is refused here. "000000000123000"
// passes this zero check but fails the leave check.
Verdict checkNumberForSave(const QString &digits)
{
    if (!isFifteenDigits(digits))
        return konfirmasi(kNpwpLength, Number);
    if (digits == QLatin1String("000000000000000"))
        return konfirmasi(kNpwpZero, Number);
    if (!IsValidNPWP(digits))
        return konfirmasi(kNpwpInvalid, Number);
    return {};
}

// The first failing check decides, and its refusal focuses that field.
Verdict validate(const Draft &d)
{
    if (Verdict number = checkNumberForSave(d.number); !number.ok())
        return number;
    if (d.name.isEmpty())
        return informasi(kNameMissing, Name);
    // Empty letters pass. One to four letters are refused; more than five pass here, but
    // invoiceCode then stores no code.
    if (!d.letters.isEmpty() && d.letters.size() < 5)
        return informasi(kLettersShort, Letters);
    if (d.officeCode.isEmpty())
        return informasi(kOfficeMissing, OfficeCode);
    if (d.officeCode.size() < 3)
        return informasi(kOfficeShort, OfficeCode);
    return {};
}

// An empty Messages means the number is free.
Platform::Messages checkDuplicate(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                  const QString &number, const std::optional<QString> &editedNumber)
{
    const Statements db(con, lib);
    const Platform::Result<std::optional<Row>> other =
        editedNumber ? db.firstRow(QStringLiteral("SELECT NPWP_PARTNER FROM PARTNER_INFO WHERE NPWP_PARTNER = ? "
                                                  "AND NPWP_PARTNER <> ?"),
                                   {number, *editedNumber})
                     : db.firstRow(QStringLiteral("SELECT NPWP_PARTNER FROM PARTNER_INFO WHERE NPWP_PARTNER = ?"),
                                   {number});
    if (!other.ok())
        return toldOfRead(other);
    if (other->has_value())
        return {informasi(kDuplicate, Number)};
    return {};
}

// "ABCDE" and "012" give "ABCDE-012"; four letters give "".
QString invoiceCode(const QString &letters, const QString &officeCode)
{
    if (letters.size() != 5)
        return QString();
    return letters + QLatin1Char('-') + officeCode;
}

// Characters at indices 9 to 11. For example, "012345678901000" gives "901".
QString officeCodeOf(const QString &number) { return isFifteenDigits(number) ? number.mid(9, 3) : QString(); }

Values valuesOf(const Draft &d)
{
    Values v;
    v.number = d.number;
    v.name = d.name;
    // An empty address is stored as "-"; the other values are stored as typed.
    v.address = d.address.isEmpty() ? QStringLiteral("-") : d.address;
    v.postalCode = d.postalCode;
    v.telephone = d.telephone;
    v.invoiceCode = invoiceCode(d.letters, d.officeCode);
    return v;
}

// ------------------------------------------------------------------ key rules

int filterKey(KeyRule rule, int key)
{
    switch (rule) {
    case KeyRule::Digits:
        // 8 and 13 are the ASCII codes of Backspace and Enter.
        return (key >= '0' && key <= '9') || key == 8 || key == 13 ? key : 0;
    case KeyRule::Capitals:
        // Subtracts 32, so 'b' (98) becomes 'B' (66) before the letter test.
        if (key >= 'a' && key <= 'z')
            key -= 'a' - 'A';
        return (key >= 'A' && key <= 'Z') || key == 8 || key == 13 ? key : 0;
    case KeyRule::QuickText: {
        // Space (32), digits, letters and ",", "-", ".", "/" (44–47) pass; the other printable
        // punctuation is refused.
        const bool refused = (key >= 33 && key <= 43) || (key >= 58 && key <= 64) || (key >= 91 && key <= 96)
                             || (key >= 123 && key <= 127);
        return refused ? 0 : key;
    }
    }
    // No listed rule reaches this line; it lets any other rule value pass the key unchanged.
    return key;
}

// ------------------------------------------------------------------ the quick entry

Verdict validateQuick(const QuickDraft &d)
{
    // Only the length of the number is checked here; the refusal focuses no box (-1).
    if (!isFifteenDigits(d.number))
        return konfirmasi(kNpwpLength, -1);
    if (d.name.isEmpty())
        return informasi(kQuickNameMissing, QuickName);
    // The five-letter rule applies only when both code boxes hold text.
    if (!d.letters.isEmpty() && !d.officeCode.isEmpty() && d.letters.size() != 5)
        return informasi(kQuickLettersLength, QuickLetters);
    return {};
}

QString quickInvoiceCode(const QString &letters, const QString &officeCode)
{
    // Letters that Platform::trimBlanks reduces to nothing give no code.
    if (letters.isEmpty() || officeCode.isEmpty() || Platform::trimBlanks(letters).isEmpty())
        return QString();
    return letters + QLatin1Char('-') + officeCode;
}

Platform::Result<bool> quickDuplicate(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QuickDraft &d)
{
    // The match must be exact on all three columns; a row with the same number but another name or
    // address is not a duplicate.
    const Platform::Result<std::optional<Row>> same = Statements(con, lib).firstRow(
        QStringLiteral("SELECT NPWP_PARTNER FROM PARTNER_INFO WHERE NPWP_PARTNER = ? AND NAMA_WP_PARTNER = ? "
                       "AND ALAMAT_PARTNER = ?"),
        {d.number, d.name, d.address});
    if (!same.ok())
        return same.outcome();
    return same->has_value();
}

Change insertQuick(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QuickDraft &d)
{
    // Postal code and telephone are not named, so they keep their column defaults.
    Change c = run(con, lib,
                   QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER, "
                                  "KODE_FAKTUR_PARTNER) VALUES (?, ?, ?, ?)"),
                   {d.number, d.name, d.address.isEmpty() ? QStringLiteral("-") : d.address,
                    quickInvoiceCode(d.letters, d.officeCode)});
    // As in insert, a NoRow result gets kNotSaved and a failure keeps the statement's outcome.
    if (c.kind == Change::NoRow)
        c.report = Refusal{kNotSaved, mb::Exclamation, kKonfirmasi, -1};
    return c;
}

}  // namespace Core::counterparty
