#pragma once

// Internal helpers of the data library: its fixed messages, the run-time
// errors it raises for itself, value conversions as the import files need
// them, and the all-or-nothing unit of work on the caller's connection.

#include "Platform/ComError.h"
#include "Platform/DataAccess.h"
#include "Platform/Outcome.h"
#include "Platform/Text.h"
#include "Platform/Transaction.h"

#include <QString>

#include <functional>

namespace LibSupport {

inline const QString kSource = QStringLiteral("CLibKOVAQEL");

inline const QString kConnectionFailed = QStringLiteral(
    "Koneksi ke Database Gagal, Silahkan Cek Kembali Koneksi / Database Yang Anda Gunakan !");
inline const QString kConnectionTitle = QStringLiteral("CONNECTION ERRROR");
inline const QString kChangeRefused =
    QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !");
inline const QString kChangeRefusedTitle = QStringLiteral("Konfirmasi");

// Run-time error numbers the library raises for itself.
namespace err {
constexpr uint32_t Overflow = 0x800A0006;
constexpr uint32_t SubscriptOutOfRange = 0x800A0009;
constexpr uint32_t TypeMismatch = 0x800A000D;
constexpr uint32_t ObjectNotSet = 0x800A005B;
constexpr uint32_t InvalidUseOfNull = 0x800A005E;
}  // namespace err

[[noreturn]] void raise(uint32_t number);

// A plain message box: OK only, no icon, no title of its own.
void showPlain(const QString &text);

// What a failed operation tells the user: a refused change (generic
// failure) with the message of exeQuery in front of its cause, anything else
// with its description in a plain box.
Platform::Outcome failureOf(const std::exception &e);

void requireConnection(const Platform::ConnectionPtr &con);

using Platform::trimBlanks;

// A text read as a 16-bit whole number, rounded half to even; Type mismatch
// when it is no number, Overflow beyond the 16-bit range.
short toShort(const QString &text);
// A text read as a number under the regional rules and rounded down to a
// whole number (toward minus infinity); Type mismatch, Overflow as above.
long long toWholeFloor(const QString &text);
// A field value as a 16-bit whole number; Null gives Invalid use of Null.
short toShort(const Platform::Value &value);

// All or nothing on the caller's connection: a savepoint when the caller
// holds a transaction (the work then stays part of it), else a transaction of
// its own. Rolled back when destroyed without commit().
// A null connection is the library's own run-time error (Object variable not
// set), raised before anything begins.
class WorkUnit : public Platform::Transaction {
public:
    WorkUnit(const Platform::ConnectionPtr &con, const QString &name);
};

// Runs `work` as one WorkUnit named `name` on `con` and commits it; success
// when all of it was done. A failure of the work or of the commit is rolled
// back and comes back as failureOf tells it; one that keeps the unit from
// beginning with its description (a plain box). Either way nothing is left
// half done, and nothing is shown.
Platform::Outcome inUnit(const Platform::ConnectionPtr &con, const QString &name, const std::function<void()> &work);

}  // namespace LibSupport
