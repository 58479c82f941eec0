#include "FormShaper/ClsBuilder.h"

#include "Platform/ComError.h"
#include "Platform/Regional.h"
#include "FormShaper/ShapeSchema.h"

#include <QDateTime>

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

}  // namespace

QVariant ClsBuilder::ClassDebugID() const
{
    return QVariant(mlClassDebugID_);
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

    const std::vector<FormShaper::ShapeField> fields = FormShaper::parseShapeSchema(schema);
    RecordsetPtr fieldSet = FormShaper::createFieldSet(fields);
    if (!rsSrcFld)
        return fieldSet;
    return fill(fieldSet, fields, rsSrcFld);
}

QString ClsBuilder::pConvertToString(const RecordsetPtr &rsSrc)
{
    try {
        if (!rsSrc)
            return QString();
        const int count = rsSrc->FieldCount();
        QString text;
        for (int i = 0; i < count; ++i) {
            const Platform::Field f = rsSrc->Fields(i);
            if (!f.isNull())
                text += f.toString();
            if (i < count - 1)
                text += QLatin1Char(';');
        }
        return text;
    } catch (const std::exception &) {
        return QString();
    }
}
