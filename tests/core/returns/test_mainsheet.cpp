// The main sheet of a return: what its load reads (the SSP and PPnBM rules,
// the attachment and signer boxes, the report date), the checks of its Save
// command, and the save: the stored sheet field by field, the notes, the
// amounts a posting changed meanwhile, and all or nothing on a failure.

#include "TestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/Regional.h"
#include "core/returns/MainSheet.h"
#include "core/returns/Posting.h"

#include <map>

namespace {

namespace ms = Core::mainSheet;
namespace mb = Platform::mb;

// Tests Core::mainSheet. load reads a return's main sheet (the DS_FORM_INDUK row of kind '01'
// whose DAT_FORM holds ";"-joined fields) into boxes, ticks, signers, report date, slot texts and
// profile labels. check validates the Entries before a save, in a fixed order, and save writes the
// sheet and the Detail_Lampiran notes. The fixture builds returns by calling Core::posting::post,
// and it edits stored fields by name through stored and store, which zip DAT_FORM with fieldNames.
// The clock is fixed to 5 June 2007, and each test checks that the scripted message box stayed
// empty while failures come back as told lists or Verdicts.
const QString kNpwp = QStringLiteral("012345678901234");
// The text told for each step on a record set that has no current record.
const QString kNoCurrentRecord = QStringLiteral(
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current "
    "record.");

// The main sheet's fields in their stored order.
QStringList fieldNames()
{
    // This order must match DAT_FORM's fields. stored zips the split text with these names, so a
    // wrong entry mislabels every later field and fails the size check.
    QStringList names = {"NPWP", "MS_PAJAK", "TH_PAJAK", "KD_PEMBETULAN_KE", "JmlA11", "JmlA12", "JmlA13",
                         "JmlA21", "JmlA22", "JmlA23", "JmlB1", "JmlB2", "JmlB3", "chkLamp1", "chkLamp2",
                         "chkLamp2LmbrPPn", "chkLamp2RpPPn", "chkLamp2LmbrPPnBM", "chkLamp2RpPPnBM"};
    // Slots 3 to 12 each add a tick field and a text field. Note slot n uses chkLamp(n+2): slot 1
    // is chkLamp3 and slot 2 is chkLamp4.
    for (int slot = 3; slot <= 12; ++slot)
        names << QStringLiteral("chkLamp%1").arg(slot) << QStringLiteral("chkLamp%1Ket").arg(slot);
    names << "OptKuasa" << "OptPengurus" << "TglSPT";
    return names;
}

using Values = std::map<QString, QString>;

class CoreMainSheetTest : public TestSupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The first load case expects 5 June 2007 as its report date, the date of this clock.
        Platform::Regional::setClock(QDateTime(QDate(2007, 6, 5), QTime(9, 0)));
        // MEREK_USAHA is NULL, so its label shows as ": ".
        con->Execute(QStringLiteral("INSERT INTO PROFILE (NPWP, NAMA_WP_PROFILE, MEREK_USAHA, TELEPON) "
                                    "VALUES (?, 'PT Pemungut', NULL, '021-555')"),
                     {kNpwp});
    }
    void TearDown() override
    {
        Platform::Regional::setClock(QDateTime());
        DatabaseTest::TearDown();
    }

    // Returns default to May 2007, correction 0.
    ms::Return ret(int month = 5, int corr = 0) const { return {kNpwp, {month, 2007, corr}, true}; }

    // The return's three sheets, made as posting makes them.
    void makeReturn(const ms::Return &r)
    {
        // post must report nothing. Calling it again after adding invoices sums them into the
        // existing sheet's amounts.
        ASSERT_TRUE(Core::posting::post(con, lib, kNpwp, {r.period.month, r.period.year, r.period.corr}, true, {}).empty());
    }
    void invoice(const ms::Return &r, double ppn, double ppnbm)
    {
        // The "07" prefix and an eight-digit counter give each invoice a unique serial.
        TestSupport::InvoiceRow()
            .NPWP(kNpwp).NoSeriFaktur(QStringLiteral("07%1").arg(++serial_, 8, 10, QLatin1Char('0'))).JnsLamp(1)
            .JnsTransaksi(1).JnsDokumen(1).period(r.period.month, r.period.year, r.period.corr).JmlDPP(1000).JmlPPN(ppn).JmlPPnBM(ppnbm)
            .SPTFlag(0).FlagSN(0).FlagMod(0)
            .insert(con);
    }

    // The stored values of the return's main sheet by field name.
    Values stored(const ms::Return &r)
    {
        // Reads the one main-sheet row of the return. An empty map means the row is missing.
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT DAT_FORM FROM DS_FORM_INDUK WHERE NPWP = ? AND JENIS_DOKUMEN = '01' "
                                "AND MS_PAJAK = ? AND TH_PAJAK = ? AND KD_PEMBETULAN_KE = ?"),
                 con, {r.npwp, r.period.month, r.period.year, r.period.corr});
        Values v;
        if (rs->EOF_())
            return v;
        const QStringList texts = rs->Fields(0).toString().split(QLatin1Char(';'));
        const QStringList names = fieldNames();
        EXPECT_EQ(texts.size(), names.size());
        for (int i = 0; i < names.size() && i < texts.size(); ++i)
            v[names[i]] = texts[i];
        return v;
    }
    // Replaces stored fields of the main sheet.
    void store(const ms::Return &r, const Values &changes)
    {
        // Rewrites the whole DAT_FORM: the current values are overlaid with the changes and joined
        // in field order. operator[] makes any field missing from the map empty.
        Values v = stored(r);
        for (const auto &[name, text] : changes)
            v[name] = text;
        QStringList texts;
        for (const QString &name : fieldNames())
            texts << v[name];
        con->Execute(QStringLiteral("UPDATE DS_FORM_INDUK SET DAT_FORM = ? WHERE NPWP = ? AND JENIS_DOKUMEN = '01' "
                                    "AND MS_PAJAK = ? AND TH_PAJAK = ? AND KD_PEMBETULAN_KE = ?"),
                     {texts.join(QLatin1Char(';')), r.npwp, r.period.month, r.period.year, r.period.corr});
    }
    // The return's notes as "kode:text", in insertion order.
    QStringList noteRows(const ms::Return &r)
    {
        // ORDER BY rowid lists the notes in the order save inserted them.
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT kode, Keterangan FROM Detail_Lampiran WHERE NPWP = ? AND ms_pajak = ? "
                                "AND th_pajak = ? AND pembetulan = ? ORDER BY rowid"),
                 con, {r.npwp, r.period.month, r.period.year, r.period.corr});
        QStringList out;
        for (; !rs->EOF_(); rs->MoveNext())
            out << rs->Fields(0).toString() + QLatin1Char(':') + rs->Fields(1).toString();
        return out;
    }

    // Notes with codes 1 to count and texts "Lampiran i", ticked when i is in the list.
    static std::vector<ms::Entries::Entry> entries(int count, const std::vector<int> &ticked)
    {
        std::vector<ms::Entries::Entry> out;
        for (int i = 1; i <= count; ++i)
            out.push_back({{static_cast<qint16>(i), QStringLiteral("Lampiran %1").arg(i)},
                           std::find(ticked.begin(), ticked.end(), i) != ticked.end()});
        return out;
    }
    // The 20 June report date lies in the month after May, so these entries pass check for the
    // default return.
    static ms::Entries plainEntries()
    {
        ms::Entries e;
        e.reportDate = QDate(2007, 6, 20);
        e.pengurus = true;
        return e;
    }

    Platform::ScriptedMessages &shown() { return **msgs; }

    ClsKOVAQEL lib;
    int serial_ = 0;
};

// ---------------------------------------------------------------- loading

TEST_F(CoreMainSheetTest, TheLoadFillsEveryControlByTheRulesOfItsField)
{
    struct Case {
        const char *name;
        int month;
        Values stored;
        std::vector<std::pair<int, QString>> boxes;  // index, text
        std::array<QString, 4> storedSsp;
        bool lamp1, lamp2, kuasa, pengurus;
        QDate date;
    };
    // The indexes are load's box order, with box 0 being JmlA11. In the second case, "12,6" shows
    // as "13", -2500 as "(2.500)", and the slip amounts are grouped. The third case shows that
    // empty attachment fields are ticked, empty signers are not, and an empty date falls back to
    // the default.
    const Case cases[] = {
        {"as posting creates it, May",
         5,
         {},
         {{0, "0"}, {9, "0"}, {10, "0"}, {11, ""}, {12, ""}},
         {"0", "0", "0", "0"},
         false, false, false, true,
         QDate(2007, 6, 5)},
        {"amounts, slips and boxes as stored",
         5,
         {{"JmlA11", "1500000"}, {"JmlB2", "-2500"}, {"JmlA21", "12,6"}, {"chkLamp1", "1"}, {"chkLamp2", "1"},
          {"chkLamp2LmbrPPn", "2"}, {"chkLamp2RpPPn", "1500000"}, {"chkLamp2LmbrPPnBM", "3"},
          {"chkLamp2RpPPnBM", "0"}, {"OptKuasa", "1"}, {"OptPengurus", "0"}, {"TglSPT", "15/07/2007"}},
         {{0, "1.500.000"}, {6, "(2.500)"}, {5, "13"}, {9, "2"}, {10, "1.500.000"}, {11, "3"}, {12, ""}},
         {"2", "1.500.000", "3", "0"},
         true, true, true, false,
         QDate(2007, 7, 15)},
        {"empty attachment boxes are ticked, empty signers not; May's default date",
         5,
         {{"chkLamp1", ""}, {"chkLamp2", ""}, {"OptKuasa", ""}, {"OptPengurus", ""}, {"TglSPT", ""},
          {"chkLamp2LmbrPPnBM", ""}},
         {{11, ""}},
         {"0", "0", "", "0"},
         true, true, false, false,
         QDate(2007, 6, 20)},
        {"December's default date lies in January of the next year",
         12,
         {{"TglSPT", ""}},
         {},
         {"0", "0", "0", "0"},
         false, false, false, true,
         QDate(2008, 1, 20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no sheet, so makeReturn creates a fresh one before store edits it.
        con->Execute(QStringLiteral("DELETE FROM DS_FORM_INDUK"));
        const ms::Return r = ret(c.month);
        makeReturn(r);
        store(r, c.stored);
        const ms::Sheet s = ms::load(con, lib, r);
        for (const auto &[box, text] : c.boxes) {
            // A box is set only when load filled it.
            ASSERT_TRUE(s.boxes[box]) << box;
            EXPECT_EQ(*s.boxes[box], text) << box;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(s.storedSsp[i].value_or("<none>"), c.storedSsp[i]) << i;
        EXPECT_EQ(s.lamp1, c.lamp1);
        EXPECT_EQ(s.lamp2, c.lamp2);
        EXPECT_EQ(s.kuasa, c.kuasa);
        EXPECT_EQ(s.pengurus, c.pengurus);
        EXPECT_EQ(s.reportDate, c.date);
        EXPECT_TRUE(shown().messages().empty()) << shown().texts().join(" | ").toStdString();
    }
}

TEST_F(CoreMainSheetTest, TheLabelsShowTheProfileAndTheReturn)
{
    const ms::Return r = ret(5, 2);
    makeReturn(r);
    store(r, {{"chkLamp3Ket", "Surat A"}, {"chkLamp9Ket", "Surat B"}});
    const ms::Sheet s = ms::load(con, lib, r);
    // Each label is the profile value after ": ", so the NULL MEREK_USAHA gives ": ".
    const std::array<QString, 4> labels = {": PT Pemungut", ": 012345678901234", ": ", ": 021-555"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.profile[i].value_or("<none>"), labels[i]) << i;
    EXPECT_EQ(ms::periodLabel(r), QStringLiteral(": Mei 2007"));
    EXPECT_EQ(ms::correctionLabel(r), QStringLiteral(": 2"));
    // There are ten slots: slotTexts[0] comes from chkLamp3Ket and slotTexts[6] from chkLamp9Ket.
    ASSERT_EQ(s.slotTexts.size(), 10u);
    EXPECT_EQ(s.slotTexts[0], QStringLiteral("Surat A"));
    EXPECT_EQ(s.slotTexts[6], QStringLiteral("Surat B"));
    // Any slot ticks a note of the same text, exactly.
    EXPECT_TRUE(ms::tickedAtLoad(s.slotTexts, QStringLiteral("Surat B")));
    // The comparison is exact, so a changed case or a trailing space does not match.
    EXPECT_FALSE(ms::tickedAtLoad(s.slotTexts, QStringLiteral("Surat b ")));
}

TEST_F(CoreMainSheetTest, AReturnWithoutItsMainSheetReportsEveryValueAndFillsNothing)
{
    // Without makeReturn there is no sheet row. Load still reads the profile and tells one failure
    // for each of the 28 reads: 13 boxes, 2 attachment ticks, 10 slots, 2 signers and the date.
    const ms::Sheet s = ms::load(con, lib, ret());
    for (const auto &box : s.boxes)
        EXPECT_FALSE(box);
    EXPECT_FALSE(s.lamp1 || s.lamp2 || s.kuasa || s.pengurus || s.reportDate);
    EXPECT_TRUE(s.slotTexts.empty());
    EXPECT_TRUE(s.profile[0]);
    // 13 boxes, 2 attachment boxes, 10 slots, 2 signers, the date: told for
    // the window to show, nothing shown here.
    ASSERT_EQ(s.told.size(), 28u);
    for (const Platform::Failure &f : s.told) {
        EXPECT_EQ(f.text, kNoCurrentRecord);
        EXPECT_EQ(f.style, mb::OKOnly);
        EXPECT_TRUE(f.title.isEmpty());
    }
    EXPECT_TRUE(shown().messages().empty());
}

TEST_F(CoreMainSheetTest, AQueryThatFailsIsToldFirstAndEveryStepAfterIt)
{
    makeReturn(ret());
    con->Execute(QStringLiteral("ALTER TABLE DS_FORM_INDUK RENAME TO DS_FORM_INDUK_GONE"));
    // Only the sheet table is gone, so the profile still loads.
    const ms::Sheet s = ms::load(con, lib, ret());
    EXPECT_TRUE(s.profile[0]);
    for (const auto &box : s.boxes)
        EXPECT_FALSE(box);
    // The library's message of the sheet's query, then each of the 28 steps
    // on the empty field record built from the unopened record set.
    ASSERT_EQ(s.told.size(), 29u);
    EXPECT_EQ(s.told[0].title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(s.told[0].style, mb::Critical);
    for (std::size_t i = 1; i < s.told.size(); ++i)
        EXPECT_EQ(s.told[i].text, kNoCurrentRecord) << i;
    EXPECT_TRUE(shown().messages().empty());
}

TEST(CoreMainSheetRules, TypingAndThePpnbmRule)
{
    // Digits and key 8 (ASCII backspace) reach an SSP box. Letters, punctuation, a sign, a space
    // and Enter (13) do not.
    for (int key : {int('0'), int('5'), int('9'), 8})
        EXPECT_TRUE(ms::reachesSspBox(key)) << key;
    for (int key : {int('a'), int('.'), int(','), int('-'), int(' '), 13})
        EXPECT_FALSE(ms::reachesSspBox(key)) << key;

    // Entered text is digit-grouped: already grouped text passes unchanged and empty stays empty,
    // while text with a letter gives no text.
    const std::pair<QString, std::optional<QString>> entered[] = {
        {"1500000", QString("1.500.000")}, {"", QString("")}, {"1.500.000", QString("1.500.000")},
        {"0", QString("0")},               {"12a", std::nullopt},
    };
    for (const auto &[text, want] : entered)
        EXPECT_EQ(ms::enteredText(text), want) << text.toStdString();
    // Left by Tab or a click: a whole number grouped, a fraction kept as typed.
    const std::pair<QString, std::optional<QString>> left[] = {
        {"4627777", QString("4.627.777")}, {"", std::nullopt}, {"4.627.777", QString("4.627.777")},
        {"0", QString("0")},               {"12a", std::nullopt}, {"1,5", std::nullopt},
    };
    // On leaving, empty text also gives nothing, and a comma fraction such as "1,5" gives nothing
    // as well.
    for (const auto &[text, want] : left)
        EXPECT_EQ(ms::leftText(text), want) << text.toStdString();

    struct Case {
        QString a1, b;
        bool open;
    };
    // The PPnBM slips open only when one of the two amounts is above zero: "1" or "1.000" opens
    // them, but "(500)" with "0" does not, and neither do two empty texts.
    const Case rule[] = {{"0", "0", false}, {"0", "1.000", true}, {"1", "0", true}, {"(500)", "0", false},
                         {"", "", false}};
    for (const Case &c : rule)
        EXPECT_EQ(ms::ppnbmSlipsApply(c.a1, c.b), c.open) << c.a1.toStdString() << " " << c.b.toStdString();

    // The default is the 20th of the month after the tax month, rolling into the next year after
    // December.
    EXPECT_EQ(ms::defaultReportDate({5, 2007}), QDate(2007, 6, 20));
    EXPECT_EQ(ms::defaultReportDate({12, 2007}), QDate(2008, 1, 20));
}

// ---------------------------------------------------------------- checks

TEST(CoreMainSheetRules, TheChecksInTheirOrder)
{
    struct Case {
        const char *name;
        int month;
        bool lamp2, ppnbmOpen;
        std::array<QString, 4> ssp;
        QDate date;
        QString message;  // empty: passes
        int focus;
    };
    // The checks run in order: with attachment 2, PPN sheets, then (only when open) PPnBM sheets,
    // then PPN rupiah, then PPnBM rupiah, and last the report date. The first refusal wins, is
    // Critical and titled "Konfirmasi", and focuses its box.
    const QDate june20(2007, 6, 20);
    // The date must lie in a month after the tax month: for May, 31 May and 30 April fail while 1
    // June passes. For December, 15 January 2008 passes.
    const Case cases[] = {
        {"no SSP: only the date counts", 5, false, true, {"x", "", "", ""}, june20, "", -1},
        {"PPN sheets 0, whatever the rupiah", 5, true, false, {"0", "1.500.000", "", ""}, june20,
         ms::kNoPpnSheets, ms::PpnSheets},
        {"PPnBM sheets 0 with the PPnBM boxes open", 5, true, true, {"1", "100", "0", "5"}, june20,
         ms::kNoPpnbmSheets, ms::PpnbmSheets},
        {"PPN rupiah 0", 5, true, true, {"2", "0", "1", "0"}, june20, ms::kNoPpnRupiah, ms::PpnRupiah},
        {"PPnBM rupiah 0", 5, true, true, {"1", "100", "2", "0"}, june20, ms::kNoPpnbmRupiah, ms::PpnbmRupiah},
        {"closed PPnBM boxes are not checked", 5, true, false, {"1", "1.500.000", "", ""}, june20, "", -1},
        {"all slips filled", 5, true, true, {"1", "100", "2", "25.000"}, june20, "", -1},
        {"a date in the tax month", 5, false, false, {"", "", "", ""}, QDate(2007, 5, 31),
         ms::kReportDateInvalid, ms::ReportDate},
        {"the first day of the next month", 5, false, false, {"", "", "", ""}, QDate(2007, 6, 1), "", -1},
        {"an earlier month", 5, false, false, {"", "", "", ""}, QDate(2007, 4, 30), ms::kReportDateInvalid,
         ms::ReportDate},
        {"December: January passes", 12, false, false, {"", "", "", ""}, QDate(2008, 1, 15), "", -1},
        {"December: December fails", 12, false, false, {"", "", "", ""}, QDate(2007, 12, 31),
         ms::kReportDateInvalid, ms::ReportDate},
        {"the slips come before the date", 5, true, false, {"0", "", "", ""}, QDate(2007, 5, 1), ms::kNoPpnSheets,
         ms::PpnSheets},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ms::Entries e;
        e.lamp2 = c.lamp2;
        e.ppnbmOpen = c.ppnbmOpen;
        e.ssp = c.ssp;
        e.reportDate = c.date;
        // check reads only the entries and the return's period; no database is involved.
        const Core::Verdict v = ms::check(e, {kNpwp, {c.month, 2007, 0}, true});
        if (c.message.isEmpty()) {
            EXPECT_TRUE(v.ok()) << v.failure().text.toStdString();
            continue;
        }
        ASSERT_FALSE(v.ok());
        EXPECT_EQ(v.failure().text, c.message);
        EXPECT_EQ(v.failure().style, mb::Critical);
        EXPECT_EQ(v.failure().title, QStringLiteral("Konfirmasi"));
        EXPECT_EQ(v.failure().focus, c.focus);
    }
}

// A slip box is read when its check is reached: the first box read that
// holds no number refuses with the conversion error, focused on it; a check
// that refuses first, or a box no check reads, leaves it unread.
TEST(CoreMainSheetRules, AnEmptiedSlipBoxIsAConversionError)
{
    struct Case {
        const char *name;
        bool lamp2, ppnbmOpen;
        std::array<QString, 4> ssp;
        int focus;        // of the conversion error; -1: none
        QString refusal;  // without a conversion error: the check's message, empty when it passes
    };
    // Boxes are read in check order, namely PPN sheets, PPnBM sheets, PPN rupiah, PPnBM rupiah,
    // and the first unreadable box gets the focus. "1","","","1" fails on the PPnBM sheets before
    // the empty PPN rupiah is reached.
    const Case cases[] = {
        {"the PPN rupiah emptied", true, true, {"1", "", "1", "1"}, ms::PpnRupiah, ""},
        {"every box empty: the PPN sheets first", true, true, {"", "", "", ""}, ms::PpnSheets, ""},
        {"the PPnBM sheets before the PPN rupiah", true, true, {"1", "", "", "1"}, ms::PpnbmSheets, ""},
        {"the PPnBM rupiah last", true, true, {"1", "1", "1", "x"}, ms::PpnbmRupiah, ""},
        {"closed PPnBM boxes are not read", true, false, {"1", "x", "y", "z"}, ms::PpnRupiah, ""},
        {"no slips attached: no box is read", false, true, {"x", "", "", ""}, -1, ""},
        {"PPN sheets 0 refuse before an empty box is read", true, true, {"0", "", "", ""}, -1,
         ms::kNoPpnSheets},
        {"PPnBM sheets 0 refuse before the PPN rupiah is read", true, true, {"1", "", "0", ""}, -1,
         ms::kNoPpnbmSheets},
        {"a PPN rupiah above 0 passes", true, false, {"1", "5", "", ""}, -1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ms::Entries e;
        e.lamp2 = c.lamp2;
        e.ppnbmOpen = c.ppnbmOpen;
        e.reportDate = QDate(2007, 6, 20);
        e.ssp = c.ssp;
        // Brace elision fills the period with 5, 2007 and 0, the same as the nested form.
        const Core::Verdict v = ms::check(e, {kNpwp, 5, 2007, 0, true});
        // A conversion error is "Type mismatch" with OKOnly style and no title, unlike the
        // Critical refusals of the checks.
        if (c.focus >= 0) {
            ASSERT_FALSE(v.ok());
            EXPECT_EQ(v.failure().text, QStringLiteral("Type mismatch"));
            EXPECT_EQ(v.failure().style, mb::OKOnly);
            EXPECT_TRUE(v.failure().title.isEmpty());
            EXPECT_EQ(v.failure().focus, c.focus);
        } else if (c.refusal.isEmpty()) {
            EXPECT_TRUE(v.ok()) << v.failure().text.toStdString();
        } else {
            ASSERT_FALSE(v.ok());
            EXPECT_EQ(v.failure().text, c.refusal);
        }
    }
}

// ---------------------------------------------------------------- saving

TEST_F(CoreMainSheetTest, TheSaveStoresTheUsersFieldsAndTheTickedNotes)
{
    // Reposting after the invoice sets JmlA11 to 100, which the save must keep.
    const ms::Return r = ret();
    makeReturn(r);
    invoice(r, 100, 10);
    makeReturn(r);
    // Another correction's notes stay as they are.
    con->Execute(QStringLiteral("INSERT INTO Detail_Lampiran VALUES (?, 5, 2007, 1, 7, 'Lain')"), {kNpwp});
    const Values before = stored(r);

    ms::Entries e = plainEntries();
    // Grouped slip texts are stored without dots, so "1.500.000" becomes "1500000".
    e.ssp = {"2", "1.500.000", "1", "25.000"};
    e.ppnbmOpen = true;
    e.lamp1 = e.lamp2 = e.kuasa = true;
    e.pengurus = false;
    // Only note 2 is ticked, so slot 2 (chkLamp4) gets a tick and its text, and a single note row
    // is stored.
    e.notes = entries(3, {2});
    ASSERT_TRUE(ms::save(con, lib, r, e).empty());
    EXPECT_TRUE(shown().messages().empty()) << shown().texts().join(" | ").toStdString();

    Values want = before;
    // Only these fields change; every other field, the amounts included, must stay as posting left
    // it.
    const Values changed = {{"chkLamp1", "1"}, {"chkLamp2", "1"}, {"chkLamp2LmbrPPn", "2"},
                            {"chkLamp2RpPPn", "1500000"}, {"chkLamp2LmbrPPnBM", "1"}, {"chkLamp2RpPPnBM", "25000"},
                            {"chkLamp4", "1"}, {"chkLamp4Ket", "Lampiran 2"}, {"OptKuasa", "1"},
                            {"OptPengurus", "0"}, {"TglSPT", "20/06/2007"}};
    for (const auto &[name, text] : changed)
        want[name] = text;
    const Values got = stored(r);
    for (const QString &name : fieldNames())
        EXPECT_EQ(got.at(name), want.at(name)) << name.toStdString();
    EXPECT_EQ(got.at("JmlA11"), QStringLiteral("100"));
    EXPECT_EQ(noteRows(r), QStringList{"2:Lampiran 2"});
    EXPECT_EQ(noteRows(ret(5, 1)), QStringList{"7:Lain"});

    // Saving again gives the same rows and the same sheet.
    ASSERT_TRUE(ms::save(con, lib, r, e).empty());
    EXPECT_EQ(stored(r), got);
    EXPECT_EQ(noteRows(r), QStringList{"2:Lampiran 2"});
}

TEST_F(CoreMainSheetTest, ASheetStoredWithTheShortTaxpayerNumberLoadsAndSavesAsAWholeOne)
{
    const ms::Return r = ret();
    makeReturn(r);
    invoice(r, 100, 10);
    makeReturn(r);
    store(r, {{"chkLamp2RpPPn", "1500000"}, {"TglSPT", "20/06/2007"}});
    const Values whole = stored(r);
    const ms::Sheet wholeSheet = ms::load(con, lib, r);
    // The sheet's number loses its leading zero, yet load must give the same boxes, slips and
    // date.
    store(r, {{"NPWP", kNpwp.mid(1)}});  // the leading zero dropped, as sheets stored earlier carry it
    const ms::Sheet shortSheet = ms::load(con, lib, r);
    EXPECT_EQ(shortSheet.boxes, wholeSheet.boxes);
    EXPECT_EQ(shortSheet.storedSsp, wholeSheet.storedSsp);
    EXPECT_EQ(shortSheet.reportDate, wholeSheet.reportDate);

    ms::Entries e = plainEntries();
    e.reportDate = QDate(2007, 6, 20);
    ASSERT_TRUE(ms::save(con, lib, r, e).empty());
    const Values got = stored(r);
    // The save writes the whole number back and keeps the amounts and the date.
    EXPECT_EQ(got.at("NPWP"), kNpwp);
    EXPECT_EQ(got.at("JmlA11"), whole.at("JmlA11"));
    EXPECT_EQ(got.at("TglSPT"), whole.at("TglSPT"));
    EXPECT_TRUE(shown().messages().empty()) << shown().texts().join(" | ").toStdString();
}

TEST_F(CoreMainSheetTest, TheNoteSlotsFollowTheList)
{
    struct Case {
        const char *name;
        int count;
        std::vector<int> ticked;
        QStringList rows;
        // Maps a slot to the text expected there.
        std::map<int, QString> filled;  // slot -> text of a ticked slot; every other slot 0 and empty
    };
    // Only ten slots exist, so notes 11 and 12 are stored as rows but take no slot.
    const Case cases[] = {
        {"none ticked", 3, {}, {}, {}},
        {"the second of three", 3, {2}, {"2:Lampiran 2"}, {{2, "Lampiran 2"}}},
        {"twelve notes: those past the tenth slot are stored without a slot",
         12,
         {1, 10, 11, 12},
         {"1:Lampiran 1", "10:Lampiran 10", "11:Lampiran 11", "12:Lampiran 12"},
         {{1, "Lampiran 1"}, {10, "Lampiran 10"}}},
    };
    const ms::Return r = ret();
    makeReturn(r);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every slot filled before, so that the save must clear them.
        Values full;
        // Every slot is filled first, so the save has to clear each unticked slot to "0" and an
        // empty text.
        for (int slot = 1; slot <= 10; ++slot) {
            full[ms::slotTickField(slot)] = "1";
            full[ms::slotTextField(slot)] = "Lama";
        }
        store(r, full);
        ms::Entries e = plainEntries();
        e.notes = entries(c.count, c.ticked);
        ASSERT_TRUE(ms::save(con, lib, r, e).empty());
        EXPECT_TRUE(shown().messages().empty());
        EXPECT_EQ(noteRows(r), c.rows);
        const Values got = stored(r);
        for (int slot = 1; slot <= 10; ++slot) {
            const auto it = c.filled.find(slot);
            // Each slot follows its note's number, so note 10 lands in slot 10 even though slots 3
            // to 9 stay empty.
            EXPECT_EQ(got.at(ms::slotTickField(slot)), it == c.filled.end() ? "0" : "1") << slot;
            EXPECT_EQ(got.at(ms::slotTextField(slot)), it == c.filled.end() ? QString() : it->second) << slot;
        }
    }
}

TEST_F(CoreMainSheetTest, ASaveAfterAPostingKeepsTheNewAmounts)
{
    const ms::Return r = ret();
    invoice(r, 100, 0);
    makeReturn(r);
    // Box 0 is JmlA11, which the first posting set to 100.
    ASSERT_EQ(ms::load(con, lib, r).boxes[0], QString("100"));
    // The window is open with 100 while a posting sums a second invoice.
    invoice(r, 250, 40);
    // The second posting raises the stored amounts while the entries still come from the earlier
    // load.
    makeReturn(r);
    ASSERT_TRUE(ms::save(con, lib, r, plainEntries()).empty());
    const Values got = stored(r);
    // The save takes the amounts from the table, so it keeps 350 and 40 and their sum 390 instead
    // of writing back 100.
    EXPECT_EQ(got.at("JmlA11"), QStringLiteral("350"));
    EXPECT_EQ(got.at("JmlA12"), QStringLiteral("40"));
    EXPECT_EQ(got.at("JmlA13"), QStringLiteral("390"));
    EXPECT_EQ(got.at("TglSPT"), QStringLiteral("20/06/2007"));
}

TEST_F(CoreMainSheetTest, AFailingStepUndoesTheWholeSave)
{
    const ms::Return r = ret();
    makeReturn(r);
    ms::Entries first = plainEntries();
    first.notes = entries(3, {1});
    ASSERT_TRUE(ms::save(con, lib, r, first).empty());
    const Values before = stored(r);

    ms::Entries second = plainEntries();
    second.notes = entries(3, {2, 3});
    second.kuasa = true;
    struct Case {
        const char *name;
        QString trigger;
    };
    // Each trigger aborts one step of the save: the sheet update, the deletion of old notes, or
    // the insertion of note 3 after note 2 is already in. Every step must be undone.
    const Case cases[] = {
        {"the sheet refused", "CREATE TRIGGER refuse BEFORE UPDATE ON DS_FORM_INDUK "
                              "BEGIN SELECT RAISE(ABORT, 'sheet refused'); END"},
        {"the old notes cannot be deleted", "CREATE TRIGGER refuse BEFORE DELETE ON Detail_Lampiran "
                                            "BEGIN SELECT RAISE(ABORT, 'notes refused'); END"},
        {"a note cannot be stored", "CREATE TRIGGER refuse BEFORE INSERT ON Detail_Lampiran "
                                    "WHEN NEW.kode = 3 BEGIN SELECT RAISE(ABORT, 'note refused'); END"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        con->Execute(c.trigger);
        shown().clear();
        const Platform::Messages told = ms::save(con, lib, r, second);
        EXPECT_TRUE(shown().messages().empty()) << shown().texts().join(" | ").toStdString();
        ASSERT_EQ(told.size(), 1u);
        // The database's abort text comes back in the single OKOnly message.
        EXPECT_TRUE(told[0].text.contains(QStringLiteral("refused"))) << told[0].text.toStdString();
        EXPECT_EQ(told[0].style, mb::OKOnly);
        // The sheet and the notes stay as the first save left them, so note 2's insert is undone
        // along with the rest.
        EXPECT_EQ(stored(r), before);
        EXPECT_EQ(noteRows(r), QStringList{"1:Lampiran 1"});
        // Dropping the trigger lets the next case fail only at its own step.
        con->Execute(QStringLiteral("DROP TRIGGER refuse"));
    }
    // Nothing is held open: the next save goes through.
    ASSERT_TRUE(ms::save(con, lib, r, second).empty());
    EXPECT_EQ(noteRows(r), (QStringList{"2:Lampiran 2", "3:Lampiran 3"}));
}

TEST_F(CoreMainSheetTest, AReturnWithoutItsMainSheetIsNotSaved)
{
    // No sheet row exists, so the save tells the no-record message once.
    const Platform::Messages told = ms::save(con, lib, ret(), plainEntries());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, kNoCurrentRecord);
    EXPECT_TRUE(shown().messages().empty());
    ms::Entries e = plainEntries();
    e.notes = entries(2, {1});
    EXPECT_FALSE(ms::save(con, lib, ret(), e).empty());
    // Even with a ticked note, no note row is written for a return without its sheet.
    EXPECT_TRUE(noteRows(ret()).isEmpty());
}

}  // namespace
