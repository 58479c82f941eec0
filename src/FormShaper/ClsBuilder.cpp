#include "FormShaper/ClsBuilder.h"

#include "Platform/ComError.h"
#include "Platform/Regional.h"
#include "FormShaper/ShapeSchema.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

using Platform::ComError;
using Platform::RecordsetPtr;
using Platform::Value;

namespace {

const QString kSource = QStringLiteral("FormShaper");
constexpr uint32_t kNoCommand = 0x80040E0C;  // no command text to run

// Days of the platform's date numbers count from 30/12/1899.
const QDate kDateZero(1899, 12, 30);

std::optional<double> roundedToScale(double v, int scale)
{
    if (scale < 0)
        return v;
    const double factor = std::pow(10.0, scale);
    const double r = std::nearbyint(v * factor) / factor;  // halves to even
    if (!std::isfinite(r))
        return std::nullopt;
    return r;
}

std::optional<Value> asInteger(const FormShaper::ShapeField &f, double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = std::nearbyint(v);  // halves to even, as the platform converts to whole numbers
    if (r >= 9223372036854775808.0 || r < -9223372036854775808.0)
        return std::nullopt;
    const auto whole = static_cast<qlonglong>(r);
    if (whole < f.minimum || whole > f.maximum)
        return std::nullopt;
    return Value(whole);
}

std::optional<Value> asNumber(const FormShaper::ShapeField &f, double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    if (f.typeName == QLatin1String("adSingle")) {
        if (std::fabs(v) > 3.402823466e38)
            return std::nullopt;
        return Value(QString::number(v, 'g', 7).toDouble());
    }
    if (f.typeName == QLatin1String("adCurrency")) {
        if (std::fabs(v) > 922337203685477.5807)
            return std::nullopt;
        const auto r = roundedToScale(v, 4);
        return r ? std::optional<Value>(Value(*r)) : std::nullopt;
    }
    if (f.precision > 0 && f.scale >= 0) {
        // adNumeric / adDecimal (precision, scale): the whole part has at most
        // precision - scale digits.
        const auto r = roundedToScale(v, f.scale);
        if (!r || std::fabs(*r) >= std::pow(10.0, f.precision - f.scale))
            return std::nullopt;
        return Value(*r);
    }
    return Value(v);
}

std::optional<Value> asDate(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > 2958465.0)  // up to 31/12/9999
        return std::nullopt;
    const double whole = std::trunc(v);
    const QDate day = kDateZero.addDays(static_cast<qint64>(whole));
    const qint64 ms = std::llround(std::fabs(v - whole) * 86400000.0);
    if (ms == 0)
        return Value(day);
    return Value(QDateTime(day, QTime(0, 0)).addMSecs(ms));
}

// The value that field f takes when it is given the stored text V, as text
// or, when `number` holds one, as that number. Nothing when the field cannot
// take it.
std::optional<Value> valueFor(const FormShaper::ShapeField &f, const QString &V, const std::optional<double> &number)
{
    using FormShaper::FieldKind;
    switch (f.kind) {
    case FieldKind::Text:
        // A text field keeps the stored text exactly; a number's own text
        // would lose its form ("1.500", "+5", digits beyond a double's).
        return Value(V);
    case FieldKind::Variant:
        return number ? Value(*number) : Value(V);
    case FieldKind::Integer: {
        const auto n = number ? number : Platform::Regional::parseNumber(V);
        return n ? asInteger(f, *n) : std::nullopt;
    }
    case FieldKind::Number: {
        const auto n = number ? number : Platform::Regional::parseNumber(V);
        return n ? asNumber(f, *n) : std::nullopt;
    }
    case FieldKind::Boolean: {
        if (!number) {
            const QString t = V.trimmed();
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                return Value(true);
            if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                return Value(false);
        }
        const auto n = number ? number : Platform::Regional::parseNumber(V);
        return n ? std::optional<Value>(Value(*n != 0)) : std::nullopt;
    }
    case FieldKind::Date: {
        if (number)
            return asDate(*number);
        const QString t = V.trimmed();
        if (const auto d = Platform::Regional::parseDate(t))
            return Value(*d);
        const QDate iso = QDate::fromString(t, Qt::ISODate);
        if (iso.isValid())
            return Value(iso);
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// Gives value V of the stored text to field `index` of the new record. A
// value that the field cannot take is left out: the field keeps no value.
void giveValue(const RecordsetPtr &rs, int index, const FormShaper::ShapeField &f, const QString &V)
{
    if (V.isEmpty())
        return;
    // A number by the regional rules is given as a number, except a text
    // beginning with "0" whose second character is not the decimal ","
    // ("0", "000", "0123"), which is given as text so that its zeros stay.
    std::optional<double> number = Platform::Regional::parseNumber(V);
    if (number && V.at(0) == QLatin1Char('0') && (V.size() < 2 || V.at(1) != Platform::Regional::kDecimal))
        number.reset();
    const auto value = valueFor(f, V, number);
    if (!value)
        return;
    try {
        rs->Fields(index).setValue(*value);
    } catch (const std::exception &) {
        // Left without a value; filling goes on.
    }
}

// One record per header row from the current one to the last.
RecordsetPtr fill(const RecordsetPtr &fieldSet, const std::vector<FormShaper::ShapeField> &fields,
                  const RecordsetPtr &header)
{
    try {
        if (!header->isOpen() || header->BOF() || header->EOF_())
            return fieldSet;
    } catch (const std::exception &) {
        return fieldSet;
    }

    const int count = static_cast<int>(fields.size());
    for (;;) {
        Value stored;
        try {
            stored = header->Fields(QStringLiteral("DAT_FORM")).value();
        } catch (const std::exception &) {
            // The row cannot be read: handled as a row without a value.
            return nullptr;
        }
        if (Platform::isNull(stored))
            return nullptr;
        QString rest = header->Fields(QStringLiteral("DAT_FORM")).toString();

        fieldSet->AddNew();
        for (int i = 0; i < count; ++i) {
            const qsizetype sep = rest.indexOf(QLatin1Char(';'));
            const bool last = sep < 0;
            const QString V = last ? rest : rest.left(sep);
            giveValue(fieldSet, i, fields[i], V);
            if (last)
                break;
            rest.remove(0, sep + 1);
        }
        fieldSet->Update();
        fieldSet->MoveLast();

        try {
            header->MoveNext();
            if (header->EOF_())
                break;
        } catch (const std::exception &) {
            break;
        }
    }
    return fieldSet;
}

// ---------------------------------------------------------------- writing

[[noreturn]] void refuse(const QString &field, const QString &why)
{
    throw ComError(ClsBuilder::kValueNotStorable,
                   QStringLiteral("The value of the field \"%1\" cannot be stored in the sheet: %2.").arg(field, why),
                   kSource);
}

// A number in the plain form the regional reader takes: digits, a leading
// "-", "," before the decimals, no grouping and no exponent; the shortest
// such text that reads back as the same double.
QString plainNumber(const QString &field, double v)
{
    if (!std::isfinite(v))
        refuse(field, QStringLiteral("it is not a finite number"));
    if (v == 0)
        return QStringLiteral("0");
    if (v == std::trunc(v) && std::fabs(v) < 9223372036854775808.0)
        return QString::number(static_cast<qlonglong>(v));

    // "d.ddde+xx": the significant digits and the power of ten of the first.
    const QString e = QString::number(std::fabs(v), 'e', QLocale::FloatingPointShortest);
    const qsizetype at = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(at);
    digits.remove(QLatin1Char('.'));
    const qsizetype whole = e.mid(at + 1).toInt() + 1;  // digits before the decimal point

    QString out;
    out.reserve(digits.size() + std::abs(static_cast<int>(whole)) + 3);
    if (v < 0)
        out += QLatin1Char('-');
    if (whole <= 0) {
        out += QLatin1Char('0');
        out += Platform::Regional::kDecimal;
        out += QString(-whole, QLatin1Char('0'));
        out += digits;
    } else if (whole >= digits.size()) {
        out += digits;
        out += QString(whole - digits.size(), QLatin1Char('0'));
    } else {
        out += QStringView(digits).left(whole);
        out += Platform::Regional::kDecimal;
        out += QStringView(digits).mid(whole);
    }
    return out;
}

// A day as "dd/MM/yyyy", which the reader takes for the years 1 to 9999.
QString dateText(const QString &field, const QDate &d)
{
    if (!d.isValid())
        return QString();
    if (d.year() < 1 || d.year() > 9999)
        refuse(field, QStringLiteral("the date lies outside the years 1 to 9999"));
    return Platform::Regional::formatDate(d);
}

// The stored text of one value, `text` its text as the record set gives it.
QString storedText(const QString &field, const Value &v, const QString &text)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(field, v.toDouble());
    case QMetaType::QDate:
        return dateText(field, v.toDate());
    case QMetaType::QDateTime: {
        // A sheet keeps days: a time of day would be lost or make the
        // text unreadable as a date.
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            return QString();
        if (dt.time() != QTime(0, 0))
            refuse(field, QStringLiteral("the date has a time of day (%1), but the sheet keeps days only")
                              .arg(dt.time().toString(QStringLiteral("HH:mm:ss.zzz"))));
        return dateText(field, dt.date());
    }
    default:
        // A ";" would split the value in two when the sheet is read again,
        // and shift every value after it.
        if (text.contains(QLatin1Char(';')))
            refuse(field, QStringLiteral("it holds \";\", which separates the values of the sheet"));
        return text;
    }
}

}  // namespace

QVariant ClsBuilder::ClassDebugID() const
{
    return QVariant(classDebugId_);
}

RecordsetPtr ClsBuilder::pBuildSPT(const Platform::ConnectionPtr &adoCn, const QString &sNmFrm, RecordsetPtr rsSrcFld)
{
    QString schema;
    bool found = false;
    {
        RecordsetPtr rsSchema = Platform::Recordset::create();
        rsSchema->Open(QStringLiteral("SELECT FrmSchema FROM refschForm WHERE NmForm = ?"), adoCn, {sNmFrm});
        if (!rsSchema->EOF_()) {
            found = true;
            schema = rsSchema->Fields(0).toString();
        }
        rsSchema->Close();
    }
    if (!found)
        throw ComError(kNoCommand, QStringLiteral("No form schema is stored for \"%1\".").arg(sNmFrm), kSource);

    const std::vector<FormShaper::ShapeField> &fields = schemaFields(schema);
    RecordsetPtr fieldSet = FormShaper::createFieldSet(fields);
    if (!rsSrcFld)
        return fieldSet;
    return fill(fieldSet, fields, rsSrcFld);
}

const std::vector<FormShaper::ShapeField> &ClsBuilder::schemaFields(const QString &schema)
{
    auto hit = std::find_if(schemas_.begin(), schemas_.end(), [&](const ParsedSchema &p) { return p.text == schema; });
    if (hit == schemas_.end()) {
        ParsedSchema parsed{schema, FormShaper::parseShapeSchema(schema)};  // throws for a text it cannot read
        if (schemas_.size() >= kSchemaCacheSize)
            schemas_.pop_back();
        schemas_.insert(schemas_.begin(), std::move(parsed));
    } else if (hit != schemas_.begin()) {
        std::rotate(schemas_.begin(), hit, hit + 1);
    }
    return schemas_.front().fields;
}

QString ClsBuilder::pConvertToString(const RecordsetPtr &rsSrc)
{
    struct Item {
        QString name;
        Value value;
        QString text;  // the record set's text of a value the builder does not write itself
    };
    std::vector<Item> items;
    try {
        if (!rsSrc)
            return QString();
        const int count = rsSrc->FieldCount();
        items.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const Platform::Field f = rsSrc->Fields(i);
            Item item{f.Name(), f.value(), QString()};
            if (!f.isNull()) {
                const int type = item.value.typeId();
                if (type != QMetaType::Double && type != QMetaType::Float && type != QMetaType::QDate &&
                    type != QMetaType::QDateTime)
                    item.text = f.toString();
            }
            items.push_back(std::move(item));
        }
    } catch (const std::exception &) {
        return QString();
    }

    // Refusals of a value go to the caller, so that nothing is stored.
    QString text;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item &item = items[i];
        if (!Platform::isNull(item.value))
            text += storedText(item.name, item.value, item.text);
        if (i + 1 < items.size())
            text += QLatin1Char(';');
    }
    return text;
}
