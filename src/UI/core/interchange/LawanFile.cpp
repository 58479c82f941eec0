/*
 * Checks one data line of the counterparty import file. A local reader turns each absent field
 * into empty text and counts it. The four rules then run in a fixed order: number, name, address
 * and invoice code. Each rule adds at most one message, and the first of its tests that fails
 * picks the message.
 */
#include "UI/core/interchange/LawanFile.h"

#include "Platform/Text.h"
#include "UI/core/Rules.h"
#include "UI/core/interchange/ImportChecks.h"

namespace Core::lawanFile {

LineCheck ValidasiBaris(const QStringList &fields)
{
    LineCheck check;
    // Each call for an index past the end adds one to missingFields, so each checked field should
    // be read only once. A line of two fields gives missingFields 2 (address and invoice code).
    const auto field = [&](int i) {
        if (i < fields.size())
            return fields[i];
        ++check.missingFields;
        return QString();
    };
    const auto add = [&check](const char *message) { check.messages << QString::fromLatin1(message); };

    const QString npwp = field(Npwp);
    // The length test uses the trimmed number, but IsValidNPWP gets the text as it stands, blanks
    // included.
    if (Platform::trimBlanks(npwp).size() != 15)
        add("NPWP lawan transaksi harus 15 digit");
    else if (!Core::IsValidNPWP(npwp))
        add("NPWP lawan transaksi tidak valid");

    const QString name = Platform::trimBlanks(field(Nama));
    if (name.isEmpty())
        add("Nama lawan transaksi harus terisi");
    else if (name.size() > 50)
        add("Nama lawan transaksi tidak boleh lebih dari 50 karakter");

    const QString address = Platform::trimBlanks(field(Alamat));
    if (address.isEmpty())
        add("Alamat lawan transaksi harus terisi");
    else if (address.size() > 255)
        add("Alamat lawan transaksi tidak boleh lebih dari 255 karakter");

    // Five free characters, "-" and a number of three characters (the
    // grammar of the invoice amounts: a sign or a decimal comma passes).
    const QString code = Platform::trimBlanks(field(KodeFaktur));
    if (code.isEmpty())
        add("Kode faktur lawan transaksi harus terisi");
    else if (code.size() != 9 || code[5] != QLatin1Char('-') || !Core::importChecks::amount(code.mid(6)))
        add("Kode faktur lawan transaksi tidak salah");
    return check;
}

}  // namespace Core::lawanFile
