/*
 * Reads, checks and writes the single PROFILE row. load opens the table through Statements and
 * reports whether a row exists. If one does, it copies the fourteen box columns and the
 * KODE_FAKTUR, TGL_PENGUKUHAN, OPTNOMOR and SENTRAL values, turning Null into empty text or 0.
 * validate and validatePengukuhan check a Draft in a fixed order and stop at the first failure,
 * returning a Refusal that names the box to focus. save calls store, which inserts a row when the
 * table is empty and then writes every column inside one Transaction. Any failure becomes
 * messages, with kNotSaved always last.
 */
#include "core/shell/Profile.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/ComError.h"
#include "Platform/DataAccess.h"
#include "Platform/Text.h"
#include "Platform/Transaction.h"
#include "core/Rules.h"
#include "core/RunTimeErrors.h"
#include "core/Statements.h"

namespace Core::profile {

namespace mb = Platform::mb;

// The order must follow the Box enum, because load and store both index this array by box number.
// Swapping two entries would read and write a box through the wrong column.
const std::array<const char *, kColumnBoxes> kColumns = {
    "NPWP",    "NAMA_WP_PROFILE", "NPPKP",       "ALAMAT",       "TELEPON",        "NoFax",     "KODE_POS",
    "KOTA_WP", "NAMAPEJABAT",     "MEREK_USAHA", "JABATANKUASA", "JABATANPEJABAT", "NAMAKUASA", "KLU",
};

// Indexed by Box: for example Telepon (4) takes 12 characters, KodePos (6) 5, Klu (13) 5,
// KodeFaktur (14) 5 and KodeFakturAngka (15) 3.
const std::array<int, kBoxes> kMaxLength = {0, 50, 0, 255, 12, 12, 5, 50, 50, 30, 50, 50, 50, 5, 5, 3};

namespace {

// Title of the final "not saved" box that save adds.
const QString kConfirm = QStringLiteral("Konfirmasi");
// Shared by load and store; store opens it again after inserting a row.
const QString kSelect = QStringLiteral("select * from PROFILE");

// Reads a column of the current row. A Null value gives an empty QString, so Stored never holds a
// Null.
QString textOf(Platform::Recordset &rs, const char *column)
{
    const Platform::Value v = rs.Fields(QString::fromLatin1(column)).value();
    return Platform::isNull(v) ? QString() : v.toString();
}

// Every refusal from validate uses this critical style and kCaption. validatePengukuhan builds its
// own with another caption.
Refusal refuse(const QString &text, int focus) { return {text, mb::Critical, kCaption, focus}; }

}  // namespace

// When the query fails, only `told` is filled and `counted` stays false. When a value read throws,
// `counted` and `hasRow` are already set, the columns are only partly filled, and Close is
// skipped.
Loaded load(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    Loaded out;
    const Platform::Result<Platform::RecordsetPtr> rows = Statements(con, lib).open(kSelect);
    if (!rows.ok()) {
        out.told = toldOfRead(rows);
        return out;
    }
    Platform::Recordset &rs = **rows;
    try {
        out.stored.hasRow = !rs.EOF_();  // a record set just opened stands on its first row
        out.counted = true;
        if (out.stored.hasRow) {
            for (int i = 0; i < kColumnBoxes; ++i)
                out.stored.columns[static_cast<std::size_t>(i)] = textOf(rs, kColumns[static_cast<std::size_t>(i)]);
            out.stored.kodeFaktur = textOf(rs, "KODE_FAKTUR");
            out.stored.tglPengukuhan = textOf(rs, "TGL_PENGUKUHAN");
            out.stored.optNomor = textOf(rs, "OPTNOMOR");
            const Platform::Value v = rs.Fields(QStringLiteral("SENTRAL")).value();
            // A Null SENTRAL reads as 0, the same as "Desentralisasi".
            out.stored.sentral = Platform::isNull(v) ? 0 : v.toInt();
        }
        rs.Close();
    } catch (const std::exception &e) {
        out.told.add(Platform::Failure::of(e));
    }
    return out;
}

// The checks run in this order: the NPWP format (only when npwpTyped), the required boxes in table
// order, the KLU length, then Kode Faktur. The first refusal is returned, so the user sees one
// message at a time.
Verdict validate(const Draft &d, bool npwpTyped)
{
    if (npwpTyped) {
        // Length is checked before IsValidNPWP, so a number of the wrong size gets the length
        // message rather than the validity one.
        const QString number = withoutPunctuation(d.boxes[Npwp]);
        if (!isFifteenDigits(number))
            return refuse(kNpwpLength, Npwp);
        if (!IsValidNPWP(number))
            return refuse(kNpwpInvalid, Npwp);
    }
    struct Required {
        Box box;
        const char *message;
    };
    static const Required required[] = {
        {Nama, "Kolom Nama Wajib Pajak Belum Terisi"},
        {Alamat, "Kolom Alamat Belum Terisi"},
        {Telepon, "Kolom Telepon Belum Terisi"},
        {Kota, "Kolom Kota Belum Terisi"},
        {NamaPejabat, "Kolom Nama Penandatangan Belum Terisi"},
        {Usaha, "Kolom Usaha Belum Terisi"},
        {JabatanPejabat, "Kolom Jabatan Penandatangan Belum Terisi"},
        {Klu, "Kolom KLU Belum Terisi"},
    };
    for (const Required &r : required) {
        if (d.boxes[r.box].isEmpty())  // blanks count as content
            return refuse(QString::fromUtf8(r.message), r.box);
    }
    // A KLU of only spaces passes the required loop but fails here. " 1234 " trims to 4 characters
    // and is refused.
    if (d.boxes[Klu].trimmed().size() != 5)
        return refuse(QStringLiteral("KLU Harus 5 Digit"), Klu);
    // Kode Faktur is optional: an empty box passes, otherwise its trimmed text must be exactly 5
    // characters. KodeFakturAngka is not checked here.
    if (!d.boxes[KodeFaktur].isEmpty() && d.boxes[KodeFaktur].trimmed().size() != 5)
        return refuse(QStringLiteral("Kode Faktur Harus 5 Digit"), KodeFaktur);
    return {};
}

// "__/__/____" holds no digit and passes as an empty date. "12/__/____" holds a digit, so
// IsValidDate decides.
Verdict validatePengukuhan(const QString &shown)
{
    bool anyDigit = false;
    for (QChar c : shown) {
        if (Platform::isDigit(c))
            anyDigit = true;
    }
    if (!anyDigit || IsValidDate(shown))
        return {};
    return Refusal{kWrongDate, mb::Critical, QStringLiteral("Profil Perusahaan"), Pengukuhan};
}

namespace {

// The profile row written with the draft, in a unit of its own. Success; a
// statement that failed, told in `told` as the library tells it and the
// failure left without a text; or the data layer's own error, its
// description the failure's text. The unit is undone as the return leaves it.
Platform::Outcome store(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const Draft &d, Platform::Messages &told)
{
    // Both numbers are stripped once and used for the insert and for the column writes.
    const QString npwp = withoutPunctuation(d.boxes[Npwp]);
    const QString nppkp = withoutPunctuation(d.boxes[Nppkp]);
    // A default Failure has empty text, so save shows kNotSaved with no detail; the reason has
    // already gone into `told`.
    const Platform::Failure toldAbove;  // what failed is told already
    // The unit begins before the first statement, so the insert and the update share it. Any
    // return before commit() undoes both.
    Platform::Transaction unit(con, QStringLiteral("profile_save"));
    const Statements db(con, lib);

    Platform::Result<Platform::RecordsetPtr> rows = db.open(kSelect);
    // With an empty table the row is inserted first, then the query runs again so the record set
    // stands on the new row for editing.
    if (rows.ok() && (*rows)->EOF_()) {
        const Platform::Result<long long> inserted =
            db.execute(QStringLiteral("INSERT INTO PROFILE (NPWP, NPPKP) VALUES (?, ?)"), {npwp, npwp});
        if (!inserted.ok()) {
            if (const Platform::Outcome refused = toldOfChange(inserted); !refused.ok())
                told.add(refused.failure());
            return toldAbove;
        }
        rows = db.open(kSelect);
        // A row that is still missing after a successful insert ends the save with no added
        // message.
        if (rows.ok() && (*rows)->EOF_())
            return toldAbove;
    }
    // This catches a failure of either the first or the second open.
    if (!rows.ok()) {
        told.add(rows.failure());
        return toldAbove;
    }
    Platform::Recordset &rs = **rows;
    // Writes boxes 0 to 13. Npwp and Nppkp are written in their stripped form, and the other boxes
    // are written as typed.
    for (int i = 0; i < kColumnBoxes; ++i) {
        QString value = d.boxes[static_cast<std::size_t>(i)];
        if (i == Npwp)
            value = npwp;
        else if (i == Nppkp)
            value = nppkp;
        rs.Fields(QString::fromLatin1(kColumns[static_cast<std::size_t>(i)])).setValue(value);
    }
    const Platform::Field kodeFaktur = rs.Fields(QStringLiteral("KODE_FAKTUR"));
    // The code and number "ABCDE" and "123" are stored as "ABCDE-123". A blank code leaves an
    // existing value alone and replaces only a Null.
    if (!d.boxes[KodeFaktur].trimmed().isEmpty())
        kodeFaktur.setValue(d.boxes[KodeFaktur] + QLatin1Char('-') + d.boxes[KodeFakturAngka]);
    else if (kodeFaktur.isNull())
        kodeFaktur.setValue(QString(QLatin1String("")));  // a field left empty is an empty text, never Null
    rs.Fields(QStringLiteral("TGL_PENGUKUHAN")).setValue(d.pengukuhan);
    // The two option digits are joined: nomor 1 and kps 0 give "10". Taxpayer reads them back as
    // the first and second character.
    rs.Fields(QStringLiteral("OPTNOMOR")).setValue(QString::number(d.nomor) + QString::number(d.kps));
    rs.Fields(QStringLiteral("SENTRAL")).setValue(d.sentral);
    // Update and Close come before commit. An exception from any of them skips the commit, so the
    // unit is undone and save catches the error.
    rs.Update();
    rs.Close();
    unit.commit();
    return {};
}

}  // namespace

Platform::Messages save(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const Draft &d)
{
    Platform::Messages told;
    // Starts as a failure, so a null connection reports kObjectClosed without store running.
    Platform::Outcome stored = Platform::Failure(runTime::kObjectClosed);
    if (con) {
        try {
            stored = store(con, lib, d, told);
        } catch (const std::exception &e) {
            // The data layer's own error, caught here once.
            stored = Platform::Failure(Platform::errorDescription(e));
        }
    }
    if (stored.ok())
        return {};
    // An empty detail (the toldAbove case) gives kNotSaved alone. Otherwise the description
    // follows after a blank line.
    const QString detail = stored.failure().text;
    told.add(Platform::Failure(detail.isEmpty() ? kNotSaved : kNotSaved + QStringLiteral("\n\n") + detail,
                               mb::Critical, kConfirm, -1));
    return told;
}

}  // namespace Core::profile
