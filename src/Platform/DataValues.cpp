// The data access layer's values: declared types, stored values read into
// the values handed out, bound values, comparison and text of values.

#include "Platform/DataAccessInternal.h"

#include "Platform/IsoDate.h"
#include "Platform/Regional.h"

#include <QRegularExpression>

namespace Platform {

namespace detail {

// Reads a DATE column's text back in the forms bindValue writes. A date shape becomes a QDate. A
// 19-character text with '-' at index 4 and a space at index 10 is parsed as "yyyy-MM-dd
// HH:mm:ss", and at midnight it collapses to its QDate. Text that fails to parse, and all text of
// other column types, falls through to a QString.
Value textValue(const char *p, int n, DataType type)
{
    if (type == DataType::Date) {
        if (isIsoDateShape(p, n)) {
            const QDate d = isoDate(p);
            if (d.isValid())
                return Value(d);
        } else if (n == 19 && p[4] == '-' && p[10] == ' ') {
            const QDateTime dt = QDateTime::fromString(QString::fromLatin1(p, n), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (dt.isValid())
                return dt.time() == QTime(0, 0) ? Value(dt.date()) : Value(dt);
        }
    }
    return Value(QString::fromUtf8(p, n));
}

// Matching is by substring on the upper-cased declaration, so the order of tests matters: LONGTEXT
// before TEXT, BIGINT before INT, and CHAR also catches VARCHAR. The size is a bracketed lone
// integer, so "VARCHAR(50)" gives Text with size 50 while "DECIMAL(10,2)" gives Double with size
// 0. BIT is Boolean only as the whole declaration, an unmatched declaration is Text, and only an
// empty one is Empty.
DataType typeFromDeclared(const QString &decl, int *size)
{
    *size = 0;
    if (decl.isEmpty())
        return DataType::Empty;
    const QString d = decl.toUpper();
    static const QRegularExpression sizeRe(QStringLiteral("\\((\\d+)\\)"));
    const auto m = sizeRe.match(d);
    if (m.hasMatch())
        *size = m.captured(1).toInt();
    if (d.contains(QLatin1String("LONGTEXT")) || d.contains(QLatin1String("MEMO")) || d.contains(QLatin1String("CLOB")))
        return DataType::LongText;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")))
        return DataType::Text;
    if (d.contains(QLatin1String("BIGINT")))
        return DataType::BigInt;
    if (d.contains(QLatin1String("INT")))
        return DataType::Integer;
    if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIME")))
        return DataType::Date;
    if (d.contains(QLatin1String("BOOL")) || d == QLatin1String("BIT"))
        return DataType::Boolean;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")) ||
        d.contains(QLatin1String("NUMERIC")) || d.contains(QLatin1String("DECIMAL")) || d.contains(QLatin1String("CURRENCY")))
        return DataType::Double;
    if (d.contains(QLatin1String("BLOB")))
        return DataType::Binary;
    return DataType::Text;
}

// The row's storage class and the declared type decide the value together. An INTEGER becomes a
// double in a Double column and, in a Boolean column, true for any nonzero value. A FLOAT is a
// double whatever the column. Any storage class other than NULL, INTEGER, FLOAT and TEXT is read
// as a blob.
Value storedValue(sqlite3_stmt *st, int i, int storage, DataType type)
{
    switch (storage) {
    case SQLITE_NULL:
        return Value();
    case SQLITE_INTEGER:
        if (type == DataType::Double)
            return Value(static_cast<double>(sqlite3_column_int64(st, i)));
        if (type == DataType::Boolean)
            return Value(sqlite3_column_int64(st, i) != 0);
        return Value(static_cast<qlonglong>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(st, i));
    case SQLITE_TEXT: {
        // sqlite3_column_text is called before sqlite3_column_bytes so that the byte count is that
        // of the UTF-8 text just fetched.
        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        return textValue(p, sqlite3_column_bytes(st, i), type);
    }
    default: {
        const void *p = sqlite3_column_blob(st, i);
        return Value(QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(st, i)));
    }
    }
}

// The storage class is taken per value, so one column can give a qlonglong in one row and a
// QString in another.
Value readColumn(sqlite3_stmt *st, int i, DataType type)
{
    return storedValue(st, i, sqlite3_column_type(st, i), type);
}

// Both integer sizes map to BigInt; Null and any type not listed give Empty.
DataType typeOfValue(const Value &v)
{
    switch (v.typeId()) {
    case QMetaType::QString: return DataType::Text;
    case QMetaType::LongLong:
    case QMetaType::Int: return DataType::BigInt;
    case QMetaType::Double: return DataType::Double;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return DataType::Date;
    case QMetaType::Bool: return DataType::Boolean;
    case QMetaType::QByteArray: return DataType::Binary;
    default: return DataType::Empty;
    }
}

// Null equals only Null. Values of different types are equal only when both are numbers with the
// same double value, so qlonglong 1 equals 1.0 but not the text "1".
bool sameValue(const Value &a, const Value &b)
{
    const bool an = isNull(a), bn = isNull(b);
    if (an || bn)
        return an == bn;
    if (a.typeId() != b.typeId()) {
        const bool aNum = a.typeId() == QMetaType::LongLong || a.typeId() == QMetaType::Double || a.typeId() == QMetaType::Int;
        const bool bNum = b.typeId() == QMetaType::LongLong || b.typeId() == QMetaType::Double || b.typeId() == QMetaType::Int;
        if (aNum && bNum)
            return a.toDouble() == b.toDouble();
        return false;
    }
    return a == b;
}

QString valueText(const Value &v, const QString &nullText)
{
    if (isNull(v))
        return nullText;
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString();
    case QMetaType::QDate: return Regional::formatDate(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return Regional::formatDate(dt.date()) + QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::Double: return Regional::numberToText(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // QByteArray::toHex gives lowercase digits, so the bytes 0x0A 0xFF show as "0aff".
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray().toHex());
    default: return v.toString();
    }
}

}  // namespace detail

// ---------------------------------------------------------------- binding

void bindValue(sqlite3_stmt *st, int i, const Value &v)
{
    // Binds at the 1-based marker `i`; Statement::bind passes index + 1. SQLITE_TRANSIENT in the
    // cases below makes SQLite copy each buffer, which is needed because each QByteArray is local
    // to its case and gone on return.
    if (isNull(v)) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        sqlite3_bind_int64(st, i, v.toLongLong());
        return;
    case QMetaType::Bool:
        // Booleans go in as 1 or 0, which storedValue turns back into false or true in a Boolean
        // column.
        sqlite3_bind_int64(st, i, v.toBool() ? 1 : 0);
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, i, v.toDouble());
        return;
    case QMetaType::QDate: {
        const QByteArray t = v.toDate().toString(Qt::ISODate).toLatin1();
        sqlite3_bind_text(st, i, t.constData(), t.size(), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A midnight date-time is bound as its date only. textValue reads midnight back as a QDate
        // either way, and other times in the 19-character shape it parses.
        const QByteArray t = (dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                                       : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))).toLatin1();
        sqlite3_bind_text(st, i, t.constData(), t.size(), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), b.size(), SQLITE_TRANSIENT);
        return;
    }
    default: {
        // QString and any type not listed are bound as their UTF-8 text.
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i, t.constData(), t.size(), SQLITE_TRANSIENT);
        return;
    }
    }
}

}  // namespace Platform
