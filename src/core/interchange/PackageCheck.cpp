/*
 * Reads a package file name back into its return key and checks a plain package text against that
 * key. namedReturn accepts only names of the shape fileName builds, with both month pairs equal.
 * plainTextFault runs a Checker that splits the text at CR LF and checks each line in turn: its
 * characters, its tax kind, its line kind and its place in the order, then the checks for that
 * kind. It reports the first fault with its line number, or an empty text when the package passes.
 */
#include "core/interchange/PackageCheck.h"

#include "Platform/Text.h"
#include "Platform/TextFile.h"
#include "core/interchange/FakturFile.h"
#include "core/interchange/Package.h"

#include <QRegularExpression>
#include <QStringList>

#include <initializer_list>

namespace Core::package {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
const QString kTaxKind = QStringLiteral("132");

// The line kinds in the order in which the lines follow one another.
enum Rank { Header, MainSheet, Sheet1, Sheet2, Note, Invoice1, Invoice2 };
constexpr int kKinds = 7;
// The texts follow the Rank enum position by position; a line's rank is the index of its kind
// text.
const char *const kKindText[kKinds] = {"00", "01", "02", "03", "04", "1", "2"};

// Fields of a line as splitLine gives them, the empty one after the closing
// ";" included.
constexpr int kHeaderFields = 20;      // 19 and the closing ";"
// For example "132;00;3.0;<stamp>", where no profile columns follow.
constexpr int kBareHeaderFields = 4;   // up to the stamp, no closing ";"
constexpr int kStampLength = 8;
// After the tax kind and sheet kind, fields 2 to 5 are the taxpayer number, the month pair, the
// year and the correction.
constexpr int kSheetKeyFields = 2 + 4; // tax kind, sheet kind, the key
constexpr int kNoteFields = 4;
// Attachment 1 lines carry 16 values plus the empty field after the closing ";"; attachment 2
// lines carry 14 values plus that field.
constexpr int kInvoice1Fields = 17;
constexpr int kInvoice2Fields = 15;

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

bool isWhole(const QString &text)
{
    return Platform::isDigits(text.startsWith(QLatin1Char('-')) ? text.mid(1) : text);
}

// The text without the leading zeros of a number (at least one digit kept).
QString withoutLeadingZeros(const QString &digits)
{
    qsizetype zeros = 0;
    // Stops one short of the end, so "000" gives "0" and "0123" gives "123".
    while (zeros < digits.size() - 1 && digits.at(zeros) == QLatin1Char('0'))
        ++zeros;
    return digits.mid(zeros);
}

// Checks one line after another; the first fault found is kept.
class Checker {
public:
    // Keeps a reference to the key, which must outlive the checker.
    explicit Checker(const Platform::ReturnKey &named) : named_(named) {}

    QString run(const QString &text)
    {
        if (text.isEmpty())
            return QStringLiteral("the package is empty");
        if (!text.endsWith(kLineEnd))
            return QStringLiteral("the last line does not end with CR LF");
        // The final CR LF is removed before splitting, so "a\r\n" gives one line; an empty line
        // inside the text fails the tax kind check.
        const QStringList lines = text.left(text.size() - kLineEnd.size()).split(kLineEnd);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            lineNumber_ = i + 1;
            const QString fault = line(lines.at(i));
            if (!fault.isEmpty())
                return QStringLiteral("line %1: %2").arg(lineNumber_).arg(fault);
        }
        // Counts lines of kinds 01 to 03; a package of only a header or invoices fails here.
        if (!sheets_)
            return QStringLiteral("the package has no sheet line");
        return QString();
    }

private:
    QString line(const QString &text)
    {
        for (QChar c : text) {
            // Tab is the only control character allowed.
            if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
                return QStringLiteral("a control character (U+%1)").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        }
        // The whole line is round-tripped first; the per-character search runs only when that
        // differs, to name the first character that failed.
        if (Platform::Cp1252::decode(Platform::Cp1252::encode(text)) != text) {
            for (QChar c : text) {
                if (Platform::Cp1252::decode(Platform::Cp1252::encode(QString(c))) != QString(c))
                    return QStringLiteral("a character outside the code page of the package (U+%1)")
                        .arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            }
        }
        const QStringList fields = fakturFile::splitLine(text);
        // The size test comes first, so fields.at(1) below always exists.
        if (fields.size() < 2 || fields.at(0) != kTaxKind)
            return QStringLiteral("the line does not begin with the tax kind \"132\"");
        int rank = 0;
        while (rank < kKinds && fields.at(1) != QLatin1String(kKindText[rank]))
            ++rank;
        if (rank == kKinds)
            return QStringLiteral("unknown line kind \"%1\"").arg(fields.at(1));
        // The header and the sheets once each, and every kind after those
        // before it.
        if (rank < previous_ || (rank == previous_ && rank <= Sheet2))
            return QStringLiteral("a line of kind %1 after one of kind %2")
                .arg(fields.at(1), QLatin1String(kKindText[previous_]));
        previous_ = rank;
        switch (rank) {
        case Header: return header(text, fields);
        case MainSheet:
        case Sheet1:
        case Sheet2: return sheet(fields);
        case Note: return count(fields, kNoteFields);
        // Index 3 is the document kind; indices 2, 10, 11 and 12 are the transaction kind and the
        // three amounts, matching the field order appendInvoices writes.
        case Invoice1: return invoice(fields, kInvoice1Fields, 3, {2, 10, 11, 12});
        default: return invoice(fields, kInvoice2Fields, 2, {9, 10, 11});
        }
    }

    QString header(const QString &text, const QStringList &fields)
    {
        // A bare header is accepted only with exactly four fields and no trailing ";"; every other
        // header needs all twenty fields.
        if (fields.size() == kBareHeaderFields && !text.endsWith(QLatin1Char(';'))) {
            // The profile part left empty: the line ends with the stamp.
        } else if (const QString fault = count(fields, kHeaderFields); !fault.isEmpty()) {
            return fault;
        }
        if (fields.at(2) != QLatin1String("3.0"))
            return QStringLiteral("the header's third field is \"%1\", not \"3.0\"").arg(fields.at(2));
        if (fields.at(3).size() != kStampLength)
            return QStringLiteral("the build stamp \"%1\" is not %2 characters long").arg(fields.at(3)).arg(kStampLength);
        // Only a full header carries the taxpayer number to compare.
        if (fields.size() == kHeaderFields && fields.at(4) != named_.npwp)
            return npwpDiffers(fields.at(4));
        return QString();
    }

    QString sheet(const QStringList &fields)
    {
        ++sheets_;
        if (fields.size() < kSheetKeyFields + 1)
            return QStringLiteral("%1 fields, too few for a sheet line and its key").arg(fields.size() - 1);
        if (!fields.last().isEmpty())
            return QStringLiteral("no closing \";\"");
        const QString npwp = fields.at(2);
        // The number may also appear without its leading zeros.
        if (npwp != named_.npwp && npwp != withoutLeadingZeros(named_.npwp))
            return npwpDiffers(npwp);
        if (fields.at(3) != twoDigits(named_.period.month) + twoDigits(named_.period.month) ||
            fields.at(4) != QString::number(named_.period.year))
            return QStringLiteral("the period %1 %2 differs from the file name's %3%3 %4")
                .arg(fields.at(3), fields.at(4), twoDigits(named_.period.month))
                .arg(named_.period.year);
        if (fields.at(5) != QString::number(named_.period.corr))
            return QStringLiteral("the correction %1 differs from the file name's %2")
                .arg(fields.at(5))
                .arg(named_.period.corr);
        return QString();
    }

    // An invoice line: its fields, its document kind (one character) and the
    // fields that carry whole numbers.
    QString invoice(const QStringList &fields, int expected, int kind, std::initializer_list<int> numbers)
    {
        if (const QString fault = count(fields, expected); !fault.isEmpty())
            return fault;
        const QString k = fields.at(kind);
        // A lone "-" passes, because the package carries only the first character of a negative
        // document kind.
        if (k.size() != 1 || !(Platform::isDigit(k.at(0)) || k.at(0) == QLatin1Char('-')))
            return QStringLiteral("the document kind \"%1\" is not one digit").arg(k);
        for (int i : numbers) {
            if (!isWhole(fields.at(i)))
                return QStringLiteral("field %1 is not a whole number: \"%2\"").arg(i + 1).arg(fields.at(i));
        }
        return QString();
    }

    static QString count(const QStringList &fields, int expected)
    {
        // Counts are reported without the empty closing field: a 17-field line is called a line of
        // 16 fields.
        if (fields.size() != expected)
            return QStringLiteral("%1 fields where a line of kind %2 has %3")
                .arg(fields.size() - 1)
                .arg(fields.at(1))
                .arg(expected - 1);
        if (!fields.last().isEmpty())
            return QStringLiteral("no closing \";\"");
        return QString();
    }

    QString npwpDiffers(const QString &npwp) const
    {
        return QStringLiteral("the taxpayer number %1 differs from the file name's %2").arg(npwp, named_.npwp);
    }

    const Platform::ReturnKey &named_;
    qsizetype lineNumber_ = 0;
    // Starting at -1 lets the first line be of any kind, so no header line is required.
    int previous_ = -1;
    int sheets_ = 0;
};

}  // namespace

std::optional<Platform::ReturnKey> namedReturn(const QString &fileName)
{
    // The correction may have one to four digits, and the month appears twice as two digit pairs.
    static const QRegularExpression re(QStringLiteral("^(\\d{15})(\\d{2})(\\d{2})(\\d{4})(\\d{1,4})%1$")
                                           .arg(QRegularExpression::escape(kFormCode)));
    const QRegularExpressionMatch m = re.match(fileName);
    // Both month pairs must be equal: "0312" is rejected.
    if (!m.hasMatch() || m.captured(2) != m.captured(3))
        return std::nullopt;
    Platform::ReturnKey named{m.captured(1), {m.captured(2).toInt(), m.captured(4).toInt(), m.captured(5).toInt()}};
    // The regex allows any two digits, so months 00 and 13 to 99 are rejected here.
    if (named.period.month < 1 || named.period.month > 12)
        return std::nullopt;
    return named;
}

QString plainTextFault(const QString &text, const Platform::ReturnKey &named) { return Checker(named).run(text); }

}  // namespace Core::package
