/*
 * Implements the main sheet's load and its typing rules. load opens the taxpayer's PROFILE row and
 * the return's DS_FORM_INDUK header, has the library build a field record from that header, and
 * reads each label, box, note slot, tick and the report date in a step of its own, so that a
 * failure is told and the other steps still run. boxFields, profileColumns and the slot field
 * names map control indexes to field names. notes turns the attachment-text rows into Note values.
 * The typing helpers parse and regroup box texts by the regional number rules.
 */
#include "core/returns/MainSheet.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/Regional.h"
#include "Platform/ResumeNext.h"
#include "core/RunTimeErrors.h"
#include "core/Statements.h"
#include "core/lists/AttachmentTexts.h"
#include "core/returns/MainSheetSupport.h"

#include <algorithm>
#include <cmath>

namespace Core::mainSheet {

namespace Regional = Platform::Regional;
using Platform::RecordsetPtr;

// ------------------------------------------------------------------ shared

namespace support {

// Selects the return's header row by tax kind, taxpayer, document kind, month, year and
// correction; sheetParams binds these in that order.
const QString kSheetQuery = QStringLiteral("SELECT * FROM DS_FORM_INDUK WHERE KD_JENIS_PAJAK = ? AND NPWP = ? "
                                           "AND JENIS_DOKUMEN = ? AND MS_PAJAK = ? AND TH_PAJAK = ? "
                                           "AND KD_PEMBETULAN_KE = ?");
const QString kSchemaKey = QStringLiteral("KOVAQEL");

Platform::Params sheetParams(const Return &r)
{
    // The six binds follow the six placeholders of kSheetQuery in order, with tax kind "132" and
    // document kind "01" fixed.
    return {QStringLiteral("132"), r.npwp, QStringLiteral("01"), r.period.month, r.period.year, r.period.corr};
}

// Binds the return without tax or document kind: taxpayer, month, year and correction.
Platform::Params returnParams(const Return &r) { return {r.npwp, r.period.month, r.period.year, r.period.corr}; }

}  // namespace support

namespace {

// The field of a sheet's FormRecord; reading from a record that is not
// there fails as the platform fails on an object that is not set.
Platform::Result<Platform::Field> fieldOf(const RecordsetPtr &form, const QString &name)
{
    // A null form means dataForm failed, so every field read fails as an unset object and each
    // step tells its own failure.
    if (!form)
        return runTime::objectNotSet();
    return form->Fields(name);
}

// "#,##0;(#,##0)" of a stored amount; Null gives the empty text. A text that
// holds no number is a type mismatch here (Field::toDouble), not shown as it is.
QString sheetAmount(const Platform::Field &f)
{
    // Only a non-Null string is converted here; the result is discarded, because the call is made
    // only so that a text without a number fails before amountText formats it.
    if (!f.isNull() && f.value().typeId() == QMetaType::QString)
        (void)f.toDouble();
    return Regional::amountText(f.value());
}

// "#,##0" of a stored number; Null gives the empty text.
QString numberText(const Platform::Field &f)
{
    // llround rounds half away from zero, so a stored 1234.5 is grouped as 1235.
    return f.isNull() ? QString() : Regional::formatNumber(std::llround(f.toDouble()));
}

// Runs one step of the load, whose read gives a T or a Result<T>: its
// failure is told and leaves `out` empty.
template <class T, class Read>
void readStep(std::optional<T> &out, Read read, Platform::Messages &told)
{
    // keepStepError(told) collects the step's failure, so failures reach the user in the order of
    // the steps.
    Platform::resumeNext(
        [&]() -> Platform::Outcome {
            Platform::Result<T> value = read();
            if (!value.ok())
                return value.outcome();
            // out is set only on success, so a failed step leaves the optional empty and its
            // control unchanged.
            out = std::move(value).value();
            return {};
        },
        Platform::keepStepError(told));
}

// A record set the load reads from. A query that fails tells the library's
// message, and the load goes on with an unopened record set, whose every
// step fails as the platform fails on a closed one.
RecordsetPtr opened(Platform::Result<RecordsetPtr> rs, Platform::Messages &told)
{
    if (rs.ok())
        return std::move(rs).value();
    told.add(rs.failure());
    // An unopened record set rather than null makes each later Fields call fail as on a closed
    // set, and each of those failures is told by its own step.
    return Platform::Recordset::create();
}

}  // namespace

const std::array<QString, kBoxCount> &boxFields()
{
    // The order is the box index: index 1 is JmlA12 (PpnbmA1), index 6 is JmlB2 (PpnbmB), and 9 to
    // 12 are the SSP fields.
    static const std::array<QString, kBoxCount> fields = {
        QStringLiteral("JmlA11"),          QStringLiteral("JmlA12"),        QStringLiteral("JmlA13"),
        QStringLiteral("JmlA22"),          QStringLiteral("JmlA23"),        QStringLiteral("JmlA21"),
        QStringLiteral("JmlB2"),           QStringLiteral("JmlB3"),         QStringLiteral("JmlB1"),
        QStringLiteral("chkLamp2LmbrPPn"), QStringLiteral("chkLamp2RpPPn"), QStringLiteral("chkLamp2LmbrPPnBM"),
        QStringLiteral("chkLamp2RpPPnBM"),
    };
    return fields;
}

// Slot 1 gives chkLamp3 and slot 10 gives chkLamp12, leaving chkLamp1 and chkLamp2 for the two
// attachment ticks.
QString slotTickField(int slot) { return QStringLiteral("chkLamp%1").arg(slot + 2); }
QString slotTextField(int slot) { return QStringLiteral("chkLamp%1Ket").arg(slot + 2); }

const std::array<QString, 4> &profileColumns()
{
    static const std::array<QString, 4> columns = {QStringLiteral("NAMA_WP_PROFILE"), QStringLiteral("NPWP"),
                                                   QStringLiteral("MEREK_USAHA"), QStringLiteral("TELEPON")};
    return columns;
}

QString periodLabel(const Return &r)
{
    return QStringLiteral(": ") + Regional::monthName(r.period.month) + QLatin1Char(' ') + QString::number(r.period.year);
}

QString correctionLabel(const Return &r) { return QStringLiteral(": ") + QString::number(r.period.corr); }

QDate defaultReportDate(const Platform::MonthOfYear &taxMonth)
{
    const auto [month, year] = taxMonth;
    // Month 12 of year Y gives 20 January of Y+1; month 5 gives 20 June of the same year.
    return month == 12 ? QDate(year + 1, 1, 20) : QDate(year, month + 1, 20);
}

// ------------------------------------------------------------------ the notes

Platform::Result<std::vector<Note>> notes(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    const auto rows = Core::attachmentTexts::rows(con, lib);
    if (!rows.ok())
        return rows.outcome();
    std::vector<Note> out;
    for (const ListRow &row : *rows)
        out.push_back({static_cast<qint16>(row.key.toInt()), row.texts.value(1)});
    return out;
}

bool tickedAtLoad(const std::vector<QString> &slotTexts, const QString &noteText)
{
    // The comparison is exact, so a slot text that differs in case or blanks leaves the note
    // unticked.
    return std::find(slotTexts.begin(), slotTexts.end(), noteText) != slotTexts.end();
}

// ------------------------------------------------------------------ loading

Sheet load(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const Return &r)
{
    Sheet s;
    Platform::Messages &told = s.told;
    const Statements db(con, lib);
    const RecordsetPtr profile = opened(db.open(QStringLiteral("SELECT * FROM PROFILE WHERE NPWP = ?"), {r.npwp}), told);
    for (std::size_t i = 0; i < s.profile.size(); ++i)
        readStep(s.profile[i], [&] { return QStringLiteral(": ") + profile->Fields(profileColumns()[i]).toString(); },
                 told);

    const RecordsetPtr header = opened(db.open(support::kSheetQuery, support::sheetParams(r)), told);
    // A failed header query still reaches dataForm as an unopened record set, so both failures are
    // told.
    Platform::Result<RecordsetPtr> built = lib.dataForm(con, support::kSchemaKey, header);
    if (!built.ok())
        told.add(built.failure());
    const RecordsetPtr form = built.ok() ? std::move(built).value() : nullptr;
    const auto field = [&form](const QString &name) { return fieldOf(form, name); };

    for (int i = 0; i < kBoxCount; ++i) {
        readStep(s.boxes[i], [&]() -> Platform::Result<QString> {
            const Platform::Result<Platform::Field> f = field(boxFields()[i]);
            if (!f.ok())
                return f.outcome();
            // The PPnBM slips show nothing while they hold 0.
            if (i >= PpnbmSheets && (f->isNull() || f->toDouble() == 0))
                return QString();
            return sheetAmount(*f);
        }, told);
    }
    for (int i = 0; i < kSspBoxCount; ++i) {
        // These reads pass no told list; a failed one leaves storedSsp[i] empty.
        Platform::resumeNext([&]() -> Platform::Outcome {
            const Platform::Result<Platform::Field> f = field(boxFields()[kFirstSspBox + i]);
            if (!f.ok())
                return f.outcome();
            s.storedSsp[i] = numberText(*f);
            return {};
        });
    }
    // Attached unless the sheet says 0; a signer only when the sheet says so.
    const auto attached = [&](const char *name) -> Platform::Result<bool> {
        const Platform::Result<Platform::Field> f = field(QString::fromLatin1(name));
        if (!f.ok())
            return f.outcome();
        // A Null field counts as attached; only a stored nonzero or zero decides otherwise.
        return f->isNull() || f->toDouble() != 0;
    };
    const auto signs = [&](const char *name) -> Platform::Result<bool> {
        const Platform::Result<Platform::Field> f = field(QString::fromLatin1(name));
        if (!f.ok())
            return f.outcome();
        // Unlike attached, a Null field here counts as not signing.
        return !f->isNull() && f->toDouble() != 0;
    };
    readStep(s.lamp1, [&] { return attached("chkLamp1"); }, told);
    readStep(s.lamp2, [&] { return attached("chkLamp2"); }, told);
    for (int slot = 1; slot <= kNoteSlots; ++slot) {
        std::optional<QString> text;
        readStep(text, [&]() -> Platform::Result<QString> {
            const Platform::Result<Platform::Field> f = field(slotTextField(slot));
            if (!f.ok())
                return f.outcome();
            return f->toString();
        }, told);
        // Unreadable slots are skipped, so a position in slotTexts need not match the slot number.
        if (text)
            s.slotTexts.push_back(*text);
    }
    readStep(s.kuasa, [&] { return signs("OptKuasa"); }, told);
    readStep(s.pengurus, [&] { return signs("OptPengurus"); }, told);
    readStep(s.reportDate, [&]() -> Platform::Result<QDate> {
        const Platform::Result<Platform::Field> f = field(QStringLiteral("TglSPT"));
        if (!f.ok())
            return f.outcome();
        const QString stored = f->toString();
        // An empty stored date gives the default; a text that does not parse fails as a type
        // mismatch and the picker keeps its value.
        if (stored.isEmpty())
            return defaultReportDate(r.period.monthOfYear());
        const std::optional<QDate> d = Regional::parseDate(stored);
        if (!d)
            return runTime::typeMismatch();
        return *d;
    }, told);
    return s;
}

// ------------------------------------------------------------------ typing

bool reachesSspBox(int keyAscii) { return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8; }

std::optional<QString> enteredText(const QString &text)
{
    if (text.isEmpty())
        return text;
    const std::optional<double> n = Regional::parseNumber(text);
    // NaN, infinities and magnitudes of 9.2e18 or more are refused, since llround would leave the
    // long long range.
    if (!n || !std::isfinite(*n) || std::fabs(*n) >= 9.2e18)
        return std::nullopt;
    return Regional::formatNumber(std::llround(*n));
}

std::optional<QString> leftText(const QString &text)
{
    const std::optional<double> n = Regional::parseNumber(text);
    // A fraction such as "12.5" gives nullopt so the box keeps it, while "1200" is grouped by
    // enteredText.
    if (!n || *n != std::floor(*n))
        return std::nullopt;
    return enteredText(text);
}

bool ppnbmSlipsApply(const QString &a1Text, const QString &bText)
{
    const auto above = [](const QString &t) {
        const std::optional<double> n = Regional::parseNumber(t);
        return n && *n > 0;
    };
    // A text that does not parse counts as not above zero, so the slips open only on a parsed
    // amount above 0.
    return above(a1Text) || above(bText);
}

}  // namespace Core::mainSheet
