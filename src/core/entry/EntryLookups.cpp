/*
 * Answers the entry dialog's look-ups: a code's description from one of four reference tables, the
 * lines of a table's pop-up list, a counterparty's name, and the taxpayer's own invoice code, plus
 * the check on a typed counterparty number. Each query goes through Statements with its values
 * bound. A failed query returns its outcome unchanged, while a missing row gives an empty
 * optional. tableOf maps each CodeTable to its whole-table query, one-code query and not-found
 * text.
 */
#include "core/entry/EntryLookups.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/Text.h"
#include "core/Rules.h"
#include "core/Statements.h"

namespace Core::entry {

namespace mb = Platform::mb;

namespace {

// The three texts of one reference table; tableOf holds one per CodeTable value.
struct Table {
    const char *select;  // the whole table
    const char *byCode;  // its row of one code
    const char *notFound;
};

const Table &tableOf(CodeTable table)
{
    static const Table tables[] = {
        {"SELECT * FROM REF_LAMP", "SELECT * FROM REF_LAMP WHERE ID_LAMP = ?", "Detail Lampiran Tidak Ada"},
        {"SELECT * FROM REF_TRANS", "SELECT * FROM REF_TRANS WHERE ID_TRANS = ?", "Detail Transaksi Tidak Ada"},
        {"SELECT * FROM REF_DOC", "SELECT * FROM REF_DOC WHERE ID_DOC = ?", "Detail Dokumen Tidak Ada"},
        {"SELECT * FROM REF_KODE_FAKTUR", "SELECT * FROM REF_KODE_FAKTUR WHERE KD_FAKTUR = ?",
         "Detail Kode Faktur Tidak Ada"},
    };
    // The enum's value picks the entry, so the array must stay in CodeTable's order: Attachment,
    // Transaction, DocumentKind, InvoiceCode.
    return tables[static_cast<int>(table)];
}

// A column's text: the reference tables hold text and whole codes; Null
// reads as empty.
QString textOf(const Platform::Value &v) { return Platform::isNull(v) ? QString() : v.toString(); }

// Every refusal of the counterparty check uses the information icon and the look-up title, and
// sends the focus back to the counterparty number box.
Refusal konfirmasi(const QString &text) { return {text, mb::Information, kLookupTitle, PartnerNumber}; }

}  // namespace

Platform::Result<std::optional<QString>> lookUpCode(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                                    CodeTable table, int code)
{
    // The invoice codes are stored as two-digit text, the other codes as numbers.
    const Platform::Value bound = table == CodeTable::InvoiceCode
                                      ? Platform::Value(QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')))
                                      : Platform::Value(code);
    // For example, code 7 in the InvoiceCode table is bound as "07", while code 7 in the other
    // tables is bound as the number 7.
    const auto row = Statements(con, lib).firstRow(QString::fromLatin1(tableOf(table).byCode), {bound});
    if (!row.ok())
        return row.outcome();
    // No row is not a failure: the caller gets an empty optional and can show codeNotFound.
    if (!row->has_value())
        return std::optional<QString>();
    // The description is the row's second column; a Null there reads as an empty text.
    return std::optional<QString>(textOf((*row)->value(1)));
}

QString codeNotFound(CodeTable table) { return QString::fromLatin1(tableOf(table).notFound); }

Platform::Result<QStringList> listLines(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, CodeTable table)
{
    const Platform::Result<Rows> rows = Statements(con, lib).rows(QString::fromLatin1(tableOf(table).select));
    if (!rows.ok())
        return rows.outcome();
    QStringList lines;
    for (const Row &row : *rows)
        lines << textOf(row.value(0)) + QStringLiteral(" | ") + textOf(row.value(1));
    return lines;
}

std::optional<QStringList> restrictedKindLines(bool edit, int corr, const QString &loadedKind)
{
    // The whole table is offered for a new entry and in correction 0.
    if (!edit || corr <= 0)
        return std::nullopt;
    const QString cancellation = QStringLiteral("4 | Faktur Pajak Batal");
    // The loaded kind is compared as exact text, so only "1" and "3" restrict the list.
    if (loadedKind == QLatin1String("1"))
        return QStringList{QStringLiteral("1 | ") + kReplacedStandardText, cancellation};
    if (loadedKind == QLatin1String("3"))
        return QStringList{QStringLiteral("3 | ") + kReplacedTreatedText, cancellation};
    return std::nullopt;
}

Verdict partnerNumberCheck(const QString &digits)
{
    if (digits.isEmpty())
        return {};
    // The checks run in this order, so IsValidNPWP only ever sees 15 characters whose first nine
    // are not all zeros.
    if (digits.size() != 15)
        return konfirmasi(QStringLiteral("Pengisian NPWP Harus 15 Digit"));
    if (digits.left(9) == QLatin1String("000000000"))
        return konfirmasi(QStringLiteral("NPWP Yang Anda Masukkan Tidak Boleh 000000000 !"));
    if (!IsValidNPWP(digits))
        return konfirmasi(QStringLiteral("NPWP Yang Anda Masukkan Tidak Valid !"));
    return {};
}

Platform::Result<std::optional<QString>> lookUpPartner(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                                       const QString &digits)
{
    const auto name = Statements(con, lib).firstRow(
        QStringLiteral("SELECT NAMA_WP_PARTNER FROM PARTNER_INFO WHERE NPWP_PARTNER = ?"), {digits});
    if (!name.ok())
        return name.outcome();
    if (!name->has_value())
        return std::optional<QString>();
    return std::optional<QString>(textOf((*name)->value(0)));
}

Platform::Result<std::optional<QString>> ownInvoiceCode(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                                        const QString &npwp)
{
    const auto row =
        Statements(con, lib).firstRow(QStringLiteral("SELECT KODE_FAKTUR FROM PROFILE WHERE NPWP = ?"), {npwp});
    if (!row.ok())
        return row.outcome();
    // A missing PROFILE row reads as an empty code, so it gives none rather than a failure.
    const QString code = row->has_value() ? Platform::trimBlanks(textOf((*row)->value(0))) : QString();
    // The code is a convenience: anything but nine characters leaves the box as it was.
    if (code.size() != 9)
        return std::optional<QString>();
    return std::optional<QString>(code);
}

}  // namespace Core::entry
