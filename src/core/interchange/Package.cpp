/*
 * Builds a return's plain data package from the database in four passes: the profile header, the
 * stored sheets, the attachment notes, and then the invoices of attachments 1 and 2. Each pass
 * appends complete CR LF lines to one shared QString and stops at the first query failure or
 * refused row. RowReader turns the columns of one recordset row into line text and remembers the
 * first value the line cannot carry; each pass asks for that refusal after building its line.
 * plainText runs the passes in this order and maps the text into the file code page. write then
 * encrypts it under a password taken from the file's full name and replaces the file through
 * replaceFile.
 */
#include "core/interchange/Package.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/FakturRules.h"
#include "CLibKOVAQEL/SheetKey.h"
#include "Platform/ComError.h"
#include "Platform/DataAccess.h"
#include "Platform/DurableFile.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "Platform/Text.h"
#include "Platform/TextFile.h"
#include "Platform/crypto/EncryptedData.h"
#include "core/Statements.h"
#include "core/interchange/FakturFile.h"

#include <QDir>

#include <array>
#include <cmath>

namespace Core::package {

using Platform::RecordsetPtr;
using Platform::Value;

namespace {

const QString kSemicolon = QStringLiteral(";");
// Every data line closes with ";" before CR LF, so the last field is followed by an empty one when
// the line is split.
const QString kLineEnd = QStringLiteral(";\r\n");
constexpr int kMainSheetHead = 19;  // values 0 to 18 of the main sheet
constexpr int kMainSheetTail = 3;   // and its last three

// Why the package is not made: kNotMade and the reason, in a plain box.
Platform::Failure notMade(const QString &why) { return {kNotMade + QStringLiteral("\n\n") + why, Platform::mb::OKOnly}; }

// Pads to width two with zeros: 3 gives "03", while 12 stays "12".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A whole number towards minus infinity, in plain digits.
QString floorText(double value) { return QString::number(std::floor(value) + 0.0, 'f', 0); }  // no "-0"

// A stored sheet value as the line carries it.
QString sheetValue(const QString &value)
{
    // A value of 15 characters after trimming is kept as stored, so parsing it as a number cannot
    // drop its leading zeros. Any other value the regional parser reads, such as 1234.56, becomes
    // "1234". Text that does not parse passes unchanged.
    if (Platform::trimBlanks(value).size() == 15)
        return value;
    const std::optional<double> number = Platform::Regional::parseNumber(value);
    return number ? floorText(*number) : value;
}

// Reads the fields of the current row for one line. The first value the
// line cannot carry is kept as the row's refusal, naming the row; the caller
// asks refusal() once the line is read, and the package ends there.
class RowReader {
public:
    // Holds a reference to the recordset, so a reader must not outlive it; row_ is only the label
    // put in front of a refusal message.
    RowReader(Platform::Recordset &rs, QString row) : rs_(rs), row_(std::move(row)) {}
    const Value &value(int index) const { return rs_.Fields(index).value(); }
    bool isNull(int index) const { return Platform::isNull(value(index)); }
    // A text the line carries: refused when Null (unless optional) or when it
    // holds ";" or a line end.
    QString text(int index, bool optional = false)
    {
        const Value &v = value(index);
        // An optional Null becomes an empty field with no refusal; a required Null refuses the
        // row.
        if (Platform::isNull(v)) {
            if (!optional)
                fail(QStringLiteral("kolom %1 kosong").arg(rs_.Fields(index).Name()));
            // An empty text is returned even after a refusal, so the caller can finish the line
            // and check refusal() once.
            return QString();
        }
        // Date values go through the regional date format; every other type goes through toString.
        QString t = v.typeId() == QMetaType::QDate ? Platform::Regional::formatDate(v.toDate()) : v.toString();
        if (!fakturFile::canCarry(t))
            fail(QStringLiteral("isi kolom %1 memuat \";\" atau pindah baris").arg(rs_.Fields(index).Name()));
        return t;
    }
    // A whole number towards minus infinity; refused when the column holds
    // a text that is no whole number (it would read as 0).
    QString whole(int index)
    {
        const Value &v = value(index);
        if (Platform::isNull(v)) {
            fail(QStringLiteral("kolom %1 kosong").arg(rs_.Fields(index).Name()));
            return QString();
        }
        // Doubles are floored: 7.9 gives "7" and -2.5 gives "-3".
        if (v.typeId() == QMetaType::Double)
            return floorText(v.toDouble());
        bool ok = false;
        // A failed conversion leaves n at 0, so the line would carry "0"; the refusal keeps that
        // line out of the package.
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            fail(QStringLiteral("isi kolom %1 bukan bilangan").arg(rs_.Fields(index).Name()));
        return QString::number(n);
    }
    // Refuses the row for `why`, unless an earlier value refused it.
    void fail(const QString &why)
    {
        // Only the first refusal is kept, so the message names the first bad column of the row.
        if (refusal_.ok())
            refusal_ = notMade(row_ + QStringLiteral(": ") + why);
    }
    const Platform::Outcome &refusal() const { return refusal_; }

private:
    Platform::Recordset &rs_;
    QString row_;
    Platform::Outcome refusal_;
};

Platform::Outcome appendHeader(QString &out, const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                  const QString &buildStamp)
{
    // The SELECT lists these columns in this order, and the loop below reads them by position, so
    // the two must change together.
    static const std::array<const char *, 15> kColumns = {
        "NPWP",        "NAMA_WP_PROFILE", "TGL_PENGUKUHAN", "ALAMAT",  "KODE_POS",
        "TELEPON",     "MEREK_USAHA",     "KLU",            "KODE_FAKTUR", "NAMAKUASA",
        "NAMAPEJABAT", "KOTA_WP",         "NOFAX",          "JABATANPEJABAT", "JABATANKUASA",
    };
    QString select;
    for (const char *column : kColumns)
        select += (select.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(column);
    const Platform::Result<RecordsetPtr> rs =
        Statements(con, lib).open(QStringLiteral("SELECT %1 FROM PROFILE WHERE NPWP = ?").arg(select), {npwp});
    if (!rs.ok())
        return rs.outcome();
    // An empty result means no PROFILE row for this taxpayer number.
    if ((*rs)->EOF_())
        return notMade(kNoProfile.arg(npwp));
    // Every header column is optional, so a Null gives an empty field; only ";" or a line end in a
    // value refuses the profile.
    RowReader row(**rs, QStringLiteral("Profil Wajib Pajak"));
    out += QStringLiteral("132;00;3.0;") + buildStamp;
    for (int i = 0; i < static_cast<int>(kColumns.size()); ++i)
        out += kSemicolon + row.text(i, true);
    out += kLineEnd;
    // On refusal the header is already in out; plainText then drops the whole text, so nothing
    // partial is used.
    return row.refusal();
}

Platform::Outcome appendSheets(QString &out, const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                  const Platform::Period &period)
{
    const Platform::Result<RecordsetPtr> rows = Statements(con, lib).open(
        QStringLiteral("SELECT KD_JENIS_PAJAK, JENIS_DOKUMEN, DAT_FORM FROM DS_FORM_INDUK "
                       "WHERE NPWP = ? AND KD_JENIS_PAJAK = ? AND MS_PAJAK = ? "
                       "AND TH_PAJAK = ? AND KD_PEMBETULAN_KE = ? ORDER BY JENIS_DOKUMEN"),
        {npwp, posting::kTaxKind, period.month, period.year, period.corr});
    if (!rows.ok())
        return rows.outcome();
    const RecordsetPtr &rs = *rows;
    for (; !rs->EOF_(); rs->MoveNext()) {
        // The sheet kind is read raw before the reader exists, only to name the row in a refusal.
        const QString kind = rs->Fields(1).toString();
        RowReader row(*rs, QStringLiteral("Lembar SPT %1").arg(kind));
        const QString taxKind = row.text(0), sheetKind = row.text(1);
        // DAT_FORM holds ";"-separated values of its own, so text() would refuse it; here only a
        // Null or a line break refuses it.
        if (row.isNull(2))
            row.fail(QStringLiteral("kolom DAT_FORM kosong"));
        const QString values = rs->Fields(2).toString();
        if (values.contains(QLatin1Char('\r')) || values.contains(QLatin1Char('\n')))
            row.fail(QStringLiteral("isi kolom DAT_FORM memuat pindah baris"));
        if (!row.refusal().ok())
            return row.refusal();
        // sheetLine already ends with ";", so only CR LF is added.
        out += sheetLine(taxKind, sheetKind, values, npwp, period) + QStringLiteral("\r\n");
    }
    return {};
}

Platform::Outcome appendNotes(QString &out, const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                 const Platform::Period &period)
{
    const Platform::Result<RecordsetPtr> rows =
        Statements(con, lib).open(QStringLiteral("SELECT Keterangan, kode FROM Detail_Lampiran WHERE NPWP = ? "
                                                 "AND ms_pajak = ? AND th_pajak = ? AND pembetulan = ?"),
                                  {npwp, period.month, period.year, period.corr});
    if (!rows.ok())
        return rows.outcome();
    const RecordsetPtr &rs = *rows;
    for (; !rs->EOF_(); rs->MoveNext()) {
        // The kode column only names the row; Keterangan is the one value the note line carries,
        // and a Null refuses it.
        RowReader row(*rs, QStringLiteral("Lampiran %1").arg(rs->Fields(1).toString()));
        const QString note = row.text(0);
        if (!row.refusal().ok())
            return row.refusal();
        out += QStringLiteral("132;04;") + note + kLineEnd;
    }
    return {};
}

// The invoice lines of one attachment.
Platform::Outcome appendInvoices(QString &out, const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                    const Platform::Period &period, int attachment)
{
    // These indices follow the SELECT list below position by position; reordering one without the
    // other misreads every column.
    enum Column {
        JnsLamp, JnsTransaksi, JnsDokumen, NamaPartner, NpwpPartner, KodeJnsFaktur, KodeCabang, NoSeriFaktur,
        TglFaktur, NoFPDiganti, JmlDPP, JmlPPN, JmlPPnBM, TglTagih, TglSetorPPN, TglSetorPPNBM,
    };
    const FakturRules::SqlFilter visible = FakturRules::CorrVisibilityFilter(period.corr);
    // The parameters must match the "?" placeholders in order: the four fixed ones first, then the
    // filter's own for its SQL fragment.
    Platform::Params params{npwp, attachment, period.month, period.year};
    params += visible.params;
    const Platform::Result<RecordsetPtr> rows = Statements(con, lib).open(
        QStringLiteral("SELECT JnsLamp, JnsTransaksi, JnsDokumen, Nama_Partner, NPWP_PARTNER, KodeJnsFaktur, "
                       "KodeCabang, NoSeriFaktur, TglFaktur, NoFPDiganti, JmlDPP, JmlPPN, JmlPPnBM, TglTagih, "
                       "TglSetorPPN, TglSetorPPNBM FROM DAT_FAKTUR WHERE NPWP = ? AND JnsLamp = ? AND MsPjk = ? "
                       "AND ThPjk = ? AND ") +
            visible.sql +
            (attachment == 1 ? QStringLiteral(" ORDER BY JnsTransaksi, KodeJnsFaktur, NoSeriFaktur")
                             : QStringLiteral(" ORDER BY KodeJnsFaktur, NoSeriFaktur")),
        params);
    if (!rows.ok())
        return rows.outcome();
    const RecordsetPtr &rs = *rows;
    // For example, "132;1;" for attachment 1 and "132;2;" for attachment 2.
    const QString lineKind = QStringLiteral("132;%1;").arg(attachment);
    for (; !rs->EOF_(); rs->MoveNext()) {
        RowReader row(*rs, QStringLiteral("Faktur lampiran %1 nomor %2 lawan %3")
                               .arg(attachment)
                               .arg(rs->Fields(NoSeriFaktur).toString(), rs->Fields(NpwpPartner).toString()));
        QString line = lineKind;
        // Only attachment 1 lines carry the transaction kind, so its lines have two more fields
        // than those of attachment 2 (17 against 15 after splitting).
        if (attachment == 1)
            line += row.whole(JnsTransaksi) + kSemicolon;
        // If the document kind is refused, whole() returns an empty text and kind becomes 0.
        const qint64 kind = row.whole(JnsDokumen).toLongLong();
        // Only the first character is carried: kind 12 gives "1", and a negative kind gives "-".
        line += QString::number(kind).left(1) + kSemicolon;
        line += row.text(NamaPartner) + kSemicolon;
        line += row.text(NpwpPartner) + kSemicolon;
        line += row.text(KodeJnsFaktur) + kSemicolon;
        // For these three document kinds the number field is the serial number alone; for every
        // other kind the branch code and serial number are joined into one field.
        const bool freeNumber = kind == FakturRules::Kind::CreditNote || kind == FakturRules::Kind::TreatedAsInvoice ||
                                kind == FakturRules::Kind::CancelTreated;
        line += (freeNumber ? QString() : row.text(KodeCabang)) + row.text(NoSeriFaktur) + kSemicolon;
        line += row.text(TglFaktur) + kSemicolon;
        // The optional columns may be Null and then give empty fields; every other column refuses
        // a Null.
        line += row.text(NoFPDiganti, true) + kSemicolon;
        line += row.whole(JmlDPP) + kSemicolon;
        line += row.whole(JmlPPN) + kSemicolon;
        line += row.whole(JmlPPnBM) + kSemicolon;
        if (attachment == 1)
            line += row.text(TglTagih, true) + kSemicolon;
        line += row.text(TglSetorPPN, true) + kSemicolon;
        line += row.text(TglSetorPPNBM, true) + kLineEnd;
        // A refused row's line is built but never added to out.
        if (!row.refusal().ok())
            return row.refusal();
        out += line;
    }
    return {};
}

// The text as the code page of the text files gives it back: every character
// without a byte of its own becomes "?".
QString inCodePage(const QString &text)
{
    // Pure ASCII text is returned unchanged; only when a character above 0x7F is present is the
    // whole text sent through the Windows-1252 round trip.
    for (QChar c : text) {
        if (c.unicode() > 0x7F)
            return Platform::Cp1252::decode(Platform::Cp1252::encode(text));
    }
    return text;
}

}  // namespace

QString fileName(const QString &npwp, const Platform::MonthOfYear &taxMonth, const QString &correction)
{
    // Month 3 gives "0303" between the taxpayer number and the year.
    const QString month = twoDigits(taxMonth.month);
    return npwp + month + month + QString::number(taxMonth.year) + correction + kFormCode;
}

QString fullFileName(const QString &folder, const QString &name) { return folder + QLatin1Char('/') + name; }

QString password(const QString &fullName)
{
    // kFormCode has 11 characters, so these 22 characters come just before it. With a 15-digit
    // number, a four-digit year and a one-digit correction, the name has 24 characters before the
    // form code, so the input starts at the number's third digit.
    const QString input = fullName.right(33).left(22);
    try {
        return Platform::crypto::passwordOf(input);
    } catch (const std::exception &) {
        return QString();
    }
}

QString sheetLine(const QString &taxKind, const QString &jenisDokumen, const QString &datForm, const QString &npwp,
                  const Platform::Period &period)
{
    // A sheet stored with the number's short form carries the whole number.
    const QStringList values = fakturFile::splitLine(SheetKey::withFullNumber(datForm, npwp));
    const qsizetype last = values.size() - 1;
    const bool main = jenisDokumen == posting::sheets()[posting::MainSheet].jenisDokumen;
    QString joined;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // For the main sheet with 30 values, last is 29, so indices 19 to 26 are skipped and
        // indices 0–18 and 27–29 are kept.
        if (main && i >= kMainSheetHead && i <= last - kMainSheetTail)
            continue;
        const QString value = sheetValue(values.at(i));
        // While joined is still blank, the next value replaces it instead of being appended, so
        // leading blank values leave no empty fields behind.
        if (Platform::trimBlanks(joined).isEmpty())
            joined = value;
        else
            joined += kSemicolon + value;
    }
    // The month of the key as two digits twice.
    const QString tail = QStringLiteral(";%1;%2;").arg(period.month).arg(period.year);
    // With month 3 the text npwp;3;<year>; becomes npwp;0303;<year>;. Only the occurrence right
    // after the taxpayer number is rewritten.
    const QString wide = QStringLiteral(";%1%1;%2;").arg(twoDigits(period.month)).arg(period.year);
    joined.replace(npwp + tail, npwp + wide);
    return taxKind + kSemicolon + jenisDokumen + kSemicolon + joined + kSemicolon;
}

Platform::Result<bool> returnExists(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                    const Platform::Period &period)
{
    // Unlike appendSheets, this does not filter by tax kind, so a sheet row of any tax kind
    // counts.
    const Platform::Result<std::optional<Row>> row = Statements(con, lib).firstRow(
        QStringLiteral("SELECT 1 FROM DS_FORM_INDUK WHERE NPWP = ? AND MS_PAJAK = ? "
                       "AND TH_PAJAK = ? AND KD_PEMBETULAN_KE = ? LIMIT 1"),
        {npwp, period.month, period.year, period.corr});
    if (!row.ok())
        return row.outcome();
    return row->has_value();
}

Platform::Result<QString> plainText(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                    const Platform::Period &period, const QString &buildStamp)
{
    // A null connection is refused before any query runs.
    if (!con)
        return notMade(QStringLiteral("Operation is not allowed when the object is closed."));
    QString text;
    try {
        // Each part ends the package at its first failure.
        if (Platform::Outcome made = appendHeader(text, con, lib, npwp, buildStamp); !made.ok())
            return made;
        if (Platform::Outcome made = appendSheets(text, con, lib, npwp, period); !made.ok())
            return made;
        if (Platform::Outcome made = appendNotes(text, con, lib, npwp, period); !made.ok())
            return made;
        // Attachment 1 invoices come before attachment 2, which is the order the package check
        // expects.
        for (int attachment : {1, 2}) {
            if (Platform::Outcome made = appendInvoices(text, con, lib, npwp, period, attachment); !made.ok())
                return made;
        }
    } catch (const std::exception &e) {
        // The data layer's own error while the rows are read.
        return notMade(Platform::errorDescription(e));
    }
    // Characters the code page cannot hold come back as "?", so the text matches what a reader of
    // the file would get.
    return inCodePage(text);
}

Platform::Outcome write(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                        const Platform::Period &period, const QString &fullName, const QString &buildStamp)
{
    // The whole package is built before any file is touched, so a refused row leaves an older file
    // as it was.
    const Platform::Result<QString> plain = plainText(con, lib, npwp, period, buildStamp);
    if (!plain.ok())
        return plain.outcome();
    try {
        const Platform::Outcome written =
            replaceFile(fullName, Platform::crypto::encrypt(*plain, password(fullName)) + "\r\n");
        if (!written.ok())
            return notMade(written.failure().text);
    } catch (const std::exception &e) {
        // The envelope's own error.
        return notMade(Platform::errorDescription(e));
    }
    return {};
}

Platform::Failure doneBox(const QString &fullName)
{
    // The path is cleaned and given native separators, so a name like "dir//x" shows as one clean
    // path.
    return {kDone + QLatin1Char('\n') + QDir::toNativeSeparators(QDir::cleanPath(fullName)), Platform::mb::Information,
            kDoneTitle};
}

Platform::Outcome replaceFile(const QString &path, const QByteArray &bytes)
{
    const Platform::Outcome replaced = Platform::DurableFile::replace(path, bytes);
    if (replaced.ok())
        return {};
    return Platform::Failure(QStringLiteral("File %1 tidak dapat ditulis: %2")
                                 .arg(QDir::toNativeSeparators(path), replaced.failure().text));
}

}  // namespace Core::package
