/*
 * Reads and writes the numbered texts of table REF_LAMPKOVAQEL through the library's record sets
 * and Statements: the list of rows, the next free number, one text by number, adding and changing.
 * Each read is wrapped so that an exception gives an empty result instead of reaching the caller.
 * add and change share one order of steps: an empty text is refused, then the duplicate lookup in
 * taken runs, then a missing number gives NotStored, and only then does written run the statement.
 * checkNewNumber holds a number against kMaxKode.
 */
#include "UI/core/lists/AttachmentTexts.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "UI/core/Statements.h"

namespace Core::attachmentTexts {

namespace mb = Platform::mb;

namespace {

Answer refused(const QString &text, int style, const QString &title)
{
    // The refusals of add and change carry kTextBox in their last member, where checkNewNumber's
    // refusal carries -1.
    return {Answer::Refused, Refusal{text, style, title, kTextBox}};
}

Answer notStored() { return {Answer::NotStored, {}}; }

// Whether a row holds `text`, leaving out a row whose text is `except` (the
// table compares texts without regard to letter case); nothing when the rows
// cannot be read.
std::optional<bool> taken(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &text,
                          const std::optional<QString> &except)
{
    // Any exception while querying counts as unreadable rows. add and change then answer NotStored
    // instead of guessing whether the text is free.
    try {
        Platform::RecordsetPtr rs =
            except ? lib.getRecordset(con,
                                      QStringLiteral("SELECT kode FROM REF_LAMPKOVAQEL WHERE keterangan = ? "
                                                     "AND keterangan <> ?"),
                                      {text, *except})
                   : lib.getRecordset(con, QStringLiteral("SELECT kode FROM REF_LAMPKOVAQEL WHERE keterangan = ?"),
                                      {text});
        if (!rs || !rs->isOpen())
            return std::nullopt;
        // Any matching row at all makes the text taken; which row matched is not looked at.
        const bool found = rs->RecordCount() > 0;
        rs->Close();
        return found;
    } catch (...) {
        return std::nullopt;
    }
}

// Runs an insert or update: stored only when it changed a row.
Answer written(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &sql, const Platform::Params &params)
{
    // A failed statement keeps what toldOfChange makes of the failure. A statement that ran but
    // changed no row, such as an update of a number no longer in the table, gives NotStored
    // without it.
    const Platform::Result<long long> changed = Statements(con, lib).execute(sql, params);
    if (!changed.ok())
        return {Answer::NotStored, {}, toldOfChange(changed)};
    if (*changed <= 0)
        return notStored();
    return {Answer::Stored, {}};
}

}  // namespace

std::optional<std::vector<ListRow>> rows(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    try {
        Platform::RecordsetPtr rs =
            lib.getRecordset(con, QStringLiteral("SELECT kode, keterangan FROM REF_LAMPKOVAQEL ORDER BY kode"));
        if (!rs || !rs->isOpen())
            return std::nullopt;
        std::vector<ListRow> out;
        // The count is floored at 0 before the reserve, so a negative count cannot turn into a
        // huge size.
        out.reserve(static_cast<std::size_t>(std::max(0L, rs->RecordCount())));
        // MoveFirst is called only when rows exist; an empty table goes straight to the EOF test
        // and gives an empty list, not nothing.
        if (rs->RecordCount() > 0)
            rs->MoveFirst();
        while (!rs->EOF_()) {
            const QString kode = fieldText(*rs, 0);
            // The number serves both as the first shown text and as the row's key.
            out.push_back(ListRow{{kode, fieldText(*rs, 1)}, kode});
            rs->MoveNext();
        }
        rs->Close();
        return out;
    } catch (...) {
        return std::nullopt;
    }
}

NewNumber newNumber(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    NewNumber out;
    try {
        Platform::RecordsetPtr rs = lib.getRecordset(con, QStringLiteral("SELECT MAX(kode) FROM REF_LAMPKOVAQEL"));
        // An unreadable result returns the default NewNumber, whose read flag stays unset.
        if (!rs || !rs->isOpen() || rs->RecordCount() <= 0)
            return out;
        rs->MoveFirst();
        const Platform::Field greatest = rs->Fields(0);
        // An empty table has no greatest number: the first text gets 0.
        out.number = greatest.isNull() ? 0 : greatest.toLongLong() + 1;
        rs->Close();
        out.read = true;
    } catch (...) {
        // On an exception the whole result is reset, so a number set before the failure is not
        // reported as read.
        out = NewNumber{};
    }
    return out;
}

Verdict checkNewNumber(qint64 number)
{
    // Only a number above kMaxKode is refused; kMaxKode itself still passes.
    if (number > kMaxKode)
        return Refusal{kNumbersUsedUp, mb::Information, kInfoTitle, -1};
    return {};
}

std::optional<Text> find(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, qint16 kode)
{
    try {
        Platform::RecordsetPtr rs = lib.getRecordset(
            con, QStringLiteral("SELECT kode, keterangan FROM REF_LAMPKOVAQEL WHERE kode = ?"), {int(kode)});
        if (!rs || !rs->isOpen() || rs->RecordCount() <= 0)
            return std::nullopt;
        rs->MoveFirst();
        Text out{kode, fieldText(*rs, 1)};
        rs->Close();
        return out;
    } catch (...) {
        return std::nullopt;
    }
}

Answer add(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, std::optional<qint16> kode, const QString &text)
{
    // Only a text of no characters is refused here; a text of blanks goes on to the duplicate
    // lookup.
    if (text.isEmpty())
        return refused(kEmptyText, mb::Information, kInfoTitle);
    const std::optional<bool> exists = taken(con, lib, text, std::nullopt);
    if (!exists)
        return notStored();
    if (*exists)
        return refused(kDuplicate, mb::Critical, kConfirmTitle);
    // The number is checked after the duplicate lookup, so a duplicate text is reported even when
    // no number could be found.
    if (!kode)
        return notStored();
    return written(con, lib, QStringLiteral("INSERT INTO REF_LAMPKOVAQEL (kode, keterangan) VALUES (?, ?)"),
                   {int(*kode), text});
}

Answer change(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, std::optional<qint16> kode,
              const QString &oldText, const QString &newText)
{
    if (newText.isEmpty())
        return refused(kEmptyText, mb::Information, kInfoTitle);
    // The old text's row is left out, so changing a text to itself is never a duplicate: the
    // lookup finds nothing and the next test answers Unchanged.
    const std::optional<bool> exists = taken(con, lib, newText, oldText);
    if (!exists)
        return notStored();
    if (*exists)
        return refused(kDuplicate, mb::Critical, kConfirmTitle);
    if (newText == oldText)
        return {Answer::Unchanged, {}};
    if (!kode)
        return notStored();
    return written(con, lib, QStringLiteral("UPDATE REF_LAMPKOVAQEL SET keterangan = ? WHERE kode = ?"),
                   {newText, int(*kode)});
}

}  // namespace Core::attachmentTexts
