#pragma once

// The checks of one data line of the invoice interchange file before the
// invoice import lists it as valid or stores it (FakturFile.h gives the
// fields). Every rule runs for every line, in a fixed order, and adds its
// message when the line breaks it; an empty list means the line may be
// imported.
//
// A field the line lacks, or one that cannot be read as the rule needs it,
// makes the rule's test count as met: its message is added, the tests under
// it are made, and of alternatives the first is taken. So an empty line
// gets one message of every rule but the name rule's second.
//
// Numbers follow one grammar: the whole-number fields (attachment,
// transaction kind, status, document kind, month, year, correction) are
// digits only ("3,4" is no month); the amounts are digits with an optional
// sign, "." between groups of three and "," before the decimals.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace Core::importChecks {

// What the check takes of the import window besides the line.
struct LineContext {
    int month = 1;                  // the chosen tax month, 1 to 12
    int year = 2005;                // the chosen tax year
    std::optional<int> correction;  // the chosen correction; empty when its box cannot be read
    bool kps = false;               // the taxpayer is a KPS (gOptKPS not 0)
};

// The messages of the rules the line breaks, in rule order. Reads fields 0
// to 18 and nothing beyond; reads nothing from the database.
QStringList ValidasiBaris(const QStringList &fields, const LineContext &context);

// The messages as the window lists them: joined by ";".
QString joined(const QStringList &messages);

// A whole number written as digits only (no sign, no blanks, no
// separators); empty otherwise, also when it does not fit a double.
std::optional<double> wholeNumber(const QString &text);
// An amount: an optional sign, digits (groups of three separated by "."
// after the first group of one to three), and "," with decimals; empty
// otherwise.
std::optional<double> amount(const QString &text);

}  // namespace Core::importChecks
