/*
 * Reads and writes the numbered texts of REF_LAMPKOVAQEL through Core::Statements on the caller's
 * connection. rows lists them by kode; newNumber proposes the next kode, which checkNewNumber must
 * pass before add stores a text under it; find loads one row, whose text change later rewrites.
 * add and change run the same checks in the same order (an empty text, then a duplicate found
 * through taken) and return a refusal before touching the table. Only after those checks does
 * written run the statement and turn its changed-row count into a Written.
 */
#include "core/lists/AttachmentTexts.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "core/Statements.h"

namespace Core::attachmentTexts {

namespace mb = Platform::mb;

namespace {

// Every refusal built here sends the focus to the text box, so callers give only the message, icon
// and title.
Refusal refused(const QString &text, int style, const QString &title)
{
    return Refusal{text, style, title, kTextBox};
}

// A stored value as the list shows it; Null is the empty text.
QString listText(const Platform::Value &v) { return Platform::isNull(v) ? QString() : v.toString(); }

// Whether a row holds `text`, leaving out a row whose text is `except` (the
// table compares texts without regard to letter case); a failed read fails.
Platform::Result<bool> taken(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &text,
                             const std::optional<QString> &except)
{
    // With `except` set, rows whose text equals it drop out, so a change that keeps its own text
    // is not a duplicate of itself.
    const Statements db(con, lib);
    const Platform::Result<std::optional<Row>> row =
        except ? db.firstRow(QStringLiteral("SELECT kode FROM REF_LAMPKOVAQEL WHERE keterangan = ? "
                                            "AND keterangan <> ?"),
                             {text, *except})
               : db.firstRow(QStringLiteral("SELECT kode FROM REF_LAMPKOVAQEL WHERE keterangan = ?"), {text});
    // A failed read is handed back as it is, so it never reads as a free text.
    if (!row.ok())
        return row.outcome();
    // Only whether a row came back counts; its kode is not used.
    return row->has_value();
}

// Runs an insert or update: stored only when it changed a row.
Platform::Result<Written> written(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &sql,
                                  const Platform::Params &params)
{
    const Platform::Result<long long> changed = Statements(con, lib).execute(sql, params);
    if (!changed.ok()) {
        // A failure that toldOfChange turns into a non-ok outcome is returned as that outcome; any
        // other failure ends as NotStored.
        if (Platform::Outcome told = toldOfChange(changed); !told.ok())
            return told;
        return Written::NotStored;
    }
    // A statement that ran but matched no row, such as an update of a kode no longer present,
    // gives NotStored.
    return *changed > 0 ? Written::Stored : Written::NotStored;
}

}  // namespace

Platform::Result<std::vector<ListRow>> rows(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    const Platform::Result<Rows> stored =
        Statements(con, lib).rows(QStringLiteral("SELECT kode, keterangan FROM REF_LAMPKOVAQEL ORDER BY kode"));
    if (!stored.ok())
        return stored.outcome();
    std::vector<ListRow> out;
    out.reserve(stored->size());
    for (const Row &r : *stored) {
        // The kode text is both the first column shown and the row's key.
        const QString kode = listText(r.value(0));
        out.push_back(ListRow{{kode, listText(r.value(1))}, kode});
    }
    return out;
}

Platform::Result<std::optional<qint64>> newNumber(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    const Platform::Result<Platform::Value> greatest =
        Statements(con, lib).scalar(QStringLiteral("SELECT MAX(kode) FROM REF_LAMPKOVAQEL"));
    if (!greatest.ok())
        return greatest.outcome();
    // An empty table has no greatest number: the first text gets 0.
    if (Platform::isNull(*greatest))
        return std::optional<qint64>(0);
    // whole records whether the greatest stored value converted to a whole number.
    bool whole = false;
    const qint64 number = greatest->toLongLong(&whole);
    if (!whole)
        return std::optional<qint64>();  // no number to go on from
    // A greatest kode of 41 gives 42; 32767 gives 32768, which checkNewNumber then refuses.
    return std::optional<qint64>(number + 1);
}

Verdict checkNewNumber(qint64 number)
{
    // 32767 still passes; 32768 and above are refused, with the focus on no control (-1).
    if (number > kMaxKode)
        return Refusal{kNumbersUsedUp, mb::Information, kInfoTitle, -1};
    return {};
}

Platform::Result<std::optional<Text>> find(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, qint16 kode)
{
    const Platform::Result<std::optional<Row>> row = Statements(con, lib).firstRow(
        QStringLiteral("SELECT kode, keterangan FROM REF_LAMPKOVAQEL WHERE kode = ?"), {int(kode)});
    if (!row.ok())
        return row.outcome();
    // No row of that kode is an empty optional, not a failure.
    if (!row->has_value())
        return std::optional<Text>();
    // The kode passed in is kept; only the text is read from the row, with Null read as empty.
    return std::optional<Text>(Text{kode, listText((*row)->value(1))});
}

Platform::Result<Written> add(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, std::optional<qint16> kode,
                              const QString &text)
{
    // The empty text is checked first, so the database is not read for it.
    if (text.isEmpty())
        return refused(kEmptyText, mb::Information, kInfoTitle);
    const Platform::Result<bool> exists = taken(con, lib, text, std::nullopt);
    if (!exists.ok())
        return exists.outcome();
    if (*exists)
        return refused(kDuplicate, mb::Critical, kConfirmTitle);
    // The duplicate check runs even without a number, so a clash is still reported; only the
    // insert is skipped.
    if (!kode)
        return Written::NotStored;
    return written(con, lib, QStringLiteral("INSERT INTO REF_LAMPKOVAQEL (kode, keterangan) VALUES (?, ?)"),
                   {int(*kode), text});
}

Platform::Result<Written> change(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, std::optional<qint16> kode,
                                 const QString &oldText, const QString &newText)
{
    if (newText.isEmpty())
        return refused(kEmptyText, mb::Information, kInfoTitle);
    // The old text is the exception: the edited row, and any other row holding that same text,
    // does not count as a duplicate.
    const Platform::Result<bool> exists = taken(con, lib, newText, oldText);
    if (!exists.ok())
        return exists.outcome();
    if (*exists)
        return refused(kDuplicate, mb::Critical, kConfirmTitle);
    // This check comes after the duplicate check, and QString comparison counts letter case. A
    // change of case alone, "Kwitansi" to "KWITANSI", therefore goes on to the update.
    if (newText == oldText)
        return Written::Unchanged;
    if (!kode)
        return Written::NotStored;
    return written(con, lib, QStringLiteral("UPDATE REF_LAMPKOVAQEL SET keterangan = ? WHERE kode = ?"),
                   {newText, int(*kode)});
}

}  // namespace Core::attachmentTexts
