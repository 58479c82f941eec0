/*
 * Builds the print dialog's rows from the taxpayer's tax kind 132 sheets in DS_FORM_INDUK. The
 * optional filters are appended to the statement together with their bound values. Each stored row
 * then becomes a list row, named through sheetName and keyed by its document kind.
 */
#include "core/returns/PrintList.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "core/Statements.h"

namespace Core::printList {

QString sheetName(const QString &kind)
{
    if (kind == QLatin1String("01"))
        return QStringLiteral("SPT KOVA QEL Induk");
    if (kind == QLatin1String("02"))
        return QStringLiteral("SPT KOVA QEL Lampiran 1");
    if (kind == QLatin1String("03"))
        return QStringLiteral("SPT KOVA QEL Lampiran 2");
    return QString();
}

Platform::Result<std::vector<ListRow>> printableSheets(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                                       const QString &npwp, bool mainSheetsOnly,
                                                       const std::optional<Platform::MonthOfYear> &month)
{
    QString sql = QStringLiteral("SELECT JENIS_DOKUMEN, MS_PAJAK, TH_PAJAK, KD_PEMBETULAN_KE FROM DS_FORM_INDUK "
                                 "WHERE NPWP = ? AND KD_JENIS_PAJAK = '132'");
    // Bound values must follow the placeholders in order: the taxpayer number first, then whatever
    // the optional clauses add.
    Platform::Params params{npwp};
    if (mainSheetsOnly)
        sql += QStringLiteral(" AND JENIS_DOKUMEN = '01'");
    if (month) {
        sql += QStringLiteral(" AND TH_PAJAK = ? AND MS_PAJAK = ?");
        // Year goes before month because the appended clause names TH_PAJAK before MS_PAJAK.
        params << month->year << month->month;
    }
    // The ordering is appended last so that it follows every WHERE clause added above.
    sql += QStringLiteral(" ORDER BY TH_PAJAK DESC, MS_PAJAK DESC, KD_PEMBETULAN_KE DESC, JENIS_DOKUMEN");
    const Platform::Result<Rows> stored = Statements(con, lib).rows(sql, params);
    if (!stored.ok())
        return stored.outcome();
    std::vector<ListRow> rows;
    rows.reserve(stored->size());
    for (const Row &r : *stored) {
        const auto text = [&r](int i) { return Platform::fieldText(r.value(i)); };
        const QString kind = text(0);
        // For example, kind "02", month 3, year 2007 and correction 1 give the texts "SPT KOVA QEL
        // Lampiran 1", "3 - 2007" and "1", with the key "02". A kind sheetName does not know is
        // still listed, with an empty name.
        rows.push_back({{sheetName(kind), text(1) + QStringLiteral(" - ") + text(2), text(3)}, kind});
    }
    return rows;
}

}  // namespace Core::printList
