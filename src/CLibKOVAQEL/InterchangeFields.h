#pragma once

// The fields of a data line of the two import files, numbered from 0: the
// one table of each by which the files' own code (core/interchange: the
// header, the line checks, the runs) and the library's import store
// (ClsKOVAQEL::importFaktur, importPartner) name them.

// The invoice interchange file, its fields as in its header line.

namespace FakturFields {

enum LineField : int {
    KodeLampiran,       // attachment, 1 or 2
    KodeTransaksi,      // part of attachment 1, one digit or empty
    KodeStatus,         // invoice code, no leading zero
    KodeDokumen,        // document kind (41 written as 4)
    NpwpLawan,          // counterparty's number, 15 digits
    NamaLawan,          // counterparty's name
    KodeCabang,         // branch code, 3 digits or empty
    DigitTahun,         // the two year digits of the serial, or empty
    NoSeri,             // 8-digit serial, or the free number of kinds 2, 3, 42
    TanggalFaktur,      // dd/MM/yyyy
    MasaPajak,          // 1 to 12
    TahunPajak,         // four digits
    Pembetulan,         // the correction the line belongs to
    TanggalTagih,       // dd/MM/yyyy or empty
    TanggalSetorPPN,    // dd/MM/yyyy or empty
    TanggalSetorPPnBM,  // dd/MM/yyyy or empty
    JumlahDPP,          // whole rupiah, "-" for a negative amount
    JumlahPPN,
    JumlahPPnBM,
};
inline constexpr int kLineFieldCount = JumlahPPnBM + 1;

// How a field is written.
enum class Kind {
    Whole,   // digits only
    Amount,  // an optional sign, digits in groups of three separated by ".", "," before decimals
    Date,    // dd/MM/yyyy
    Text,
};

struct LineFieldRow {
    LineField field;    // its place in the line
    const char *label;  // its label in the header line
    Kind kind;
};

inline constexpr LineFieldRow kLineFields[kLineFieldCount] = {
    {KodeLampiran, "Kode Lampiran", Kind::Whole},
    {KodeTransaksi, "Kode Transaksi", Kind::Whole},
    {KodeStatus, "Kode Status", Kind::Whole},
    {KodeDokumen, "Kode Dokumen", Kind::Whole},
    {NpwpLawan, "NPWP Lawan Transaksi", Kind::Text},
    {NamaLawan, "Nama Lawan Transaksi", Kind::Text},
    {KodeCabang, "Kode Cabang", Kind::Text},
    {DigitTahun, "Digit Tahun", Kind::Text},
    {NoSeri, "No Seri FP / No Nota Retur", Kind::Text},
    {TanggalFaktur, "Tanggal Faktur", Kind::Date},
    {MasaPajak, "Masa Pajak", Kind::Whole},
    {TahunPajak, "Tahun Pajak", Kind::Whole},
    {Pembetulan, "Pembetulan", Kind::Whole},
    {TanggalTagih, "Tanggal Tagih", Kind::Date},
    {TanggalSetorPPN, "Tanggal Setor PPN", Kind::Date},
    {TanggalSetorPPnBM, "Tanggal Setor PPn BM", Kind::Date},
    {JumlahDPP, "Jumlah DPP", Kind::Amount},
    {JumlahPPN, "Jumlah PPN", Kind::Amount},
    {JumlahPPnBM, "Jumlah PPn BM", Kind::Amount},
};

constexpr bool fieldsInPlace()
{
    for (int i = 0; i < kLineFieldCount; ++i)
        if (kLineFields[i].field != i)
            return false;
    return true;
}
static_assert(fieldsInPlace(), "each field stands at the place its name gives");

}  // namespace FakturFields

// The counterparty import file, its fields in file order; further fields
// are ignored.
namespace PartnerFields {

enum LineField : int { Npwp, Nama, Alamat, KodeFaktur, Telepon, KodePos };
inline constexpr int kLineFieldCount = KodePos + 1;

}  // namespace PartnerFields
