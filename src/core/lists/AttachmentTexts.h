#pragma once

// The numbered attachment texts (REF_LAMPKOVAQEL): the notes that the main
// sheet of a return offers as extra attachments. Texts are listed by number,
// added under the greatest number plus one and changed in their wording;
// none is ever deleted. A text is unique within the table, at most 250
// characters long and holds no apostrophe.
//
// Every statement runs on the connection it is given, in whatever
// transaction that connection holds open; none opens one of its own.

#include "Platform/DataAccessFwd.h"
#include "core/Paging.h"
#include "core/Refusal.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

class ClsKOVAQEL;

namespace Core::attachmentTexts {

inline const QString kCaption = QStringLiteral(" REFERENSI LAMPIRAN KOVA QEL");
inline const QString kHeading = QStringLiteral("REFERENSI LAMPIRAN KOVA QEL");
inline const QString kEmptyText = QStringLiteral("Keterangan Belum Terisi");
inline const QString kDuplicate = QStringLiteral("Referensi lampiran tersebut sudah penah direkam sebelumnnya !");
inline const QString kSaved = QStringLiteral("Data Berhasil Disimpan");
inline const QString kChanged = QStringLiteral("Data Berhasil Diubah");
inline const QString kNumbersUsedUp =
    QStringLiteral("Nomor Referensi Lampiran Sudah Mencapai Batas Maksimal 32767, Data Baru Tidak Dapat Ditambah !");
inline const QString kInfoTitle = QStringLiteral("INFORMASI");
inline const QString kConfirmTitle = QStringLiteral("Konfirmasi");

// The greatest number a text can have (the number is a 16-bit one).
constexpr qint64 kMaxKode = 32767;
// The longest text.
constexpr int kMaxLength = 250;

// The control a refusal sends the focus to: the text box.
constexpr int kTextBox = 1;

// The rows ordered by number: texts {kode, keterangan}, key kode; a failed
// read fails.
Platform::Result<std::vector<ListRow>> rows(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib);

// The number a new text would get: the greatest kode plus one, 0 for an
// empty table; it may pass kMaxKode (check it with checkNewNumber). Nothing
// when the greatest is no whole number to go on from; a failed read fails,
// with what the window tells.
Platform::Result<std::optional<qint64>> newNumber(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib);

// Refuses a new number above kMaxKode (no number is wrapped or reused).
Verdict checkNewNumber(qint64 number);

// The row of a number; nothing when there is none; a failed read fails.
struct Text {
    qint16 kode = 0;
    QString keterangan;
};
Platform::Result<std::optional<Text>> find(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, qint16 kode);

// What adding or changing a text wrote, when no rule refused it and the
// statement did not fail with something to tell.
enum class Written {
    Stored,     // the statement stored the change
    Unchanged,  // a change to the same text: nothing to write
    NotStored,  // no number, or the statement changed no row or failed untold
};

// The checks of a new text in their order, then the insert of (kode, text).
// Without a number nothing is written. A rule's refusal (which names the
// text box) or the told failure of a statement fails.
Platform::Result<Written> add(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, std::optional<qint16> kode, const QString &text);

// The checks of a changed text in their order, then the update of the text
// of `kode` when it differs from `oldText` (letter case counts). A row
// holding the new text refuses it unless that text is the old one. Without a
// number (no text loaded) nothing is written. Fails as add fails.
Platform::Result<Written> change(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, std::optional<qint16> kode,
                                 const QString &oldText, const QString &newText);

}  // namespace Core::attachmentTexts
