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
const QString kLineEnd = QStringLiteral(";\r\n");
constexpr int kMainSheetHead = 19;  // values 0 to 18 of the main sheet
constexpr int kMainSheetTail = 3;   // and its last three

// A row that cannot be built: which row, and why.
struct RowFailure {
    QString text;
};
// A query that failed, as the data library gives it.
struct QueryFailed {
    Platform::Outcome why;
};

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A whole number towards minus infinity, in plain digits.
QString floorText(double value) { return QString::number(std::floor(value) + 0.0, 'f', 0); }  // no "-0"

// A stored sheet value as the line carries it.
QString sheetValue(const QString &value)
{
    if (Platform::trimBlanks(value).size() == 15)
        return value;
    const std::optional<double> number = Platform::Regional::parseNumber(value);
    return number ? floorText(*number) : value;
}

// The rows of a query as a record set (the row failures name its columns).
RecordsetPtr opened(const Platform::Result<RecordsetPtr> &rs)
{
    if (!rs.ok())
        throw QueryFailed{rs.outcome()};
    return *rs;
}

// Reads the fields of the current row for one line, naming the row in every
// failure.
class RowReader {
public:
    RowReader(Platform::Recordset &rs, QString row) : rs_(rs), row_(std::move(row)) {}
    const Value &value(int index) const { return rs_.Fields(index).value(); }
    bool isNull(int index) const { return Platform::isNull(value(index)); }
    // A text the line carries: refused when Null (unless optional) or when it
    // holds ";" or a line end.
    QString text(int index, bool optional = false) const
    {
        const Value &v = value(index);
        if (Platform::isNull(v)) {
            if (!optional)
                fail(QStringLiteral("kolom %1 kosong").arg(rs_.Fields(index).Name()));
            return QString();
        }
        QString t = v.typeId() == QMetaType::QDate ? Platform::Regional::formatDate(v.toDate()) : v.toString();
        if (!fakturFile::canCarry(t))
            fail(QStringLiteral("isi kolom %1 memuat \";\" atau pindah baris").arg(rs_.Fields(index).Name()));
        return t;
    }
    // A whole number towards minus infinity; refused when the column holds
    // a text that is no whole number (it would read as 0).
    QString whole(int index) const
    {
        const Value &v = value(index);
        if (Platform::isNull(v))
            fail(QStringLiteral("kolom %1 kosong").arg(rs_.Fields(index).Name()));
        if (v.typeId() == QMetaType::Double)
            return floorText(v.toDouble());
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            fail(QStringLiteral("isi kolom %1 bukan bilangan").arg(rs_.Fields(index).Name()));
        return QString::number(n);
    }
    [[noreturn]] void fail(const QString &why) const { throw RowFailure{row_ + QStringLiteral(": ") + why}; }

private:
    Platform::Recordset &rs_;
    QString row_;
};

void appendHeader(QString &out, const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                  const QString &buildStamp)
{
    static const std::array<const char *, 15> kColumns = {
        "NPWP",        "NAMA_WP_PROFILE", "TGL_PENGUKUHAN", "ALAMAT",  "KODE_POS",
        "TELEPON",     "MEREK_USAHA",     "KLU",            "KODE_FAKTUR", "NAMAKUASA",
        "NAMAPEJABAT", "KOTA_WP",         "NOFAX",          "JABATANPEJABAT", "JABATANKUASA",
    };
    QString select;
    for (const char *column : kColumns)
        select += (select.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(column);
    const RecordsetPtr rs =
        opened(Statements(con, lib).open(QStringLiteral("SELECT %1 FROM PROFILE WHERE NPWP = ?").arg(select), {npwp}));
    if (rs->EOF_())
        throw RowFailure{kNoProfile.arg(npwp)};
    const RowReader row(*rs, QStringLiteral("Profil Wajib Pajak"));
    out += QStringLiteral("132;00;3.0;") + buildStamp;
    for (int i = 0; i < static_cast<int>(kColumns.size()); ++i)
        out += kSemicolon + row.text(i, true);
    out += kLineEnd;
}

void appendSheets(QString &out, const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                  const Platform::Period &period)
{
    const RecordsetPtr rs = opened(Statements(con, lib).open(
                                  QStringLiteral("SELECT KD_JENIS_PAJAK, JENIS_DOKUMEN, DAT_FORM FROM DS_FORM_INDUK "
                                                 "WHERE NPWP = ? AND KD_JENIS_PAJAK = ? AND MS_PAJAK = ? "
                                                 "AND TH_PAJAK = ? AND KD_PEMBETULAN_KE = ? ORDER BY JENIS_DOKUMEN"),
                                  {npwp, posting::kTaxKind, period.month, period.year, period.corr}));
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString kind = rs->Fields(1).toString();
        const RowReader row(*rs, QStringLiteral("Lembar SPT %1").arg(kind));
        const QString taxKind = row.text(0), sheetKind = row.text(1);
        if (row.isNull(2))
            row.fail(QStringLiteral("kolom DAT_FORM kosong"));
        const QString values = rs->Fields(2).toString();
        if (values.contains(QLatin1Char('\r')) || values.contains(QLatin1Char('\n')))
            row.fail(QStringLiteral("isi kolom DAT_FORM memuat pindah baris"));
        out += sheetLine(taxKind, sheetKind, values, npwp, period) + QStringLiteral("\r\n");
    }
}

void appendNotes(QString &out, const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                 const Platform::Period &period)
{
    const RecordsetPtr rs = opened(Statements(con, lib).open(
                                  QStringLiteral("SELECT Keterangan, kode FROM Detail_Lampiran WHERE NPWP = ? "
                                                 "AND ms_pajak = ? AND th_pajak = ? AND pembetulan = ?"),
                                  {npwp, period.month, period.year, period.corr}));
    for (; !rs->EOF_(); rs->MoveNext()) {
        const RowReader row(*rs, QStringLiteral("Lampiran %1").arg(rs->Fields(1).toString()));
        out += QStringLiteral("132;04;") + row.text(0) + kLineEnd;
    }
}

// The invoice lines of one attachment.
void appendInvoices(QString &out, const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                    const Platform::Period &period, int attachment)
{
    enum Column {
        JnsLamp, JnsTransaksi, JnsDokumen, NamaPartner, NpwpPartner, KodeJnsFaktur, KodeCabang, NoSeriFaktur,
        TglFaktur, NoFPDiganti, JmlDPP, JmlPPN, JmlPPnBM, TglTagih, TglSetorPPN, TglSetorPPNBM,
    };
    const FakturRules::SqlFilter visible = FakturRules::CorrVisibilityFilter(period.corr);
    Platform::Params params{npwp, attachment, period.month, period.year};
    params += visible.params;
    const RecordsetPtr rs = opened(Statements(con, lib).open(
        QStringLiteral("SELECT JnsLamp, JnsTransaksi, JnsDokumen, Nama_Partner, NPWP_PARTNER, KodeJnsFaktur, "
                       "KodeCabang, NoSeriFaktur, TglFaktur, NoFPDiganti, JmlDPP, JmlPPN, JmlPPnBM, TglTagih, "
                       "TglSetorPPN, TglSetorPPNBM FROM DAT_FAKTUR WHERE NPWP = ? AND JnsLamp = ? AND MsPjk = ? "
                       "AND ThPjk = ? AND ") +
            visible.sql +
            (attachment == 1 ? QStringLiteral(" ORDER BY JnsTransaksi, KodeJnsFaktur, NoSeriFaktur")
                             : QStringLiteral(" ORDER BY KodeJnsFaktur, NoSeriFaktur")),
        params));
    const QString lineKind = QStringLiteral("132;%1;").arg(attachment);
    for (; !rs->EOF_(); rs->MoveNext()) {
        const RowReader row(*rs, QStringLiteral("Faktur lampiran %1 nomor %2 lawan %3")
                                     .arg(attachment)
                                     .arg(rs->Fields(NoSeriFaktur).toString(), rs->Fields(NpwpPartner).toString()));
        out += lineKind;
        if (attachment == 1)
            out += row.whole(JnsTransaksi) + kSemicolon;
        const qint64 kind = row.whole(JnsDokumen).toLongLong();
        out += QString::number(kind).left(1) + kSemicolon;
        out += row.text(NamaPartner) + kSemicolon;
        out += row.text(NpwpPartner) + kSemicolon;
        out += row.text(KodeJnsFaktur) + kSemicolon;
        const bool freeNumber = kind == FakturRules::Kind::CreditNote || kind == FakturRules::Kind::TreatedAsInvoice ||
                                kind == FakturRules::Kind::CancelTreated;
        out += (freeNumber ? QString() : row.text(KodeCabang)) + row.text(NoSeriFaktur) + kSemicolon;
        out += row.text(TglFaktur) + kSemicolon;
        out += row.text(NoFPDiganti, true) + kSemicolon;
        out += row.whole(JmlDPP) + kSemicolon;
        out += row.whole(JmlPPN) + kSemicolon;
        out += row.whole(JmlPPnBM) + kSemicolon;
        if (attachment == 1)
            out += row.text(TglTagih, true) + kSemicolon;
        out += row.text(TglSetorPPN, true) + kSemicolon;
        out += row.text(TglSetorPPNBM, true) + kLineEnd;
    }
}

// The text as the code page of the text files gives it back: every character
// without a byte of its own becomes "?".
QString inCodePage(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7F)
            return Platform::Cp1252::decode(Platform::Cp1252::encode(text));
    }
    return text;
}

}  // namespace

QString fileName(const QString &npwp, int month, int year, const QString &correction)
{
    return npwp + twoDigits(month) + twoDigits(month) + QString::number(year) + correction + kFormCode;
}

QString fullFileName(const QString &folder, const QString &name) { return folder + QLatin1Char('/') + name; }

QString password(const QString &fullName)
{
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
        if (main && i >= kMainSheetHead && i <= last - kMainSheetTail)
            continue;
        const QString value = sheetValue(values.at(i));
        if (Platform::trimBlanks(joined).isEmpty())
            joined = value;
        else
            joined += kSemicolon + value;
    }
    // The month of the key as two digits twice.
    const QString tail = QStringLiteral(";%1;%2;").arg(period.month).arg(period.year);
    const QString wide = QStringLiteral(";%1%1;%2;").arg(twoDigits(period.month)).arg(period.year);
    joined.replace(npwp + tail, npwp + wide);
    return taxKind + kSemicolon + jenisDokumen + kSemicolon + joined + kSemicolon;
}

Platform::Result<bool> returnExists(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                    const Platform::Period &period)
{
    const Platform::Result<std::optional<Row>> row = Statements(con, lib).firstRow(
        QStringLiteral("SELECT 1 FROM DS_FORM_INDUK WHERE NPWP = ? AND MS_PAJAK = ? "
                       "AND TH_PAJAK = ? AND KD_PEMBETULAN_KE = ? LIMIT 1"),
        {npwp, period.month, period.year, period.corr});
    if (!row.ok())
        return row.outcome();
    return row->has_value();
}

Plain plainText(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                const Platform::Period &period, const QString &buildStamp)
{
    Plain plain;
    try {
        if (!con)
            throw Platform::ComError(Platform::hr::ADO_CONNECTION_CLOSED,
                                     QStringLiteral("Operation is not allowed when the object is closed."));
        QString text;
        appendHeader(text, con, lib, npwp, buildStamp);
        appendSheets(text, con, lib, npwp, period);
        appendNotes(text, con, lib, npwp, period);
        appendInvoices(text, con, lib, npwp, period, 1);
        appendInvoices(text, con, lib, npwp, period, 2);
        plain.text = inCodePage(text);
        plain.ok = true;
    } catch (const QueryFailed &f) {
        plain.failed = f.why;
    } catch (const RowFailure &f) {
        plain.refusal = kNotMade + QStringLiteral("\n\n") + f.text;
    } catch (const std::exception &e) {
        plain.refusal = kNotMade + QStringLiteral("\n\n") + Platform::errorDescription(e);
    }
    return plain;
}

Platform::Outcome write(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                        const Platform::Period &period, const QString &fullName, const QString &buildStamp)
{
    const Plain plain = plainText(con, lib, npwp, period, buildStamp);
    if (!plain.failed.ok())
        return plain.failed;
    QString failure = plain.refusal;
    if (plain.ok) {
        try {
            failure = replaceFile(fullName, Platform::crypto::encrypt(plain.text, password(fullName)) + "\r\n");
            if (!failure.isEmpty())
                failure = kNotMade + QStringLiteral("\n\n") + failure;
        } catch (const std::exception &e) {
            failure = kNotMade + QStringLiteral("\n\n") + Platform::errorDescription(e);
        }
    }
    if (plain.ok && failure.isEmpty())
        return {};
    return Platform::Failure(failure, Platform::mb::OKOnly);
}

Platform::Failure doneBox(const QString &fullName)
{
    return {kDone + QLatin1Char('\n') + QDir::toNativeSeparators(QDir::cleanPath(fullName)), Platform::mb::Information,
            kDoneTitle};
}

QString replaceFile(const QString &path, const QByteArray &bytes)
{
    const QString why = Platform::DurableFile::replace(path, bytes);
    if (why.isEmpty())
        return QString();
    return QStringLiteral("File %1 tidak dapat ditulis: %2").arg(QDir::toNativeSeparators(path), why);
}

}  // namespace Core::package
