/*
 * Checks one data line of the counterparty import file against a fixed table of four rules, each
 * reading one field by its PartnerFields index and returning the message of the first test it
 * fails, or null. ValidasiBaris runs the table in order. It gives each rule an empty text when the
 * line is too short for its field, counts those fields, and collects the messages in rule order.
 */
#include "core/interchange/LawanFile.h"

#include "Platform/Text.h"
#include "core/Rules.h"
#include "core/interchange/ImportChecks.h"

namespace Core::lawanFile {

using namespace msg;
using namespace PartnerFields;
using Platform::trimBlanks;

namespace {

const std::vector<LineRule> kRules = {
    {"number", Npwp, {&kNpwp15, &kNpwpInvalid},
     [](const QString &npwp) -> const QString * {
         // The length is measured after trimming, but IsValidNPWP receives the text as given.
         if (trimBlanks(npwp).size() != 15)
             return &kNpwp15;
         return Core::IsValidNPWP(npwp) ? nullptr : &kNpwpInvalid;
     }},
    {"name", Nama, {&kNama, &kNama50},
     [](const QString &text) -> const QString * {
         const QString name = trimBlanks(text);
         if (name.isEmpty())
             return &kNama;
         return name.size() > 50 ? &kNama50 : nullptr;
     }},
    {"address", Alamat, {&kAlamat, &kAlamat255},
     [](const QString &text) -> const QString * {
         const QString address = trimBlanks(text);
         if (address.isEmpty())
             return &kAlamat;
         return address.size() > 255 ? &kAlamat255 : nullptr;
     }},
    // Five free characters, "-" and a number of three characters (the
    // grammar of the invoice amounts: a sign or a decimal comma passes).
    {"invoice code", KodeFaktur, {&kKode, &kKodeSalah},
     [](const QString &text) -> const QString * {
         const QString code = trimBlanks(text);
         if (code.isEmpty())
             return &kKode;
         // The size is tested first, so code[5] is never read on a shorter text. Example:
         // "ABCDE-123" has size 9 and "-" at index 5, so only "123" goes to the amount check.
         const bool shaped = code.size() == 9 && code[5] == QLatin1Char('-') && Core::importChecks::amount(code.mid(6));
         return shaped ? nullptr : &kKodeSalah;
     }},
};

}  // namespace

const std::vector<LineRule> &lineRules() { return kRules; }

LineCheck ValidasiBaris(const QStringList &fields)
{
    LineCheck check;
    for (const LineRule &rule : kRules) {
        QString text;
        // A line of two fields leaves address and invoice code empty; those rules still run and
        // add their "must be filled" messages.
        if (rule.field < fields.size())
            text = fields[rule.field];
        else
            ++check.missingFields;
        if (const QString *message = rule.broken(text))
            check.messages << *message;
    }
    return check;
}

}  // namespace Core::lawanFile
