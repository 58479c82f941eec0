#pragma once

// The data package of one return for the tax office: its file name, its
// password, its plain text and the writing of its envelope.
//
// The plain package is ";"-separated text, every line ended by CR LF and by a
// ";" after its last field, every line starting with the tax kind "132" and
// its line kind: the header "00" (build stamp and the 15 columns of the
// taxpayer's PROFILE row), the sheets "01" to "03", the attachment notes
// "04", then the invoices of attachment 1 ("1") and of attachment 2 ("2")
// that belong to the correction (deletion markers included). It is built in
// memory and never written: the file receives only the Base64 text of its
// envelope (Platform/crypto/EncryptedData.h), under the password derived from
// the file's full name.
//
// All or nothing: a failed query, a row that cannot be built (a Null where a
// value is needed, a value holding ";" or a line end, which the reader could
// not take apart again), no PROFILE row, a failure of the encryption or of
// the file stops the package and writes nothing; an older package of that
// name stays as it was. The file is written through Platform/DurableFile.h:
// owner-only (0600), under a temporary name beside it that replaces it only
// when complete, no copy left behind.

#include "Platform/DataAccessFwd.h"
#include "Platform/Outcome.h"
#include "Platform/Period.h"
#include "core/returns/Posting.h"

#include <QByteArray>
#include <QString>

#include <optional>

class ClsKOVAQEL;

namespace Core::package {

inline const QString kFormCode = QStringLiteral("F907105.csv");
inline const QString kDone = QStringLiteral("Paket data pelaporan SPT berhasil dibuat.");
inline const QString kDoneTitle = QStringLiteral("Konfirmasi");
inline const QString kNotMade = QStringLiteral("Paket data pelaporan SPT tidak dibuat.");
inline const QString kNoProfile = QStringLiteral("Profil Wajib Pajak dengan NPWP %1 belum ada.");

// The name of the package file: the taxpayer number, the month as two digits
// twice, the year, the correction as typed (a typed "01" stays "01"), the
// form code and extension.
QString fileName(const QString &npwp, const Platform::MonthOfYear &taxMonth, const QString &correction);
// The folder text, the separator and the name.
QString fullFileName(const QString &folder, const QString &name);

// The password of a package file: the 22 characters before the form code
// (the first 22 of the last 33 characters of the full name) through the
// password routine. Empty when a step fails; shows nothing.
QString password(const QString &fullName);

// The sheet line of a sheet row: tax kind, sheet kind, the stored values
// taken and converted (the main sheet "01" its first 19 and last three), the
// taxpayer number of the key whole (also for a sheet stored with its short
// form), the month of the key written as two digits twice, and the closing
// ";". Without CR LF.
QString sheetLine(const QString &taxKind, const QString &jenisDokumen, const QString &datForm, const QString &npwp,
                  const Platform::Period &period);

// Whether the return has at least one sheet row (of any sheet and tax kind):
// the package window offers its command only then; the failure of the
// look-up as the data library gives it.
Platform::Result<bool> returnExists(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                 const Platform::Period &period);

// The window's texts and help numbers.
inline const QString kCaption = QStringLiteral("LAPOR DATA SPT KE KPP");
inline const QString kNoFolder = QStringLiteral("Pengisian Belum Lengkap, Silahkan Pilih Lokasi Penyimpanan");
inline const QString kNoFolderTitle = QStringLiteral("INFORMASI");
inline const QString kAsk = QStringLiteral("Apakah Anda Akan Membuat Paket Data SPT ?");
inline const QString kAskTitle = QStringLiteral("KONFIRMASI");
inline const QString kLocationTip = QStringLiteral("Nama Lokasi Penyimpanan File SPT");
constexpr long kHelp = 1074;
constexpr long kHelpCreate = 1075;

// The plain package of a return: every line with its CR LF, in the code
// page of the text files. Or why it cannot be made: the query that failed,
// as the data library gives it, or kNotMade with the reason in a plain box.
Platform::Result<QString> plainText(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                    const Platform::Period &period, const QString &buildStamp);

// Builds, encrypts and writes the package of the return to fullName. Shows
// nothing: success, or what the window tells the user (the failed query as
// the data library gives it, or kNotMade with the reason in a plain box).
Platform::Outcome write(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                        const Platform::Period &period, const QString &fullName, const QString &buildStamp);
// What the window tells after the package fullName is written: kDone under
// kDoneTitle, and on a second line the full path of the file.
Platform::Failure doneBox(const QString &fullName);

// Replaces the file by `bytes` (Platform::DurableFile): success, or a
// failure whose text names the file and the reason; the old file is then
// untouched.
Platform::Outcome replaceFile(const QString &path, const QByteArray &bytes);

}  // namespace Core::package
