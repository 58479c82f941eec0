#include "core/interchange/FakturExport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/FakturRules.h"
#include "Platform/IsoDate.h"
#include "Platform/DataAccess.h"
#include "Platform/DurableFile.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "Platform/Text.h"
#include "Platform/TextFile.h"
#include "Platform/Transaction.h"
#include "core/Statements.h"
#include "core/interchange/FakturFile.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>

namespace Core::fakturExport {

namespace mb = Platform::mb;
using Platform::Value;

namespace {

// The columns of rowsQuery(), in its order.
enum Column {
    cJnsLamp, cJnsTransaksi, cKodeJnsFaktur, cJnsDokumen, cNpwpPartner, cNamaPartner, cKodeCabang, cNoSeri,
    cTglFaktur, cMsPjk, cThPjk, cTglTagih, cTglSetorPPN, cTglSetorPPnBM, cJmlDPP, cJmlPPN, cJmlPPnBM,
};
const char *const kColumns = "JnsLamp, JnsTransaksi, KodeJnsFaktur, JnsDokumen, NPWP_PARTNER, Nama_Partner, "
                             "KodeCabang, NoSeriFaktur, TglFaktur, MsPjk, ThPjk, TglTagih, TglSetorPPN, "
                             "TglSetorPPNBM, JmlDPP, JmlPPN, JmlPPnBM";

// Bytes gathered before they go to the file.
constexpr qsizetype kChunk = 1 << 20;

// The condition on DAT_FAKTUR that the export and the window's counts share.
FakturRules::SqlFilter exportedRows(const QString &npwp, const Platform::Period &period)
{
    const FakturRules::SqlFilter visible = FakturRules::CorrVisibilityFilter(period.corr);
    FakturRules::SqlFilter f;
    f.sql = QStringLiteral("NPWP = ? AND JnsDokumen <> 5 AND MsPjk = ? AND ThPjk = ? AND ") + visible.sql;
    f.params = {npwp, period.month, period.year};
    f.params += visible.params;
    return f;
}

std::optional<qint64> wholeNumber(const Value &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toLongLong();
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9223372036854775808.0)
            return static_cast<qint64>(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;  // Null, or a text that is no number
    }
}

// A stored text as it stands (a date as "dd/MM/yyyy"); nullopt for Null.
std::optional<QString> text(const Value &v)
{
    if (Platform::isNull(v))
        return std::nullopt;
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (v.typeId() != QMetaType::QDate)
        return Platform::fieldText(v);
    // "dd/MM/yyyy" made directly: this runs for every invoice.
    const QDate d = v.toDate();
    int year = d.year();
    if (year < 1000 || year > 9999)
        return Platform::fieldText(v);
    char16_t t[10] = {char16_t(u'0' + d.day() / 10), char16_t(u'0' + d.day() % 10), u'/',
                      char16_t(u'0' + d.month() / 10), char16_t(u'0' + d.month() % 10), u'/'};
    for (int k = 9; k >= 6; --k, year /= 10)
        t[k] = char16_t(u'0' + year % 10);
    return QString(reinterpret_cast<const QChar *>(t), 10);
}

// A text that may be missing: Null is written as an empty field.
QString optionalText(const Value &v) { return Platform::fieldText(v); }

// The invoice code: the two leading characters of KodeJnsFaktur as a number.
std::optional<QString> statusCode(const Value &v)
{
    const std::optional<QString> code = text(v);
    if (!code)
        return std::nullopt;
    const QString digits = code->left(2);
    if (!Platform::isDigits(digits))
        return std::nullopt;
    return QString::number(digits.toInt());
}

}  // namespace

Query rowsQuery(const QString &npwp, const Platform::Period &period)
{
    const FakturRules::SqlFilter rows = exportedRows(npwp, period);
    return {QStringLiteral("SELECT %1 FROM DAT_FAKTUR WHERE ").arg(QLatin1String(kColumns)) + rows.sql
                + QStringLiteral(" ORDER BY JnsLamp, NoSeriFaktur, rowid"),
            rows.params};
}

namespace {

// A line being appended to the file's bytes: each field encoded straight
// into them; any field that cannot be made takes the whole line out again.
class LineBytes {
public:
    explicit LineBytes(QByteArray &out) : out_(out), mark_(out.size()) {}
    void separator() { out_ += ';'; }
    void number(qint64 n)
    {
        char digits[24];
        const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, n);
        // Into the reserved buffer directly (append(const char *, n) goes the
        // general way of insert()).
        const qsizetype at = out_.size(), count = r.ptr - digits;
        out_.resize(at + count);
        std::memcpy(out_.data() + at, digits, static_cast<std::size_t>(count));
    }
    bool number(const std::optional<qint64> &n)
    {
        if (n)
            number(*n);
        return n.has_value();
    }
    bool text(QStringView t) { return fakturFile::appendField(out_, t); }
    bool text(const QString &t) { return text(QStringView(t)); }
    bool text(const std::optional<QString> &t) { return t && text(QStringView(*t)); }
    // A stored text as text() gives it, without copying a stored text.
    bool stored(const Value &v)
    {
        if (v.typeId() == QMetaType::QString) {
            const QString shared = v.toString();  // the stored text itself, not a copy of its characters
            return text(QStringView(shared));
        }
        return text(Core::fakturExport::text(v));
    }
    bool amount(const Value &v)
    {
        if (v.typeId() == QMetaType::Double && std::isfinite(v.toDouble()))
            return text(Platform::Regional::numberToText(v.toDouble()));
        return number(wholeNumber(v));
    }
    bool end()
    {
        out_ += "\r\n";
        return true;
    }
    bool refuse()
    {
        out_.resize(mark_);
        return false;
    }

private:
    QByteArray &out_;
    const qsizetype mark_;
};

}  // namespace

bool appendRowLine(QByteArray &out, const Row &row, int corr)
{
    const auto at = [&row](Column c) -> const Value & { return row.at(c); };
    LineBytes line(out);
    const std::optional<qint64> lamp = wholeNumber(at(cJnsLamp));
    const std::optional<qint64> kind = wholeNumber(at(cJnsDokumen));
    if (!lamp || !kind)
        return line.refuse();
    bool made = line.number(lamp);
    line.separator();
    if (*lamp != 2)
        made = made && line.number(wholeNumber(at(cJnsTransaksi)));
    line.separator();
    made = made && line.text(statusCode(at(cKodeJnsFaktur)));
    line.separator();
    line.number(FakturRules::exportKind(static_cast<int>(*kind)));
    line.separator();
    made = made && line.stored(at(cNpwpPartner));
    line.separator();
    made = made && line.stored(at(cNamaPartner));
    line.separator();
    // Kinds 2, 3 and 42 carry a free number, written whole; every other kind
    // a branch code and the year digits and serial of its number.
    if (FakturRules::importStoresSerialOnly(static_cast<int>(*kind))) {
        line.separator();
        line.separator();
        made = made && (*kind == FakturRules::Kind::CreditNote ? line.text(optionalText(at(cNoSeri)))
                                                               : line.stored(at(cNoSeri)));
    } else {
        made = made && line.stored(at(cKodeCabang));
        line.separator();
        const std::optional<QString> number = text(at(cNoSeri));
        made = made && number && line.text(QStringView(*number).left(2));
        line.separator();
        made = made && line.text(QStringView(*number).mid(2, 8));
    }
    line.separator();
    made = made && line.stored(at(cTglFaktur));
    for (const Column c : {cMsPjk, cThPjk}) {
        line.separator();
        made = made && line.number(wholeNumber(at(c)));
    }
    line.separator();
    line.number(corr);
    for (const Column c : {cTglTagih, cTglSetorPPN, cTglSetorPPnBM}) {
        line.separator();
        made = made && line.text(optionalText(at(c)));
    }
    for (const Column c : {cJmlDPP, cJmlPPN, cJmlPPnBM}) {
        line.separator();
        made = made && line.amount(at(c));
    }
    return made ? line.end() : line.refuse();
}

namespace {

// What a column gave when written straight from its stored value: written,
// a line that cannot be made, or a value the plain rules must judge.
enum class Cell { Written, Refused, Other };

// A line of appendColumnsLine: the cells that the typed reads settle at
// once; anything else hands the row to appendRowLine.
class ColumnLine {
public:
    ColumnLine(QByteArray &out, const Platform::Columns &c) : out_(out), c_(c) {}
    void separator() { out_ += ';'; }
    void number(qint64 n)
    {
        char digits[24];
        const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, n);
        bytes(digits, static_cast<int>(r.ptr - digits));
    }
    // A whole number; Null cannot be written.
    Cell whole(int i)
    {
        long long n = 0;
        if (c_.whole(i, n)) {
            number(n);
            return Cell::Written;
        }
        return c_.isNull(i) ? Cell::Refused : Cell::Other;
    }
    // A stored text (not of a date column) as it stands, or the part
    // [from, from + count) of its characters; Null as the empty field when
    // `optional`, else it cannot be written. An empty text is the empty
    // field (the stores write one for an absent date or number).
    Cell text(int i, bool optional, int from = 0, int count = -1)
    {
        if (c_.isNull(i))
            return optional ? Cell::Written : Cell::Refused;
        const char *p = nullptr;
        int n = 0;
        if (c_.type(i) == Platform::DataType::Date || !c_.text(i, p, n))
            return Cell::Other;
        bool ascii = true;
        for (int k = 0; k < n && ascii; ++k)
            ascii = static_cast<unsigned char>(p[k]) < 0x80;
        if (!ascii) {
            if (from != 0 || count >= 0)
                return Cell::Other;  // characters are not bytes here
            const QString t = QString::fromUtf8(p, n);
            return fakturFile::appendField(out_, t) ? Cell::Written : Cell::Refused;
        }
        const int begin = std::min(from, n);
        const int end = count < 0 ? n : std::min(n, begin + count);
        for (int k = begin; k < end; ++k) {
            if (p[k] == ';' || p[k] == '\r' || p[k] == '\n')
                return Cell::Refused;
        }
        bytes(p + begin, end - begin);  // ASCII: the same bytes in Windows-1252
        return Cell::Written;
    }
    // A date stored as "yyyy-MM-dd" in a date column, as "dd/MM/yyyy".
    Cell date(int i)
    {
        if (c_.isNull(i))
            return Cell::Refused;
        if (c_.type(i) != Platform::DataType::Date)
            return text(i, false);
        const char *p = nullptr;
        int n = 0;
        if (!c_.text(i, p, n))
            return Cell::Other;
        if (const QDate d = Platform::isoDate(p, n); !d.isValid() || d.year() < 1000)
            return Cell::Other;
        const char t[10] = {p[8], p[9], '/', p[5], p[6], '/', p[0], p[1], p[2], p[3]};
        bytes(t, 10);
        return Cell::Written;
    }
    // The invoice code: its two leading characters as a number, when they
    // are digits (one digit when the code has one character).
    Cell code(int i)
    {
        if (c_.isNull(i))
            return Cell::Refused;
        const char *p = nullptr;
        int n = 0;
        if (c_.type(i) == Platform::DataType::Date || !c_.text(i, p, n))
            return Cell::Other;
        const int lead = std::min(n, 2);
        for (int k = 0; k < lead; ++k) {
            if (static_cast<unsigned char>(p[k]) >= 0x80)
                return Cell::Other;  // characters are not bytes here
        }
        int value = 0;
        for (int k = 0; k < lead; ++k) {
            if (p[k] < '0' || p[k] > '9')
                return Cell::Refused;
            value = value * 10 + (p[k] - '0');
        }
        if (lead == 0)
            return Cell::Refused;
        number(value);
        return Cell::Written;
    }

private:
    void bytes(const char *p, int count)
    {
        const qsizetype at = out_.size();
        out_.resize(at + count);
        std::memcpy(out_.data() + at, p, static_cast<std::size_t>(count));
    }

    QByteArray &out_;
    const Platform::Columns &c_;
};

Cell columnsLine(QByteArray &out, const Platform::Columns &c, int corr)
{
    if (c.count() <= cJmlPPnBM)
        return Cell::Other;
    ColumnLine line(out, c);
    long long lamp = 0, kind = 0;
    if (!c.whole(cJnsLamp, lamp) || !c.whole(cJnsDokumen, kind))
        return c.isNull(cJnsLamp) || c.isNull(cJnsDokumen) ? Cell::Refused : Cell::Other;
    Cell made = Cell::Written;
    // Each cell in turn until one is not written.
    const auto then = [&made](const auto &cell) {
        if (made == Cell::Written)
            made = cell();
    };
    line.number(lamp);
    line.separator();
    if (lamp != 2)
        then([&] { return line.whole(cJnsTransaksi); });
    then([&] {
        line.separator();
        return line.code(cKodeJnsFaktur);
    });
    then([&] {
        line.separator();
        line.number(FakturRules::exportKind(static_cast<int>(kind)));
        line.separator();
        return line.text(cNpwpPartner, false);
    });
    then([&] {
        line.separator();
        return line.text(cNamaPartner, false);
    });
    then([&] {
        line.separator();
        if (FakturRules::importStoresSerialOnly(static_cast<int>(kind))) {
            line.separator();
            line.separator();
            return line.text(cNoSeri, kind == FakturRules::Kind::CreditNote);
        }
        return line.text(cKodeCabang, false);
    });
    if (!FakturRules::importStoresSerialOnly(static_cast<int>(kind))) {
        then([&] {
            line.separator();
            return line.text(cNoSeri, false, 0, 2);
        });
        then([&] {
            line.separator();
            return line.text(cNoSeri, false, 2, 8);
        });
    }
    then([&] {
        line.separator();
        return line.date(cTglFaktur);
    });
    for (const Column col : {cMsPjk, cThPjk}) {
        then([&] {
            line.separator();
            return line.whole(col);
        });
    }
    then([&] {
        line.separator();
        line.number(corr);
        return Cell::Written;
    });
    for (const Column col : {cTglTagih, cTglSetorPPN, cTglSetorPPnBM}) {
        then([&] {
            line.separator();
            return line.text(col, true);
        });
    }
    for (const Column col : {cJmlDPP, cJmlPPN, cJmlPPnBM}) {
        then([&] {
            line.separator();
            return line.whole(col);
        });
    }
    if (made == Cell::Written)
        out += "\r\n";
    return made;
}

}  // namespace

bool appendColumnsLine(QByteArray &out, const Platform::Columns &columns, int corr, qint64 *byValues)
{
    const qsizetype mark = out.size();
    const Cell made = columnsLine(out, columns, corr);
    if (made == Cell::Written)
        return true;
    out.resize(mark);
    if (made == Cell::Refused)
        return false;
    if (byValues)
        ++*byValues;
    Row row(columns.count());
    for (int i = 0; i < columns.count(); ++i)
        row[i] = columns.value(i);
    return appendRowLine(out, row, corr);
}

QString doneMessage(qint64 leftOut)
{
    if (leftOut == 0)
        return kDoneText;
    return kDoneText + QStringLiteral("\r\n") + Platform::Regional::formatNumber(leftOut)
           + QStringLiteral(" faktur tidak dieksport karena datanya tidak dapat ditulis ke file.");
}

Platform::Failure doneBox(qint64 leftOut) { return {doneMessage(leftOut), mb::Information, kDoneTitle}; }

Platform::Result<Exported> exportInvoices(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                          const Platform::Period &period, const QString &path, const Progress &progress)
{
    Exported done;
    const Core::Statements db(con, lib);
    const Query query = rowsQuery(npwp, period);

    // The progress needs the number of rows before the first one: counted
    // in the same read as the rows, so that the two agree.
    std::optional<Platform::Transaction> snapshot;  // reads only: ends undone
    qint64 total = 0;
    if (progress) {
        try {
            if (con && con->isOpen())
                snapshot.emplace(con, QStringLiteral("ExportRows"));
        } catch (const std::exception &e) {
            return Platform::Outcome::of(e);
        }
        const FakturRules::SqlFilter rows = exportedRows(npwp, period);
        const Platform::Result<Value> n =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR WHERE ") + rows.sql, rows.params);
        if (!n.ok())
            return n.outcome();
        total = n->toLongLong();
        if (total > 0)
            progress(1, total);
    }

    // The file is made when the first row has been read (or all of them,
    // none): rows that cannot be read leave no file begun.
    Platform::DurableFile file(path);
    bool opened = false;
    Platform::Outcome fileFailure;
    const auto fileFailed = [&file, &fileFailure] {
        fileFailure = Platform::Failure(file.errorString(), mb::OKOnly);
        return false;
    };
    QByteArray buffer;
    buffer.reserve(kChunk + 4096);
    const auto begin = [&] {
        opened = true;
        if (!file.open())
            return fileFailed();
        buffer += Platform::Cp1252::encode(fakturFile::headerLine());
        buffer += "\r\n";
        return true;
    };
    qint64 i = 0;
    const Platform::Outcome read = db.eachColumns(query.sql, query.params, [&](const Platform::Columns &row) {
        if (!opened && !begin())
            return false;
        if (progress)
            progress(++i, total);
        if (appendColumnsLine(buffer, row, period.corr, &done.byValues))
            ++done.lines;
        else
            ++done.leftOut;
        if (buffer.size() >= kChunk) {
            if (!file.write(buffer))
                return fileFailed();
            buffer.resize(0);  // keeps what was reserved
        }
        return true;
    });
    // Fails the export; the target stays as it was and no copy is left.
    const auto failed = [&file](const Platform::Outcome &why) {
        file.cancel();
        return why;
    };
    if (!read.ok())
        return failed(read);
    if (!fileFailure.ok())
        return failed(fileFailure);
    if ((!opened && !begin()) || !file.write(buffer) || !file.commit()) {
        if (fileFailure.ok())
            fileFailed();
        return failed(fileFailure);
    }
    return done;
}

// ---------------------------------------------------------------- the window

Platform::Result<Counts> countInvoices(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                       const Platform::Period &period)
{
    const FakturRules::SqlFilter rows = exportedRows(npwp, period);
    const Platform::Result<Rows> counted = Core::Statements(con, lib).rows(
        QStringLiteral("SELECT JnsLamp, COUNT(*) FROM DAT_FAKTUR WHERE JnsLamp IN (1, 2) AND ") + rows.sql
            + QStringLiteral(" GROUP BY JnsLamp"),
        rows.params);
    if (!counted.ok())
        return counted.outcome();
    Counts counts;
    for (const Row &row : *counted)
        (row.at(0).toLongLong() == 1 ? counts.attachment1 : counts.attachment2) = row.at(1).toLongLong();
    return counts;
}

Offer offerFor(const Counts &counts, int latest, int corr)
{
    const int L = latest < 0 ? 0 : latest;
    if (L < corr)
        return {Counts{}, false, {}};
    return {counts, counts.attachment1 > 0 || counts.attachment2 > 0, {}};
}

Platform::Result<Offer> exportOffer(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                    const Platform::Period &period)
{
    const Platform::Result<Counts> counts = countInvoices(con, lib, npwp, period);
    if (!counts.ok())
        return counts.outcome();
    return postingDialogs::offerOnFile(con, lib, npwp, period, *counts, offerFor);
}

QString exportFileName(const QString &chosen)
{
    if (chosen.isEmpty() || chosen.endsWith(kExtension, Qt::CaseInsensitive))
        return chosen;
    return chosen + kExtension;
}

}  // namespace Core::fakturExport
