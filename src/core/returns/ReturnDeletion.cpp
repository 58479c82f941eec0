/*
 * Lists main sheets for the deletion window and removes ticked returns one row at a time. Each
 * list row carries its period and correction as display texts and its taxpayer number as key, and
 * returnOf reads them back into a ReturnKey. deleteReturn runs its checks in order: row shape,
 * taxpayer, latest correction, then existence, before the removal. Every row's Fate is collected,
 * and finalMessage sums the fates into one message.
 */
#include "core/returns/ReturnDeletion.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "core/Statements.h"
#include "core/lists/InvoiceList.h"
#include "core/lists/InvoiceListDelete.h"

#include <QStringList>

namespace Core::returnDeletion {

namespace mb = Platform::mb;

namespace {

// The columns every list query reads, the taxpayer number last (the key).
const QString kColumns =
    QStringLiteral("SELECT KD_FORM, MS_PAJAK, TH_PAJAK, KD_PEMBETULAN_KE, NPWP FROM DS_FORM_INDUK ");

// The rows of a list query.
Platform::Result<std::vector<ListRow>> listed(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                              const QString &sql, const Platform::Params &params)
{
    const Platform::Result<Rows> stored = Statements(con, lib).rows(sql, params);
    if (!stored.ok())
        return stored.outcome();
    std::vector<ListRow> out;
    out.reserve(stored->size());
    for (const Row &r : *stored) {
        const auto text = [&r](int i) { return Platform::fieldText(r.value(i)); };
        // The number is taken before push_back, so rows count from 1 in query order. The texts
        // follow the Column enum, and the key is NPWP, read from the last selected column.
        out.push_back(ListRow{{QString::number(out.size() + 1), kSptText, text(0),
                               text(1) + QStringLiteral(" - ") + text(2), text(3)},
                              text(4)});
    }
    return out;
}

QString reason(Fate fate)
{
    // Deleted has no reason because finalMessage only asks about rows that were not deleted.
    switch (fate) {
    case Fate::NotLatest: return QStringLiteral("Bukan Pembetulan Terakhir");
    case Fate::OtherTaxpayer: return QStringLiteral("Bukan SPT Wajib Pajak Yang Aktif");
    case Fate::Failed: return QStringLiteral("Terjadi Kesalahan Pada Database");
    case Fate::NotFound: return QStringLiteral("Data SPT Tidak Ditemukan");
    case Fate::Deleted: break;
    }
    return {};
}

// Whether the return's main sheet is stored; a look-up that failed fails.
Platform::Result<bool> mainSheetExists(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                       const Platform::ReturnKey &ret)
{
    const Platform::Result<Platform::Value> count = Statements(con, lib).scalar(
        QStringLiteral("SELECT COUNT(*) FROM DS_FORM_INDUK WHERE NPWP = ? AND KD_FORM = ? AND KD_JENIS_PAJAK = ? "
                       "AND MS_PAJAK = ? AND TH_PAJAK = ? AND KD_PEMBETULAN_KE = ?"),
        {ret.npwp, kMainForm, invoiceList::kTaxKind, ret.period.month, ret.period.year, ret.period.corr});
    if (!count.ok())
        return count.outcome();
    // A count above zero means at least one matching main sheet exists; duplicates still count as
    // present.
    return count->toLongLong() > 0;
}

}  // namespace

Platform::Result<std::vector<ListRow>> allReturns(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    // There is no NPWP condition here, which is why rows of other taxpayers can appear.
    return listed(con, lib,
                  kColumns + QStringLiteral("WHERE KD_FORM = ? AND KD_JENIS_PAJAK = ? ORDER BY TH_PAJAK DESC, "
                                            "MS_PAJAK DESC, KD_PEMBETULAN_KE DESC"),
                  {kMainForm, invoiceList::kTaxKind});
}

Platform::Result<std::vector<ListRow>> returnsOfMonth(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                                      const QString &npwp, const Platform::MonthOfYear &month)
{
    return listed(con, lib,
                  kColumns + QStringLiteral("WHERE NPWP = ? AND KD_FORM = ? AND KD_JENIS_PAJAK = ? AND TH_PAJAK = ? "
                                            "AND MS_PAJAK = ?"),
                  {npwp, kMainForm, invoiceList::kTaxKind, month.year, month.month});
}

std::optional<Platform::ReturnKey> returnOf(const QString &npwp, const QString &periodText, const QString &corrText)
{
    // The split is on " - " exactly: "3 - 2007" gives two parts, while "3-2007" gives one and no
    // key.
    const QStringList period = periodText.split(QStringLiteral(" - "));
    if (period.size() != 2)
        return std::nullopt;
    bool monthOk = false, yearOk = false, corrOk = false;
    // The correction uses plain toInt, so "01" reads as 1; any part that fails to convert makes
    // the whole key nullopt.
    const Platform::ReturnKey key{npwp, {period[0].toInt(&monthOk), period[1].toInt(&yearOk), corrText.toInt(&corrOk)}};
    if (!monthOk || !yearOk || !corrOk)
        return std::nullopt;
    return key;
}

Platform::Result<int> latestCorrection(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                       const Platform::MonthOfYear &month)
{
    const Platform::Result<Platform::Value> latest = Statements(con, lib).scalar(
        QStringLiteral("SELECT MAX(KD_PEMBETULAN_KE) FROM DS_FORM_INDUK WHERE MS_PAJAK = ? AND TH_PAJAK = ? "
                       "AND KD_JENIS_PAJAK = ? AND NPWP = ?"),
        {month.month, month.year, invoiceList::kTaxKind, npwp});
    if (!latest.ok())
        return latest.outcome();
    // MAX over no rows is Null and is read as 0. The statement has no form condition, so every
    // sheet of the period counts.
    return Platform::isNull(*latest) ? 0 : latest->toInt();
}

ReturnRemoval deleteReturn(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                           const ListRow &row)
{
    // A row too short to hold a correction text fails without any outcome to show.
    if (row.texts.size() <= ColCorr)
        return {Fate::Failed, {}};
    const std::optional<Platform::ReturnKey> key = returnOf(row.key, row.texts[ColPeriod], row.texts[ColCorr]);
    if (!key)
        return {Fate::Failed, {}};
    const Platform::ReturnKey &ret = *key;
    // The taxpayer check runs before any query, so another taxpayer's row never touches the
    // database.
    if (ret.npwp != npwp)
        return {Fate::OtherTaxpayer, {}};
    const Platform::Result<int> latest = latestCorrection(con, lib, npwp, ret.period.monthOfYear());
    if (!latest.ok())
        return {Fate::Failed, latest.outcome()};
    // Only a smaller correction is refused. For example, latest 2 and row 1 gives NotLatest, while
    // row 2 goes on.
    if (ret.period.corr < *latest)
        return {Fate::NotLatest, {}};
    // Only a return whose main sheet is there is counted as deleted.
    const Platform::Result<bool> there = mainSheetExists(con, lib, ret);
    if (!there.ok())
        return {Fate::Failed, there.outcome()};
    if (!*there)
        return {Fate::NotFound, {}};
    const invoiceList::Erasure removed = invoiceList::HapusSPTMasa(con, lib, npwp, ret.period);
    // A removal that reports no value counts as Failed, and its outcome is passed along either
    // way.
    return {removed.valueOr(false) ? Fate::Deleted : Fate::Failed, removed.outcome()};
}

Refusal finalMessage(const std::vector<RowFate> &results)
{
    int deleted = 0;
    bool notLatest = false, otherwise = false;
    for (const RowFate &r : results) {
        deleted += r.fate == Fate::Deleted ? 1 : 0;
        notLatest = notLatest || r.fate == Fate::NotLatest;
        otherwise = otherwise || r.fate == Fate::OtherTaxpayer || r.fate == Fate::Failed
                    || r.fate == Fate::NotFound;
    }
    // With no failure of another kind, any NotLatest row picks kNotLatest even if other rows were
    // deleted. An empty run gives kDeleted.
    if (!otherwise)
        return {notLatest ? kNotLatest : kDeleted, mb::Information, kInfoTitle};

    // For example, five rows with three deleted, one NotLatest and one Failed give "... : 3 Data."
    // and "... : 2 Data.", then two reason lines.
    QStringList lines = {QStringLiteral("Data Berhasil Dihapus : %1 Data.").arg(deleted),
                         QStringLiteral("Data Gagal Dihapus : %1 Data.").arg(results.size() - deleted)};
    for (const RowFate &r : results) {
        if (r.fate != Fate::Deleted)
            lines << QStringLiteral("Masa Pajak %1 Pembetulan %2 : %3")
                         .arg(r.row.texts.value(ColPeriod), r.row.texts.value(ColCorr), reason(r.fate));
    }
    return {lines.join(QStringLiteral("\r\n")), mb::Critical, kInfoTitle};
}

}  // namespace Core::returnDeletion
