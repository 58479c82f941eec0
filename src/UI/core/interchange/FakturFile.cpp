#include "UI/core/interchange/FakturFile.h"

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

QStringList splitLine(const QString &line)
{
    if (line.isEmpty())
        return {};
    return line.split(QLatin1Char(';'));
}

}  // namespace Core::fakturFile
