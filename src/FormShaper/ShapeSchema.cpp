/*
 * Reads a form schema text "SHAPE APPEND NEW type[(size)] AS name, ..." into a list of ShapeField,
 * one per NEW clause, in order. It can also build an open, empty record set with those fields. A
 * cursor parser walks the text. Each type name is looked up without regard to case in a fixed
 * table that supplies the kind, storage type, width and limits, and a parenthesised width, or a
 * precision and scale, may override these. Any problem throws a ComError numbered
 * DB_E_ERRORSINCOMMAND that gives a 1-based position, so no partial list is returned.
 */
#include "FormShaper/ShapeSchema.h"

#include "Platform/ComError.h"

#include <QSet>

#include <limits>

namespace FormShaper {

namespace {

const QString kSource = QStringLiteral("FormShaper");

// Which parenthesised size a type accepts: None refuses a "(", Width takes one width, and
// PrecisionScale takes a precision and an optional scale.
enum class SizeRule { None, Width, PrecisionScale };

// Defaults copied into each ShapeField of the type. minimum and maximum bound the Integer kinds
// and are 0 for all other types.
struct TypeInfo {
    const char *name;
    FieldKind kind;
    Platform::DataType type;
    int bytes;  // width of a fixed-size type
    SizeRule size;
    qint64 minimum;
    qint64 maximum;
    int precision;  // significant digits kept by the type (0: those of a double)
    int scale;      // decimal places kept by the type (-1: no rounding)
};

constexpr qint64 kI64Min = std::numeric_limits<qint64>::min();
constexpr qint64 kI64Max = std::numeric_limits<qint64>::max();

using Platform::DataType;

// The names are distinct ignoring case, so findType's first match is the only one. A field's
// typeName takes the table's spelling: "ADSINGLE" in a schema is stored as "adSingle".
const TypeInfo kTypes[] = {
    {"adVarChar", FieldKind::Text, DataType::Text, 0, SizeRule::Width, 0, 0, 0, -1},
    {"adVarWChar", FieldKind::Text, DataType::Text, 0, SizeRule::Width, 0, 0, 0, -1},
    {"adChar", FieldKind::Text, DataType::Text, 0, SizeRule::Width, 0, 0, 0, -1},
    {"adWChar", FieldKind::Text, DataType::Text, 0, SizeRule::Width, 0, 0, 0, -1},
    {"adBSTR", FieldKind::Text, DataType::Text, 0, SizeRule::Width, 0, 0, 0, -1},
    {"adLongVarChar", FieldKind::Text, DataType::LongText, 0, SizeRule::Width, 0, 0, 0, -1},
    {"adLongVarWChar", FieldKind::Text, DataType::LongText, 0, SizeRule::Width, 0, 0, 0, -1},
    {"adTinyInt", FieldKind::Integer, DataType::Integer, 1, SizeRule::None, -128, 127, 0, -1},
    {"adUnsignedTinyInt", FieldKind::Integer, DataType::Integer, 1, SizeRule::None, 0, 255, 0, -1},
    {"adSmallInt", FieldKind::Integer, DataType::Integer, 2, SizeRule::None, -32768, 32767, 0, -1},
    {"adUnsignedSmallInt", FieldKind::Integer, DataType::Integer, 2, SizeRule::None, 0, 65535, 0, -1},
    {"adInteger", FieldKind::Integer, DataType::Integer, 4, SizeRule::None, -2147483648LL, 2147483647LL, 0, -1},
    {"adUnsignedInt", FieldKind::Integer, DataType::BigInt, 4, SizeRule::None, 0, 4294967295LL, 0, -1},
    {"adBigInt", FieldKind::Integer, DataType::BigInt, 8, SizeRule::None, kI64Min, kI64Max, 0, -1},
    {"adUnsignedBigInt", FieldKind::Integer, DataType::BigInt, 8, SizeRule::None, 0, kI64Max, 0, -1},
    {"adBoolean", FieldKind::Boolean, DataType::Boolean, 2, SizeRule::None, 0, 0, 0, -1},
    {"adDouble", FieldKind::Number, DataType::Double, 8, SizeRule::None, 0, 0, 0, -1},
    {"adSingle", FieldKind::Number, DataType::Double, 4, SizeRule::None, 0, 0, 7, -1},
    {"adCurrency", FieldKind::Number, DataType::Double, 8, SizeRule::None, 0, 0, 0, 4},
    {"adNumeric", FieldKind::Number, DataType::Double, 19, SizeRule::PrecisionScale, 0, 0, 0, -1},
    {"adDecimal", FieldKind::Number, DataType::Double, 19, SizeRule::PrecisionScale, 0, 0, 0, -1},
    {"adDate", FieldKind::Date, DataType::Date, 8, SizeRule::None, 0, 0, 0, -1},
    {"adDBDate", FieldKind::Date, DataType::Date, 6, SizeRule::None, 0, 0, 0, -1},
    {"adDBTimeStamp", FieldKind::Date, DataType::Date, 16, SizeRule::None, 0, 0, 0, -1},
    {"adVariant", FieldKind::Variant, DataType::Empty, 16, SizeRule::None, 0, 0, 0, -1},
};

// A linear scan; nullptr makes field() report an unknown data type.
const TypeInfo *findType(const QString &name)
{
    for (const TypeInfo &t : kTypes)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// A name starts with a letter or "_" and goes on with letters, digits or "_". QChar's Unicode
// classes also count non-ASCII letters.
bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Each reading step skips blanks first, moves i_ past what it took, and throws on the first
// problem it meets.
class Parser {
public:
    // Keeps only a reference, so the text must outlive the parser.
    explicit Parser(const QString &text) : s_(text) {}

    std::vector<ShapeField> parse()
    {
        skipBlanks();
        // A text of blanks only gets its own message instead of "expected SHAPE".
        if (i_ >= s_.size())
            throw Platform::ComError(Platform::hr::DB_E_ERRORSINCOMMAND,
                                     QStringLiteral("The form schema is empty."), kSource);
        keyword(QStringLiteral("SHAPE"));
        keyword(QStringLiteral("APPEND"));
        std::vector<ShapeField> fields;
        QSet<QString> names;
        for (;;) {
            // Recorded after the blanks, so a duplicate is reported where its NEW begins.
            const qsizetype at = (skipBlanks(), i_);
            ShapeField f = field();
            // Names clash ignoring case: "Amount" and "AMOUNT" cannot both appear.
            if (names.contains(f.name.toLower()))
                error(at, QStringLiteral("the field \"%1\" is declared twice").arg(f.name));
            names.insert(f.name.toLower());
            fields.push_back(std::move(f));
            skipBlanks();
            if (i_ >= s_.size())
                break;
            // A trailing comma passes this check; field() then fails with "expected NEW" at the
            // end of the text.
            if (s_.at(i_) != QLatin1Char(','))
                error(i_, QStringLiteral("expected \",\" or the end of the schema"));
            ++i_;
        }
        return fields;
    }

private:
    const QString &s_;
    qsizetype i_ = 0;

    [[noreturn]] void error(qsizetype at, const QString &what) const
    {
        // at + 1 turns the 0-based cursor into a 1-based position: a schema "SELECT ..." reports
        // position 1.
        throw Platform::ComError(Platform::hr::DB_E_ERRORSINCOMMAND,
                                 QStringLiteral("The form schema cannot be read at position %1: %2.").arg(at + 1).arg(what),
                                 kSource);
    }

    void skipBlanks()
    {
        while (i_ < s_.size() && s_.at(i_).isSpace())
            ++i_;
    }

    // A bare word at the current position (after blanks); empty when none.
    QString word()
    {
        skipBlanks();
        const qsizetype begin = i_;
        if (i_ < s_.size() && isNameStart(s_.at(i_))) {
            while (i_ < s_.size() && isNamePart(s_.at(i_)))
                ++i_;
        }
        return s_.mid(begin, i_ - begin);
    }

    void keyword(const QString &kw)
    {
        skipBlanks();
        const qsizetype at = i_;
        const QString w = word();
        if (w.compare(kw, Qt::CaseInsensitive) != 0) {
            i_ = at;
            error(at, QStringLiteral("expected %1").arg(kw));
        }
    }

    // Only ASCII digits count, so "-1" fails as a missing number. Too many digits for a long long
    // make toLongLong fail, and this is reported as out of range, just like a value outside
    // minimum..maximum.
    long long number(const QString &what, long long minimum, long long maximum)
    {
        skipBlanks();
        const qsizetype at = i_;
        while (i_ < s_.size() && s_.at(i_) >= QLatin1Char('0') && s_.at(i_) <= QLatin1Char('9'))
            ++i_;
        if (i_ == at)
            error(at, QStringLiteral("expected %1").arg(what));
        bool ok = false;
        const long long v = s_.mid(at, i_ - at).toLongLong(&ok);
        if (!ok || v < minimum || v > maximum)
            error(at, QStringLiteral("%1 %2 is out of range").arg(what, s_.mid(at, i_ - at)));
        return v;
    }

    void expect(QChar c, const QString &what)
    {
        skipBlanks();
        if (i_ >= s_.size() || s_.at(i_) != c)
            error(i_, QStringLiteral("expected %1").arg(what));
        ++i_;
    }

    // Reads "NEW type [(size)] AS name": the table defaults come first, then any size given
    // overrides them.
    ShapeField field()
    {
        keyword(QStringLiteral("NEW"));
        skipBlanks();
        const qsizetype typeAt = i_;
        const QString typeName = word();
        if (typeName.isEmpty())
            error(typeAt, QStringLiteral("expected a data type"));
        const TypeInfo *t = findType(typeName);
        if (!t)
            error(typeAt, QStringLiteral("unknown data type \"%1\"").arg(typeName));

        ShapeField f;
        f.typeName = QLatin1String(t->name);
        f.kind = t->kind;
        f.type = t->type;
        f.definedSize = t->bytes;
        f.minimum = t->minimum;
        f.maximum = t->maximum;
        f.precision = t->precision;
        f.scale = t->scale;

        skipBlanks();
        if (i_ < s_.size() && s_.at(i_) == QLatin1Char('(')) {
            if (t->size == SizeRule::None)
                error(i_, QStringLiteral("the data type %1 takes no size").arg(f.typeName));
            ++i_;
            // A text type written without parentheses keeps definedSize 0 from the table.
            if (t->size == SizeRule::Width) {
                f.definedSize = static_cast<int>(number(QStringLiteral("a width"), 1, std::numeric_limits<int>::max()));
            } else {
                f.precision = static_cast<int>(number(QStringLiteral("a precision"), 1, 38));
                // A precision alone means scale 0: adNumeric(10) gives 10,0 and adNumeric(10,2)
                // gives 10,2. The scale may not exceed the precision, so (5,6) is refused.
                f.scale = 0;
                skipBlanks();
                if (i_ < s_.size() && s_.at(i_) == QLatin1Char(',')) {
                    ++i_;
                    f.scale = static_cast<int>(number(QStringLiteral("a scale"), 0, f.precision));
                }
            }
            expect(QLatin1Char(')'), QStringLiteral("\")\""));
        }
        keyword(QStringLiteral("AS"));
        f.name = name();
        return f;
    }

    // Takes a bare word, or a name in [ ], " ", ' ' or ` `. Inside, a doubled closer stands for
    // one literal character: [a]]b] gives "a]b".
    QString name()
    {
        skipBlanks();
        const qsizetype at = i_;
        if (i_ >= s_.size())
            error(at, QStringLiteral("expected a field name"));
        const QChar open = s_.at(i_);
        QChar close;
        if (open == QLatin1Char('['))
            close = QLatin1Char(']');
        else if (open == QLatin1Char('"') || open == QLatin1Char('\'') || open == QLatin1Char('`'))
            close = open;
        if (close.isNull()) {
            const QString w = word();
            if (w.isEmpty())
                error(at, QStringLiteral("expected a field name"));
            return w;
        }
        ++i_;
        QString out;
        for (;;) {
            if (i_ >= s_.size())
                error(at, QStringLiteral("the field name is not closed"));
            const QChar c = s_.at(i_++);
            if (c == close) {
                if (i_ < s_.size() && s_.at(i_) == close) {
                    out += close;
                    ++i_;
                    continue;
                }
                break;
            }
            out += c;
        }
        // Blanks inside the quotes are kept, but a name made only of blanks is refused; the error
        // points at the opening quote.
        if (out.trimmed().isEmpty())
            error(at, QStringLiteral("the field name is empty"));
        return out;
    }
};

}  // namespace

std::vector<ShapeField> parseShapeSchema(const QString &text)
{
    // The temporary Parser lives until the end of this statement, so its reference to text stays
    // valid throughout.
    return Parser(text).parse();
}

// Appends the fields in list order, then calls Open(). For a list from parseShapeSchema, each name
// is unique ignoring case.
Platform::RecordsetPtr createFieldSet(const std::vector<ShapeField> &fields)
{
    Platform::RecordsetPtr rs = Platform::Recordset::create();
    for (const ShapeField &f : fields)
        rs->AppendField(f.name, f.type, f.definedSize);
    rs->Open();
    return rs;
}

}  // namespace FormShaper
