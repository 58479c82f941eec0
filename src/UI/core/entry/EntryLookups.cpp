/*
 * Looks up codes, partner names and the profile's invoice code for the entry dialog, and builds
 * its code lists and its partner-number refusals. Each look-up runs one query through the library
 * and reports separately whether the query could be read and whether a row was found, so a failed
 * read, which the library has already reported, is told apart from a missing code. The code tables
 * are picked by CodeTable through a fixed array of queries and not-found messages.
 */
#include "UI/core/entry/EntryLookups.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/Text.h"
#include "UI/core/Paging.h"
#include "UI/core/Rules.h"

namespace Core::entry {

namespace mb = Platform::mb;

namespace {

struct Table {
    const char *select;  // the whole table
    const char *byCode;  // its row of one code
    const char *notFound;
};

// The array is indexed by the enum's underlying value, so the order of its rows must follow
// CodeTable's enumerators.
const Table &tableOf(CodeTable table)
{
    static const Table tables[] = {
        {"SELECT * FROM REF_LAMP", "SELECT * FROM REF_LAMP WHERE ID_LAMP = ?", "Detail Lampiran Tidak Ada"},
        {"SELECT * FROM REF_TRANS", "SELECT * FROM REF_TRANS WHERE ID_TRANS = ?", "Detail Transaksi Tidak Ada"},
        {"SELECT * FROM REF_DOC", "SELECT * FROM REF_DOC WHERE ID_DOC = ?", "Detail Dokumen Tidak Ada"},
        {"SELECT * FROM REF_KODE_FAKTUR", "SELECT * FROM REF_KODE_FAKTUR WHERE KD_FAKTUR = ?",
         "Detail Kode Faktur Tidak Ada"},
    };
    return tables[static_cast<int>(table)];
}

bool opened(const Platform::RecordsetPtr &rs) { return rs && rs->isOpen(); }

// Refusals of the partner number carry an information icon and the kKONFIRMASI title, and put the
// focus back on the partner number box.
Refusal konfirmasi(const QString &text) { return {text, mb::Information, kKONFIRMASI, PartnerNumber}; }

}  // namespace

CodeLookUp lookUpCode(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, CodeTable table, const QString &code)
{
    CodeLookUp out;
    bool number = false;
    // A code that is not an integer after trimming gives read and found false, and no query is
    // run.
    const int value = code.trimmed().toInt(&number);
    if (!number)
        return out;
    // The invoice codes are stored as two-digit text, the other codes as numbers.
    const Platform::Value bound = table == CodeTable::InvoiceCode
                                      ? Platform::Value(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')))
                                      : Platform::Value(value);
    Platform::RecordsetPtr rs = lib.getRecordset(con, QString::fromLatin1(tableOf(table).byCode), {bound});
    if (!opened(rs))
        return out;
    out.read = true;
    if (rs->RecordCount() > 0) {
        rs->MoveFirst();
        out.found = true;
        // The row's second column is taken as the description.
        out.description = fieldText(*rs, 1);
    }
    rs->Close();
    return out;
}

QString codeNotFound(CodeTable table) { return QString::fromLatin1(tableOf(table).notFound); }

std::optional<QStringList> listLines(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, CodeTable table)
{
    Platform::RecordsetPtr rs = lib.getRecordset(con, QString::fromLatin1(tableOf(table).select));
    if (!opened(rs))
        return std::nullopt;
    QStringList lines;
    if (rs->RecordCount() > 0) {
        // Each row becomes "first column | second column".
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            lines << fieldText(*rs, 0) + QStringLiteral(" | ") + fieldText(*rs, 1);
    }
    rs->Close();
    return lines;
}

std::optional<QStringList> restrictedKindLines(bool edit, int corr, const QString &loadedKind)
{
    // Kinds are restricted only when a correction is being edited; a loaded kind "1" or "3" may
    // then only stay as its replaced form or become a cancellation, and any other kind gives no
    // restriction.
    if (!edit || corr <= 0)
        return std::nullopt;
    const QString cancellation = QStringLiteral("4 | Faktur Pajak Batal");
    if (loadedKind == QLatin1String("1"))
        return QStringList{QStringLiteral("1 | ") + kReplacedStandardText, cancellation};
    if (loadedKind == QLatin1String("3"))
        return QStringList{QStringLiteral("3 | ") + kReplacedTreatedText, cancellation};
    return std::nullopt;
}

Verdict partnerNumberCheck(const QString &digits)
{
    // An empty number is accepted, so only a filled box is checked.
    if (digits.isEmpty())
        return {};
    // The rules are checked in order (fifteen digits, first nine not all zero, then IsValidNPWP),
    // and the message of the first rule that fails is returned.
    if (digits.size() != 15)
        return konfirmasi(QStringLiteral("Pengisian NPWP Harus 15 Digit"));
    if (digits.left(9) == QLatin1String("000000000"))
        return konfirmasi(QStringLiteral("NPWP Yang Anda Masukkan Tidak Boleh 000000000 !"));
    if (!IsValidNPWP(digits))
        return konfirmasi(QStringLiteral("NPWP Yang Anda Masukkan Tidak Valid !"));
    return {};
}

PartnerLookUp lookUpPartner(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &digits)
{
    PartnerLookUp out;
    Platform::RecordsetPtr rs = lib.getRecordset(
        con, QStringLiteral("SELECT NAMA_WP_PARTNER FROM PARTNER_INFO WHERE NPWP_PARTNER = ?"), {digits});
    if (!opened(rs))
        return out;
    out.read = true;
    if (rs->RecordCount() > 0) {
        rs->MoveFirst();
        out.found = true;
        out.name = fieldText(*rs, 0);
    }
    rs->Close();
    return out;
}

std::optional<QString> ownInvoiceCode(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp)
{
    try {
        Platform::RecordsetPtr rs =
            lib.getRecordset(con, QStringLiteral("SELECT KODE_FAKTUR FROM PROFILE WHERE NPWP = ?"), {npwp});
        if (!opened(rs) || rs->RecordCount() <= 0)
            return std::nullopt;
        rs->MoveFirst();
        // The profile's code counts only when it is exactly nine characters long after trimming;
        // otherwise the result is nullopt.
        const QString code = Platform::trimBlanks(fieldText(*rs, 0));
        rs->Close();
        if (code.size() != 9)
            return std::nullopt;
        return code;
    } catch (...) {
        return std::nullopt;  // the code is a convenience: any failure leaves the box as it was
    }
}

}  // namespace Core::entry
