#pragma once

// The invoice entry dialog's checks: the save-time pass over every rule
// (validate), with the replaced-document checks of a replacement, the date
// of the invoice against the tax period, the duplicate number test, the
// check when the focus leaves the invoice-date picker and the rule on
// changes of the document kind in a correction.
//
// The checks read the dialog's values and, where a rule needs it, the
// database on the connection given, inside whatever transaction it holds
// (the dialog's own, so its uncommitted rows count). Every value reaches SQL
// bound. They write nothing to the database.
//
// Nothing here shows a message: a check hands back what it tells, in the
// order the rules reach it, with its own buttons, icon and title, and the
// window shows it. The one question (the counterparty of a replaced
// document) is put through the window's Ask while the pass runs, because
// its answer decides how the pass goes on; it is asked before anything is
// told (every message told ends the pass).

#include "Platform/DataAccessFwd.h"
#include "Platform/Messages.h"
#include "core/Refusal.h"
#include "core/entry/Entry.h"
#include "core/entry/Invoice.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ClsKOVAQEL;

namespace Core::entry {

// Puts a question to the user; the button pressed (mb::Yes, mb::No).
using Ask = std::function<int(const Platform::Failure &question)>;

// What a check came to.
struct Validation {
    bool passed = false;
    // The control that takes the focus after a refusal (a Control); -1 none.
    int focus = -1;
    // The messages to show, in order: a failed look-up's, an error's, the
    // refusal.
    Platform::Messages told;
    // Passed: the invoice the save stores, made from the values as the pass
    // left them (a credit note's amounts rewritten, its payment dates
    // closed), which are the values the window's boxes then hold.
    std::optional<Invoice> invoice;
    // The amounts were rewritten for a credit note (v.dpp, v.ppn, v.ppnbm
    // now hold "-" and the absolute value): the window writes them back
    // into boxes 10, 11 and 12, in this order, also when a later rule
    // refused. An amount of 0 stays "0". Both payment-date pickers are then
    // disabled in v (ppnDateEnabled, ppnbmDateEnabled false), as the boxes'
    // change handling disables them for amounts not above zero.
    bool amountsRewritten = false;
};

// The save-time pass, rules 1 to 30 in their order: the first that refuses
// tells its message and ends the pass. A value a rule cannot read (an amount
// that is no number, a failed look-up) tells its error and counts as a
// refusal of that rule, so that nothing unchecked is saved. Values that pass
// every rule but cannot be stored (invoiceOf) tell that failure alone.
Validation validate(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, EntryValues &v, const Ask &ask);

// The replaced-document checks of a replacement (rule 6): in a correction
// the replaced document must be an earlier, active version of the period
// (with the counterparty question) and the invoice date must lie after the
// latest return on file; in correction 0 the date must lie in the tax month
// and no row may carry the replaced number. The replaced document's latest
// version decides (highest correction, then the row added last). Tells its
// messages; the focus of a refusal in `focus`. A look-up that fails refuses:
// after the library's message the error's description follows in a plain
// box, then the refusal of the look-up's test (its message where it names
// nothing that could not be read). Passed when the replacement may go on.
Validation checkReplacedDocument(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const EntryValues &v,
                                 const Ask &ask);

// The invoice date against the tax period for a Non KPS taxpayer (rule 29):
// the message to show, none when the date passes or no rule applies. Title
// "INFORMASI", information icon.
Verdict dateAgainstPeriod(const EntryValues &v);

// The check when the focus leaves the invoice-date picker: the refusal that
// keeps the focus there, none when the date may stay.
Verdict invoiceDateOnLeave(const EntryValues &v);

// The duplicate number test (rule 30, and the leaving of boxes 7 and 8):
// passes when no other row of the counterparty, branch, tax year and kind
// (the kind typed, or it followed by the replaced index: 1 or 10, 4 or 41)
// carries the number as the save stores it (storedSerial), leaving out the
// rows of the edited document's own number (ownNumberKey); otherwise
// refuses with "Data dengan no seri tersebut sudah pernah direkam
// sebelumnnya !" (critical icon, "INFORMASI"). A failed look-up refuses with
// the library's failure.
Verdict noDuplicateNumber(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const EntryValues &v);

// The own number key of the edited document: none ("-") for a new entry;
// for a numbered stored kind the key's number without the branch, else the
// key's number whole.
QString ownNumberKey(const EntryValues &v);

// Whether an edited document of a correction above 0 that was loaded as kind
// `loadedKind` ("1" or another digit) may become `newKind`: kind 1 may stay 1
// or become 4, any other may become 3 or 4.
bool kindChangeAllowed(const QString &loadedKind, const QString &newKind);
inline const QString kKindChangeRefused = QStringLiteral("Perubahan jenis dokumen tersebut tidak diizinkan !!!");

// The messages the checks tell, each named once: the rule tables, the other
// checks and their tests use these.
namespace msg {
// The save pass's rules, in their order.
inline const QString kAttachmentMissing = QStringLiteral("Jenis Lampiran Belum Terisi");
inline const QString kBranchDigits = QStringLiteral("Kode Cabang Harus 3 Digit!");
inline const QString kPartnerMissing = QStringLiteral("Anda belum merekam lawan transaksi anda ");
inline const QString kPPnBMAboveDPP = QStringLiteral("Nilai PPnBM tidak boleh lebih besar dari nilai DPP");
inline const QString kPPNAboveDPP = QStringLiteral("Nilai PPN tidak boleh lebih besar dari nilai DPP");
inline const QString kCancelledKindMissing = QStringLiteral("Anda belum memilih jenis dokumen yang dibatalkan !");
inline const QString kTransactionMissing = QStringLiteral("Kode Transaksi Belum Terisi");
inline const QString kInvoiceCodeMissing = QStringLiteral("Status Transaksi Belum Terisi");
inline const QString kKindMissing = QStringLiteral("Dokumen Transaksi Belum Terisi");
inline const QString kSerialMissing = QStringLiteral("No Seri Faktur Belum Terisi, Silakan Cek Kembali !");
inline const QString kReplacedNumberMissing = QStringLiteral("Kode Faktur Pajak Yang Diganti Belum Terisi !");
inline const QString kReplacedNumberWrong = QStringLiteral("Kode Faktur Pajak Yang Diganti Salah !");
inline const QString kReplacedYearLater =
    QStringLiteral("Digit Tahun Faktur Pajak Pengganti tidak boleh lebih besar dari tahun pelaporan pajak !");
inline const QString kDppZero = QStringLiteral("Dasar Pengenaan Pajak Tidak Boleh 0");
// Told by several rules, or by the checks beside the tables.
inline const QString kInvoiceDateInvalid = QStringLiteral("Tanggal Faktur tidak valid !");
inline const QString kBillingDateInvalid = QStringLiteral("Tanggal bayar tagihan tidak valid !");
inline const QString kPPNDateInvalid = QStringLiteral("Tanggal Setor PPN tidak valid !");
inline const QString kPPNBeforeInvoice =
    QStringLiteral("Tanggal setor PPN tidak boleh dibuat sebelum tanggal faktur dibuat !");
inline const QString kPPnBMDateInvalid = QStringLiteral("Tanggal Setor PPn BM tidak valid !");
inline const QString kPPnBMBeforeInvoice =
    QStringLiteral("Tanggal setor PPn BM tidak boleh dibuat sebelum tanggal faktur dibuat !");
inline const QString kReplacedCodeWrong = QStringLiteral("Kode Faktur Pajak Pengganti Salah !");
inline const QString kYearMustMatch = QStringLiteral("Tahun Pada Tanggal Faktur Harus Sama Dengan Masa Pelaporan");
inline const QString kMonthMustMatch = QStringLiteral("Bulan Pada Tanggal Faktur Harus Sama Dengan Masa Pelaporan");
inline const QString kMonthNotLater = QStringLiteral("Bulan Pada Tanggal Tidak Boleh Lebih Dari Masa Pelaporan");
inline const QString kReplacementDateInvalid = QStringLiteral("Tanggal Faktur Pajak Pengganti tidak valid !");
inline const QString kDuplicateNumber =
    QStringLiteral("Data dengan no seri tersebut sudah pernah direkam sebelumnnya !");
// The replaced document's checks.
inline const QString kNotRecorded =
    QStringLiteral("No seri faktur yang diganti belum pernah direkam pada pembetulan sebelumnya !");
inline const QString kSuperseded = QStringLiteral(
    "No seri faktur yang diganti tidak dapat diganti dengan yang lain karena telah terhapus / terganti !");
inline const QString kPartnerQuestion =
    QStringLiteral("NPWP Lawan transaksi tidak sama dengan NPWP Lawan Transaksi faktur pajak yang diganti\r\n"
                   "Apakah anda yakin akan tetap merekam data tersebut");
inline const QString kChooseKind = QStringLiteral("Pilih Jenis Dokumen Yang Akan Diganti !!!");
// The head of the refusal of a replacement dated in a month whose return exists.
inline const QString kReturnExists = QStringLiteral("Tanggal Faktur Pajak Pengganti tidak valid, SPT PPN QEL untuk ");
}  // namespace msg

}  // namespace Core::entry
