#pragma once

// The running invoice serial: NoFktr of SETTING_FAKTUR, the last serial given
// to an automatically numbered invoice, 8 digits with leading zeros. Readers
// take the first row of the table; writers change the row whose Kd_Form is
// "F907105". The next automatic serial is the stored one plus one.
//
// Statements run on the connection they are given, in whatever transaction
// it holds open; none opens one of its own.

#include "Platform/DataAccessFwd.h"
#include "core/Refusal.h"

#include <QString>

#include <optional>

class ClsKOVAQEL;

namespace Core::invoiceNumber {

inline const QString kKdForm = QStringLiteral("F907105");
inline const QString kCaption = QStringLiteral(" REFERENSI NOMOR FAKTUR");
inline const QString kHeading = QStringLiteral("REFERENSI NOMOR FAKTUR");
inline const QString kSaved = QStringLiteral("Data Berhasil Disimpan");
inline const QString kNotANumber = QStringLiteral("Nomor Faktur Harus Berupa Angka, Maksimal 8 Digit !");
inline const QString kInfoTitle = QStringLiteral("INFORMASI");

// The digits the number box takes.
constexpr int kDigits = 8;
// The control a refusal sends the focus to: the number box.
constexpr int kNumberBox = 0;

// The serial as stored in the first row (Null reads as ""); nothing when the
// table has no row; a failed read fails, with what the window tells.
Platform::Result<std::optional<QString>> read(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib);

// The serial after a stored one: the number plus one with leading zeros to
// eight digits (nine once it passes 99999999); the empty text when the
// stored text is not a number.
QString nextAfter(const QString &stored);

// The next automatic serial: the one after NoFktr of the first row; the
// empty text when the table has no row or holds no number; a read that
// failed fails.
Platform::Result<QString> next(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib);

// The number box's text when the focus enters it: a number without its
// leading zeros ("00001234" gives "1234", "00000000" gives "0"); any other
// text as it stands.
QString forEditing(const QString &text);

// The number box's text when the focus leaves it: a number with leading
// zeros to eight digits, an empty box "00000000"; any other text as it
// stands.
QString forShowing(const QString &text);

// The check of a number to store: one to eight digits (an empty text counts
// as 0). The refusal names the number box.
Verdict check(const QString &text);

// Checks the number and writes it, with leading zeros to eight digits, into
// the row whose Kd_Form is "F907105": the text written. Nothing when the
// statement changed no row or failed untold (Core::toldOfChange); the
// refusal of check (which names the number box) or the told failure of the
// statement fails.
Platform::Result<std::optional<QString>> save(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                              const QString &text);

}  // namespace Core::invoiceNumber
