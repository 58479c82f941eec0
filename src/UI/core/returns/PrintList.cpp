/*
 * Lists the taxpayer's filed sheets for printing. printableSheets queries the main-form table,
 * optionally narrowed to main sheets and to one month. Each row becomes a list row holding the
 * sheet's display name, "month - year" and the correction, with the document kind kept beside
 * them. sheetName maps the three known kinds to names.
 */
#include "UI/core/returns/PrintList.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"

namespace Core::printList {

QString sheetName(const QString &kind)
{
    if (kind == QLatin1String("01"))
        return QStringLiteral("SPT KOVA QEL Induk");
    if (kind == QLatin1String("02"))
        return QStringLiteral("SPT KOVA QEL Lampiran 1");
    if (kind == QLatin1String("03"))
        return QStringLiteral("SPT KOVA QEL Lampiran 2");
    // Any other kind shows a blank name.
    return QString();
}

std::optional<std::vector<ListRow>> printableSheets(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                                    const QString &npwp, bool mainSheetsOnly,
                                                    const std::optional<Month> &month)
{
    QString sql = QStringLiteral("SELECT JENIS_DOKUMEN, MS_PAJAK, TH_PAJAK, KD_PEMBETULAN_KE FROM DS_FORM_INDUK "
                                 "WHERE NPWP = ? AND KD_JENIS_PAJAK = '132'");
    Platform::Params params{npwp};
    if (mainSheetsOnly)
        sql += QStringLiteral(" AND JENIS_DOKUMEN = '01'");
    if (month) {
        sql += QStringLiteral(" AND TH_PAJAK = ? AND MS_PAJAK = ?");
        // Parameters are appended year first, then month, matching the TH_PAJAK and MS_PAJAK
        // placeholders in that order.
        params << month->year << month->month;
    }
    // The newest period and the highest correction come first, with a period's sheets ordered by
    // kind.
    sql += QStringLiteral(" ORDER BY TH_PAJAK DESC, MS_PAJAK DESC, KD_PEMBETULAN_KE DESC, JENIS_DOKUMEN");
    const Platform::RecordsetPtr rs = lib.getRecordset(con, sql, params);
    // Nothing is returned for a failed query; an empty vector means the query ran but found no
    // rows.
    if (!rs || !rs->isOpen())
        return std::nullopt;
    std::vector<ListRow> rows;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString kind = rs->Fields(0).toString();
        const QString period = rs->Fields(1).toString() + QStringLiteral(" - ") + rs->Fields(2).toString();
        rows.push_back({{sheetName(kind), period, rs->Fields(3).toString()}, kind});
    }
    return rows;
}

}  // namespace Core::printList
