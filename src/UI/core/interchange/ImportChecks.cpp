#include "UI/core/interchange/ImportChecks.h"

#include "Platform/Regional.h"
#include "Platform/Text.h"
#include "UI/core/Rules.h"
#include "UI/core/interchange/FakturFile.h"

#include <cmath>

namespace Core::importChecks {

namespace {

using namespace Core::fakturFile;
using Platform::trimBlanks;

// A numeric field as a rule reads it: absent (the line is too short), not
// readable as a number, or its value.
struct Num {
    bool present = false;
    std::optional<double> value;
    // The rule's numeric test: met also when the field is absent.
    bool numericTest() const { return !present || value.has_value(); }
};

class Line {
public:
    explicit Line(const QStringList &fields) : f_(fields)
    {
        kind_ = whole(KodeDokumen).value;
        lamp_ = whole(KodeLampiran).value;
        if (has(TanggalFaktur) && Core::IsValidDate(f_[TanggalFaktur]))
            invoiceDate_ = Platform::Regional::parseDate(f_[TanggalFaktur]);
    }

    bool has(int i) const { return i < f_.size(); }
    // The field's text; an absent one reads as empty, which is what a rule
    // whose test it fails goes on with.
    QString text(int i) const { return has(i) ? f_[i] : QString(); }
    Num whole(int i) const { return has(i) ? Num{true, wholeNumber(f_[i])} : Num{}; }
    Num money(int i) const { return has(i) ? Num{true, amount(f_[i])} : Num{}; }

    // Tests of the document kind; both are met when it cannot be read.
    bool kindIs(int k) const { return !kind_ || *kind_ == k; }
    bool kindIsNot(int k) const { return !kind_ || *kind_ != k; }
    bool kindReadable() const { return kind_.has_value(); }
    bool lampIs1() const { return !lamp_ || *lamp_ == 1; }
    const std::optional<double> &lamp() const { return lamp_; }
    const std::optional<double> &kind() const { return kind_; }

    // The test "lies before the invoice date" of a date field that is valid:
    // met when the invoice date cannot be read.
    bool beforeInvoice(const QString &date) const
    {
        const std::optional<QDate> d = Platform::Regional::parseDate(date);
        return !invoiceDate_ || !d || invoiceDate_->daysTo(*d) < 0;
    }
    const std::optional<QDate> &invoiceDate() const { return invoiceDate_; }

private:
    const QStringList &f_;
    std::optional<double> kind_;
    std::optional<double> lamp_;
    std::optional<QDate> invoiceDate_;
};

bool isOneOf(const std::optional<double> &v, double a, double b) { return v && (*v == a || *v == b); }

// The test "kind 4 and the amount not 0" of a numeric or absent amount: met
// also when the kind or the amount cannot be read.
bool cancelledWithAmount(const Line &l, const Num &n)
{
    return !n.value || !l.kindReadable() || (*l.kind() == 4 && *n.value != 0);
}

// Rules 16 and 17: an amount of tax and the date it was paid in.
void taxAndPayment(const Line &l, QStringList &out, int amountField, int dateField, const char *cancelled,
                   const char *invalidDate, const char *beforeInvoice, const char *notNumeric)
{
    const Num n = l.money(amountField);
    if (!n.numericTest())
        out << QString::fromLatin1(notNumeric);
    else if (cancelledWithAmount(l, n))
        out << QString::fromLatin1(cancelled);
    else if (*n.value <= 0)
        return;  // nothing paid in (a credit note's amount is below 0): the date is not looked at
    else if (!l.has(dateField) || !Core::IsValidDate(l.text(dateField)))
        out << QString::fromLatin1(invalidDate);
    else if (l.beforeInvoice(l.text(dateField)))
        out << QString::fromLatin1(beforeInvoice);
}

}  // namespace

std::optional<double> wholeNumber(const QString &text)
{
    if (!Platform::isDigits(text))
        return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> amount(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    const qsizetype start = i;
    QString plain;
    while (i < n && Platform::isDigit(text[i]))
        plain += text[i++];
    const qsizetype firstGroup = i - start;
    if (firstGroup == 0)
        return std::nullopt;
    if (i < n && text[i] == Platform::Regional::kThousands) {
        if (firstGroup > 3)
            return std::nullopt;
        while (i < n && text[i] == Platform::Regional::kThousands) {
            ++i;
            for (int k = 0; k < 3; ++k, ++i) {
                if (i >= n || !Platform::isDigit(text[i]))
                    return std::nullopt;
                plain += text[i];
            }
        }
    }
    if (i < n && text[i] == Platform::Regional::kDecimal) {
        ++i;
        plain += QLatin1Char('.');
        const qsizetype decimals = i;
        while (i < n && Platform::isDigit(text[i]))
            plain += text[i++];
        if (i == decimals)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return text.startsWith(QLatin1Char('-')) ? -v : v;
}

QString joined(const QStringList &messages) { return messages.join(QLatin1Char(';')); }

QStringList ValidasiBaris(const QStringList &fields, const LineContext &context)
{
    const Line l(fields);
    QStringList out;
    const auto add = [&out](const char *message) { out << QString::fromLatin1(message); };

    // 1, 2: attachment, and the part of attachment 1.
    if (!isOneOf(l.lamp(), 1, 2))
        add("Kode lampiran harus diisi 1 atau 2");
    if (l.lampIs1() && !isOneOf(l.whole(KodeTransaksi).value, 1, 2))
        add("Kode transaksi harus diisi 1 atau 2 untuk lampiran 1");

    // 3: status.
    const std::optional<double> status = l.whole(KodeStatus).value;
    if (!status || *status < 1 || *status > 9)
        add("Kode status harus diisi 1 - 9");

    // 4: document kind; 42 passes, a replacement is refused.
    const std::optional<double> &kind = l.kind();
    if (!kind || *kind < 1 || *kind > 4) {
        if (l.kindIs(5))
            add("Faktur pajak pengganti hanya bisa direkam melalui perekaman manual");
        else if (*kind != 42)
            add("Kode dokumen harus diisi 1 - 4");
    }

    // 5, 6: counterparty.
    if (!l.has(NpwpLawan) || !Core::IsValidNPWP(l.text(NpwpLawan)))
        add("NPWP lawan transaksi yang anda inputkan tidak valid");
    const QString name = trimBlanks(l.text(NamaLawan));
    if (name.isEmpty())
        add("Nama lawan transaksi harus terisi");
    else if (name.size() > 60)
        add("Panjang nama lawan transaksi maksimal 60 karakter");

    // 7: branch code of the standard and the cancelled invoice.
    if (l.kindIs(1) || l.kindIs(4)) {
        const QString branch = trimBlanks(l.text(KodeCabang));
        if (branch.isEmpty())
            add("Kode Cabang Belum Terisi");
        else if (branch.size() != 3)
            add("Kode Cabang Harus 3 Digit");
    }

    // 8: the year digits against the chosen year.
    const QString y = QString::number(context.year).mid(2, 2);
    const QString digits = l.text(DigitTahun);
    if (!l.has(DigitTahun) || trimBlanks(digits).size() != 2) {
        if (l.kindIsNot(3) && l.kindIsNot(2))
            add("Digit tahun harus terisi 2 digit");
    } else if (digits != y && l.kindIsNot(3)) {
        if (l.kindIsNot(5))
            add("Digit tahun tidak sesuai dengan tahun pelaporan pajak");
        else if (digits < y)
            add("Digit tahun faktur pajak pengganti tidak sesuai ketentuan");
    }

    // 9: the serial or the free number, by kind.
    const QString serial = l.text(NoSeri);
    const bool serialAbsent = !l.has(NoSeri);
    if (l.kindIs(3)) {
        if (serialAbsent || serial.size() > 30)
            add("No seri faktur untuk faktur pajak khusus maksimal 30 karakter");
    } else if (*kind == 42) {
        if (serial.size() > 30 || serialAbsent)
            add("No seri faktur maksimal 30 karakter");
    } else if (*kind == 2) {
        if (serialAbsent || serial.size() > 30)
            add("No nota retur maksimal 30 karakter");
        else if (trimBlanks(serial).isEmpty())
            add("No nota retur tidak boleh dikosongkan");
    } else if (serialAbsent || serial.size() != 8) {
        add("No seri faktur untuk faktur pajak standar, batal, retur dan pengganti harus 8 karakter");
    }

    // 10: the invoice date against the chosen month.
    if (const std::optional<QDate> &date = l.invoiceDate(); !date) {
        add("Tanggal faktur pajak tidak valid");
    } else {
        const int m = 12 * (date->year() - context.year) + (date->month() - context.month);
        const bool late = !kind || (*kind != 5 && !context.kps) ? m != 0 : *kind != 5 ? m > 0 : m < 0;
        if (late)
            add("Tanggal faktur pajak tidak sesuai dengan masa pelaporan pajak");
    }

    // 11 to 13: month, year and correction against the chosen ones.
    const Num month = l.whole(MasaPajak);
    if (!month.value || *month.value < 1 || *month.value > 12)
        add("Masa pajak anda salah, inputkan 1 - 12");
    else if (*month.value != context.month)
        add("Masa pajak anda tidak sesuai dengan masa pelaporan pajak");

    const Num year = l.whole(TahunPajak);
    if (!year.numericTest())
        add("Tahun pajak harus numerik dan 4 digit");
    else if (!year.present || l.text(TahunPajak).size() != 4)
        add("Tahun pajak anda salah, tahun pajak harus 4 digit");
    else if (*year.value != context.year)
        add("Tahun pajak anda tidak sesuai dengan tahun pelaporan pajak");

    const Num corr = l.whole(Pembetulan);
    if (!corr.numericTest())
        add("kode pembetulan harus numerik ");
    else if (!corr.present || l.text(Pembetulan).size() > 2)
        add("Maksimal pembetulan 2 digit");
    else if (!context.correction || *corr.value != *context.correction)
        add("kode pembetulan anda tidak sesuai dengan kode pembetulan pelaporan pajak");

    // 14: the billing date of attachment 1.
    const bool billed = !l.has(TanggalTagih) || !l.lamp() ||
                        (!trimBlanks(l.text(TanggalTagih)).isEmpty() && *l.lamp() == 1);
    if (billed) {
        if (!l.has(TanggalTagih) || !Core::IsValidDate(l.text(TanggalTagih)))
            add("Tanggal tagih tidak valid");
        else if (l.beforeInvoice(l.text(TanggalTagih)))
            add("Tanggal tagih tidak boleh sebelum tanggal faktur dibuat");
    }

    // 15 to 17: the amounts; a cancelled invoice carries none.
    const Num dpp = l.money(JumlahDPP);
    if (!dpp.numericTest())
        add("Jumlah DPP harus numerik ");
    else if (cancelledWithAmount(l, dpp))
        add("Jumlah DPP untuk faktur batal harus 0");
    taxAndPayment(l, out, JumlahPPN, TanggalSetorPPN, "Jumlah PPN untuk faktur batal harus 0",
                  "Tanggal setor ppn tidak valid", "Tanggal setor ppn tidak boleh sebelum tanggal faktur dibuat",
                  "Jumlah PPN harus numerik ");
    taxAndPayment(l, out, JumlahPPnBM, TanggalSetorPPnBM, "Jumlah PPn BM untuk faktur batal harus 0",
                  "Tanggal setor PPn BM tidak valid", "Tanggal setor PPn BM tidak boleh sebelum tanggal faktur dibuat",
                  "Jumlah PPn BM harus numerik ");
    return out;
}

}  // namespace Core::importChecks
