#include "UI/core/interchange/FakturFile.h"

#include "Platform/TextFile.h"

namespace Core::fakturFile {

QString headerLine()
{
    return QStringLiteral("Kode Lampiran;Kode Transaksi;Kode Status;Kode Dokumen;NPWP Lawan Transaksi;"
                          "Nama Lawan Transaksi;Kode Cabang;Digit Tahun;No Seri FP / No Nota Retur;Tanggal Faktur;"
                          "Masa Pajak;Tahun Pajak;Pembetulan;Tanggal Tagih;Tanggal Setor PPN;Tanggal Setor PPn BM;"
                          "Jumlah DPP;Jumlah PPN;Jumlah PPn BM");
}

QString joinLine(const QStringList &fields) { return fields.join(QLatin1Char(';')); }

bool canCarry(const QString &value)
{
    return !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n'));
}

bool appendLine(QByteArray &out, const QStringList &fields)
{
    // One pass over the fields: the separators and line ends a value must
    // not hold, and the question marks of its own, to tell them from the
    // ones the encoding puts for characters without a byte.
    QString line;
    line.reserve(256);
    qsizetype questionMarks = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString &field = fields.at(i);
        if (i > 0)
            line += QLatin1Char(';');
        for (const QChar c : field) {
            if (c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                return false;
            if (c == QLatin1Char('?'))
                ++questionMarks;
        }
        line += field;
    }
    const QByteArray bytes = Platform::Cp1252::encode(line);
    if (bytes.count('?') != questionMarks)
        return false;
    out += bytes;
    out += "\r\n";
    return true;
}

QStringList splitLine(const QString &line)
{
    if (line.isEmpty())
        return {};
    return line.split(QLatin1Char(';'));
}

}  // namespace Core::fakturFile
