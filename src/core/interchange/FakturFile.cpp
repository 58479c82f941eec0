#include "core/interchange/FakturFile.h"

#include "Platform/TextFile.h"

namespace Core::fakturFile {

QString headerLine()
{
    static const QString header = [] {
        QString line;
        for (const FakturFields::LineFieldRow &f : FakturFields::kLineFields) {
            if (f.field > 0)
                line += QLatin1Char(';');
            line += QLatin1String(f.label);
        }
        return line;
    }();
    return header;
}

QString joinLine(const QStringList &fields) { return fields.join(QLatin1Char(';')); }

bool canCarry(QStringView value)
{
    for (const QChar c : value) {
        if (c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    }
    return true;
}

bool appendLine(QByteArray &out, const QStringList &fields)
{
    // Each field's bytes straight into `out`, so that a line is encoded at
    // once and never copied; a field that cannot be carried takes the line
    // out again.
    const qsizetype mark = out.size();
    const auto refuse = [&out, mark] {
        out.resize(mark);
        return false;
    };
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString &field = fields.at(i);
        if (i > 0)
            out += ';';
        if (!appendField(out, field))
            return refuse();
    }
    out += "\r\n";
    return true;
}

bool appendField(QByteArray &out, QStringView field) { return canCarry(field) && Platform::Cp1252::append(out, field); }

QStringList splitLine(const QString &line)
{
    if (line.isEmpty())
        return {};
    return line.split(QLatin1Char(';'));
}

}  // namespace Core::fakturFile
