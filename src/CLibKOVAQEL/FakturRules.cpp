/*
 * Builds the SQL condition fragments, with their bound values, that readers of DAT_FAKTUR share,
 * and evaluates the same visibility rule for a row held in memory. Every fragment passes its alias
 * through prefix before splicing it into the text, while values only ever travel as "?" markers.
 * The params order must therefore follow the order of the markers in the text. listedInCorrection
 * and attachmentInvoices build on CorrVisibilityFilter and append its values after their own. The
 * kind helpers decide how documentNumber addresses one document's versions.
 */
#include "CLibKOVAQEL/FakturRules.h"

#include <QRegularExpression>

#include <stdexcept>

namespace FakturRules {

namespace {

// "A." for an alias, nothing without one. Aliases come from the code, never
// from input; anything but an identifier is a programming error.
QString prefix(const QString &alias)
{
    if (alias.isEmpty())
        return QString();
    // Compiled once and shared by every call; the alias is checked before it can reach the
    // statement text.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(alias).hasMatch())
        throw std::invalid_argument("FakturRules: a table alias must be an identifier");
    return alias + QLatin1Char('.');
}

}  // namespace

SqlFilter CorrVisibilityFilter(int corr, const QString &alias)
{
    const QString p = prefix(alias);
    SqlFilter f;
    // arg fills every %1 with the same prefix. The three markers are, in order, KdPmbtln < ?,
    // FlagSN > ? and KdPmbtln = ?, so corr is bound three times. Example for corr 2: KdPmbtln 1
    // with FlagSN 3 is visible, KdPmbtln 1 with FlagSN 2 is not, and KdPmbtln 2 always is.
    f.sql = QStringLiteral("((%1KdPmbtln < ? AND (%1FlagSN = 0 OR %1FlagSN > ?)) OR %1KdPmbtln = ?)").arg(p);
    f.params = {corr, corr, corr};
    return f;
}

SqlFilter listedInCorrection(int corr, const QString &alias)
{
    const QString p = prefix(alias);
    const SqlFilter vis = CorrVisibilityFilter(corr, alias);
    SqlFilter f;
    f.sql = QStringLiteral("(%1SPTFlag = 0 OR %1SPTFlag = ?) AND ").arg(p) + vis.sql;
    // corr comes first because the SPTFlag marker stands before the visibility text.
    f.params = {corr};
    f.params += vis.params;
    return f;
}

SqlFilter notDeletionMarker(const QString &alias)
{
    return {prefix(alias) + QStringLiteral("SPTFlag = 0"), {}};
}

SqlFilter attachmentInvoices(AttachmentList which, const QString &npwp, const Platform::Period &period)
{
    // No alias, because the statement names the bare table.
    const SqlFilter visible = CorrVisibilityFilter(period.corr);
    SqlFilter s;
    s.sql = QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE NPWP = ? AND MsPjk = ? AND ThPjk = ? AND JnsLamp = ?");
    // Lamp2 binds attachment 2, while Lamp1A and Lamp1B both bind attachment 1 and are told apart
    // below.
    s.params = {npwp, period.month, period.year, which == AttachmentList::Lamp2 ? 2 : 1};
    if (which != AttachmentList::Lamp2) {
        s.sql += QStringLiteral(" AND JnsTransaksi = ?");
        s.params.push_back(which == AttachmentList::Lamp1A ? 1 : 2);
    }
    s.sql += QStringLiteral(" AND ") + notDeletionMarker().sql + QStringLiteral(" AND ") + visible.sql +
             QStringLiteral(" ORDER BY NoSeriFaktur");
    // The visibility values go last because their markers follow all the others; notDeletionMarker
    // adds none.
    s.params += visible.params;
    return s;
}

bool isVisibleInCorrection(std::optional<int> kdPmbtln, std::optional<int> flagSN, int corr)
{
    // Three-valued, as the statement form: a Null operand makes a comparison
    // unknown, and only a true condition selects the row.
    enum class T { False, True, Unknown };
    const auto cmp = [](const std::optional<int> &v, auto pred) {
        if (!v)
            return T::Unknown;
        return pred(*v) ? T::True : T::False;
    };
    const auto orT = [](T a, T b) {
        if (a == T::True || b == T::True)
            return T::True;
        if (a == T::Unknown || b == T::Unknown)
            return T::Unknown;
        return T::False;
    };
    const auto andT = [](T a, T b) {
        if (a == T::False || b == T::False)
            return T::False;
        if (a == T::Unknown || b == T::Unknown)
            return T::Unknown;
        return T::True;
    };
    const T earlier = cmp(kdPmbtln, [corr](int k) { return k < corr; });
    const T active = cmp(flagSN, [](int f) { return f == 0; });
    const T later = cmp(flagSN, [corr](int f) { return f > corr; });
    const T own = cmp(kdPmbtln, [corr](int k) { return k == corr; });
    // Example: KdPmbtln 1, FlagSN Null, corr 2. Here earlier is True, while active and later are
    // Unknown, so the AND is Unknown, own is False and the result is Unknown, giving false as the
    // SQL form would.
    return orT(andT(earlier, orT(active, later)), own) == T::True;
}

bool isNumberedKind(int kind)
{
    switch (kind) {
    case Kind::Standard:
    case Kind::Cancelled:
    case Kind::CancelStandard:
    case Kind::Replacement:
    case Kind::ReplaceStandard:
        return true;
    default:
        return false;
    }
}

// EntryLoad takes kind 41 as well; VersionCopy and ListDelete exclude 41; ImportCheck also
// excludes 51.
bool byBranchAndSerial(KindUse use, int kind)
{
    switch (use) {
    case KindUse::EntryLoad:
        return isNumberedKind(kind);
    case KindUse::VersionCopy:
    case KindUse::ListDelete:
        return kind == Kind::Standard || kind == Kind::Cancelled || kind == Kind::Replacement ||
               kind == Kind::ReplaceStandard;
    case KindUse::ImportCheck:
        return kind == Kind::Standard || kind == Kind::Cancelled || kind == Kind::Replacement;
    }
    // Reached only for a value outside the enum.
    return false;
}

SqlFilter documentNumber(KindUse use, int kind, const QString &branch, const QString &serial, const QString &alias)
{
    const QString p = prefix(alias);
    // Example: kind 51 under ImportCheck is not by branch and serial, so it takes the last form,
    // binding serial and 51.
    if (byBranchAndSerial(use, kind))
        return {QStringLiteral("%1KodeCabang = ? AND %1NoSeriFaktur = ?").arg(p), {branch, serial}};
    if (use == KindUse::VersionCopy)
        return {QStringLiteral("%1KodeCabang = ? AND %1NoSeriFaktur = ? AND %1JnsDokumen = ?").arg(p),
                {branch, serial, kind}};
    return {QStringLiteral("%1NoSeriFaktur = ? AND %1JnsDokumen = ?").arg(p), {serial, kind}};
}

bool importStoresSerialOnly(int kind)
{
    return kind == Kind::CreditNote || kind == Kind::TreatedAsInvoice || kind == Kind::CancelTreated;
}

bool exportLeavesOut(int kind)
{
    return kind == Kind::Replacement;
}

int exportKind(int kind)
{
    return kind == Kind::CancelStandard ? Kind::Cancelled : kind;
}

}  // namespace FakturRules
