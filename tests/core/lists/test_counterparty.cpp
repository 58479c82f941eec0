// The counterparties: the rules of the reference window's entry and of the
// quick entry, the list's statements and rows, the search, and the changes
// with what became of them.

#include "TestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "core/lists/Counterparty.h"

namespace {

namespace cp = Core::counterparty;
namespace mb = Platform::mb;

const QString kValid = QStringLiteral("123456782012000");     // 1-8 with its check digit 2
const QString kValid2 = QStringLiteral("240012341034000");    // "24", 1234 in digits 5 to 8
const QString kInvalid = QStringLiteral("123456783012000");   // a wrong check digit
const QString kZeroBase = QStringLiteral("000000000123456");  // accepted by the number check itself
const QString kAllZero = QStringLiteral("000000000000000");

// Both checks give the length message first: an empty string and a 14-digit string fail it in
// each. The checks differ only on a zero base. Leaving the box refuses kZeroBase and kAllZero
// alike with the zero-base message, while the save accepts kZeroBase and refuses kAllZero with its
// own zero message. Every refusal uses the KONFIRMASI title, the Information style and focus on
// the number field.
TEST(CounterpartyRules, TheNumberChecksOfLeavingTheBoxAndOfTheSave)
{
    struct Case {
        QString digits;
        QString onLeave;  // empty: accepted
        QString forSave;
    };
    const Case cases[] = {
        {QString(), cp::kNpwpLength, cp::kNpwpLength},
        {QStringLiteral("12345678201200"), cp::kNpwpLength, cp::kNpwpLength},
        {kInvalid, cp::kNpwpInvalid, cp::kNpwpInvalid},
        {kZeroBase, cp::kNpwpZeroBase, QString()},
        {kAllZero, cp::kNpwpZeroBase, cp::kNpwpZero},
        {kValid, QString(), QString()},
        {kValid2, QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.digits.toStdString());
        const Core::Verdict leave = cp::checkNumberOnLeave(c.digits);
        const Core::Verdict save = cp::checkNumberForSave(c.digits);
        // An empty expected text stands for acceptance, so failure() is read only from a Verdict
        // that is not ok.
        EXPECT_EQ(!leave.ok() ? leave.failure().text : QString(), c.onLeave);
        EXPECT_EQ(!save.ok() ? save.failure().text : QString(), c.forSave);
        for (const Core::Verdict &v : {leave, save}) {
            if (!v.ok()) {
                EXPECT_EQ(v.failure().title, QStringLiteral("KONFIRMASI"));
                EXPECT_EQ(v.failure().style, mb::Information);
                EXPECT_EQ(v.failure().focus, cp::Number);
            }
        }
    }
}

// validate stops at the first failing field, checking number, name, letters and office code in
// that order. With number and name both cleared, only the number's message is reported. Four
// letters are refused as short, and so is the office code "01" against the three-digit "012".
// Number failures carry the number check's KONFIRMASI title, so INFORMASI is asserted only for the
// other fields.
TEST(CounterpartyRules, TheSaveChecksRunInOrderAndNameTheFieldToCorrect)
{
    // The Draft fields are, by position: number, name, address, postal code, telephone, letters,
    // office code. This matches how valuesOf maps them below.
    const cp::Draft good{kValid, QStringLiteral("PT Mitra"), QString(), QString(), QString(), QString(),
                         QStringLiteral("012")};
    EXPECT_TRUE(cp::validate(good).ok());
    struct Case {
        std::function<void(cp::Draft &)> change;
        QString message;
        int focus;
    };
    const std::vector<Case> cases = {
        {[](cp::Draft &d) { d.number = QStringLiteral("1234"); }, cp::kNpwpLength, cp::Number},
        // The number comes first, before the missing name.
        {[](cp::Draft &d) { d.number.clear(); d.name.clear(); }, cp::kNpwpLength, cp::Number},
        {[](cp::Draft &d) { d.name.clear(); }, cp::kNameMissing, cp::Name},
        {[](cp::Draft &d) { d.letters = QStringLiteral("ABCD"); }, cp::kLettersShort, cp::Letters},
        {[](cp::Draft &d) { d.officeCode.clear(); }, cp::kOfficeMissing, cp::OfficeCode},
        // A KPP code is required even without letters.
        {[](cp::Draft &d) { d.letters.clear(); d.officeCode.clear(); }, cp::kOfficeMissing, cp::OfficeCode},
        {[](cp::Draft &d) { d.officeCode = QStringLiteral("01"); }, cp::kOfficeShort, cp::OfficeCode},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        cp::Draft d = good;
        c.change(d);
        const Core::Verdict v = cp::validate(d);
        ASSERT_FALSE(v.ok());
        EXPECT_EQ(v.failure().text, c.message);
        EXPECT_EQ(v.failure().focus, c.focus);
        if (c.focus != cp::Number) {
            EXPECT_EQ(v.failure().title, QStringLiteral("INFORMASI"));
            EXPECT_EQ(v.failure().style, mb::Information);
        }
    }
}

// valuesOf builds the invoice code as letters, a hyphen and the office code: "ABCDE" and "012"
// give "ABCDE-012". No letters, and also the three letters "ABC", give an empty code. An empty
// address is stored as "-", but a single space is kept as it is. Postal code and telephone pass
// through unchanged.
TEST(CounterpartyRules, TheStoredValuesOfAnEntry)
{
    struct Case {
        QString letters, office, address;
        QString invoiceCode, storedAddress;
    };
    const Case cases[] = {
        {QStringLiteral("ABCDE"), QStringLiteral("012"), QStringLiteral("Jl. Merdeka 1"), QStringLiteral("ABCDE-012"),
         QStringLiteral("Jl. Merdeka 1")},
        {QString(), QStringLiteral("012"), QString(), QString(), QStringLiteral("-")},
        {QStringLiteral("ABC"), QStringLiteral("012"), QStringLiteral(" "), QString(), QStringLiteral(" ")},
    };
    for (const Case &c : cases) {
        cp::Draft d{kValid, QStringLiteral("PT A"), c.address, QStringLiteral("10110"), QStringLiteral("0215551234"),
                    c.letters, c.office};
        const cp::Values v = cp::valuesOf(d);
        EXPECT_EQ(v.invoiceCode, c.invoiceCode);
        EXPECT_EQ(v.address, c.storedAddress);
        EXPECT_EQ(v.postalCode, QStringLiteral("10110"));
        EXPECT_EQ(v.telephone, QStringLiteral("0215551234"));
    }
    // officeCodeOf takes digits 10 to 12 of the number: for "123456782012000" that is "012". An
    // 11-digit number does not reach digit 12 and gives an empty string.
    EXPECT_EQ(cp::officeCodeOf(kValid), QStringLiteral("012"));
    EXPECT_EQ(cp::officeCodeOf(QStringLiteral("12345678201")), QString());
}

// filterKey returns the key to let through, possibly changed, or 0 to refuse it. Digits passes
// digits and the control codes 8 and 13. Capitals turns 'a' into 'A' and refuses digits and 0xE9.
// QuickText refuses both quotes, colon, semicolon, several other punctuation marks and 127. It
// lets comma, hyphen, period, slash, space, digits, letters, 0xC9 and 8 through.
TEST(CounterpartyRules, KeyRules)
{
    struct Case {
        cp::KeyRule rule;
        int key;
        int passes;  // 0: refused
    };
    const Case cases[] = {
        {cp::KeyRule::Digits, '7', '7'},         {cp::KeyRule::Digits, 'a', 0},
        {cp::KeyRule::Digits, 8, 8},             {cp::KeyRule::Digits, 13, 13},
        {cp::KeyRule::Digits, '-', 0},           {cp::KeyRule::Capitals, 'a', 'A'},
        {cp::KeyRule::Capitals, 'Z', 'Z'},       {cp::KeyRule::Capitals, '1', 0},
        {cp::KeyRule::Capitals, 8, 8},           {cp::KeyRule::Capitals, 0xE9, 0},
        {cp::KeyRule::QuickText, '\'', 0},       {cp::KeyRule::QuickText, '"', 0},
        {cp::KeyRule::QuickText, ':', 0},        {cp::KeyRule::QuickText, ';', 0},
        {cp::KeyRule::QuickText, '!', 0},        {cp::KeyRule::QuickText, '+', 0},
        {cp::KeyRule::QuickText, '@', 0},        {cp::KeyRule::QuickText, '[', 0},
        {cp::KeyRule::QuickText, '`', 0},        {cp::KeyRule::QuickText, '{', 0},
        {cp::KeyRule::QuickText, 127, 0},        {cp::KeyRule::QuickText, ',', ','},
        {cp::KeyRule::QuickText, '-', '-'},      {cp::KeyRule::QuickText, '.', '.'},
        {cp::KeyRule::QuickText, '/', '/'},      {cp::KeyRule::QuickText, ' ', ' '},
        {cp::KeyRule::QuickText, '5', '5'},      {cp::KeyRule::QuickText, 'x', 'x'},
        {cp::KeyRule::QuickText, 0xC9, 0xC9},    {cp::KeyRule::QuickText, 8, 8},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cp::filterKey(c.rule, c.key), c.passes) << static_cast<int>(c.rule) << " key " << c.key;
}

// The QuickDraft fields are, by position: number, name, address, letters, office code.
// validateQuick refuses a letter count other than none or five only when an office code is given,
// so "AB" without one passes. quickInvoiceCode joins letters and office whenever both are present,
// whatever the count: "ABCD" gives "ABCD-012" even though validation refuses it.
TEST(CounterpartyRules, TheQuickEntrysChecksAndInvoiceCode)
{
    const cp::QuickDraft good{kValid, QStringLiteral("PT Cepat"), QString(), QString(), QStringLiteral("012")};
    EXPECT_TRUE(cp::validateQuick(good).ok());
    struct Case {
        QString number, name, letters, office;
        QString message;  // empty: accepted
        QString code;
    };
    const Case cases[] = {
        {kValid, QStringLiteral("PT A"), QStringLiteral("ABCDE"), QStringLiteral("012"), QString(),
         QStringLiteral("ABCDE-012")},
        {kValid, QStringLiteral("PT A"), QString(), QStringLiteral("012"), QString(), QString()},
        {kValid, QStringLiteral("PT A"), QStringLiteral("ABCD"), QStringLiteral("012"), cp::kQuickLettersLength,
         QStringLiteral("ABCD-012")},
        // Without an office code there is no invoice code, and no message.
        {kValid, QStringLiteral("PT A"), QStringLiteral("AB"), QString(), QString(), QString()},
        {kValid, QString(), QStringLiteral("ABCDE"), QStringLiteral("012"), cp::kQuickNameMissing,
         QStringLiteral("ABCDE-012")},
        {QStringLiteral("1234"), QStringLiteral("PT A"), QString(), QString(), cp::kNpwpLength, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const Core::Verdict v = cp::validateQuick({c.number, c.name, QString(), c.letters, c.office});
        EXPECT_EQ(!v.ok() ? v.failure().text : QString(), c.message);
        EXPECT_EQ(cp::quickInvoiceCode(c.letters, c.office), c.code);
    }
    // A missing name is refused with the INFORMASI title and Information style, and focus goes to
    // QuickName.
    const Core::Verdict name = cp::validateQuick({kValid, QString(), QString(), QString(), QString()});
    ASSERT_FALSE(name.ok());
    EXPECT_EQ(name.failure().title, QStringLiteral("INFORMASI"));
    EXPECT_EQ(name.failure().style, mb::Information);
    EXPECT_EQ(name.failure().focus, cp::QuickName);
    // A single letter with an office code sends focus to QuickLetters.
    const Core::Verdict letters =
        cp::validateQuick({kValid, QStringLiteral("PT A"), QString(), QStringLiteral("A"), QStringLiteral("012")});
    ASSERT_FALSE(letters.ok());
    EXPECT_EQ(letters.failure().focus, cp::QuickLetters);
}

// handBack joins number and name with one semicolon. splitHandBack splits only at the first one,
// so a name with its own semicolons survives the round trip, and a trailing semicolon gives an
// empty name.
TEST(CounterpartyRules, TheHandBackSplitsAtItsFirstSemicolon)
{
    const QString back = cp::handBack(kValid, QStringLiteral("PT A;B; C"));
    EXPECT_EQ(back, kValid + QStringLiteral(";PT A;B; C"));
    const cp::Choice c = cp::splitHandBack(back);
    EXPECT_EQ(c.number, kValid);
    EXPECT_EQ(c.name, QStringLiteral("PT A;B; C"));
    EXPECT_EQ(cp::splitHandBack(kValid + QLatin1Char(';')).name, QString());
    // containsPattern escapes %, _ and backslash with a backslash and wraps the text in %. For
    // example, 5%_a\b becomes %5\%\_a\\b%, so LIKE matches those characters literally anywhere in
    // the name.
    EXPECT_EQ(cp::containsPattern(QStringLiteral("5%_a\\b")), QStringLiteral("%5\\%\\_a\\\\b%"));
}

// Fixture for the counterparty table. Its helpers insert with bound values and report a failed
// read as a test failure while handing back an empty result, so the test can go on.
class CounterpartyTest : public TestSupport::DatabaseTest {
protected:
    ClsKOVAQEL lib;
    void add(const QString &number, const QString &name, const QVariant &code = QVariant())
    {
        // The code defaults to a null QVariant, which leaves the invoice code Null.
        con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, KODE_FAKTUR_PARTNER) "
                                    "VALUES (?, ?, ?)"),
                     {number, name, code});
    }
    // The record set of a query that must open.
    static Platform::RecordsetPtr opened(const Platform::Result<Platform::RecordsetPtr> &rs)
    {
        EXPECT_TRUE(rs.ok()) << rs.failure().text.toStdString();
        // A failed query yields a fresh, unopened record set, so callers still get an object to
        // read.
        return rs.valueOr(Platform::Recordset::create());
    }
    std::optional<cp::Stored> load(const QString &number)
    {
        const Platform::Result<std::optional<cp::Stored>> read = cp::load(con, lib, number);
        EXPECT_TRUE(read.ok()) << read.failure().text.toStdString();
        // A failed read counts as a test failure and comes back as no row.
        return read.valueOr(std::nullopt);
    }
    QStringList names(const Platform::Result<Platform::RecordsetPtr> &result)
    {
        const Platform::RecordsetPtr rs = opened(result);
        QStringList out;
        // An empty result returns before MoveFirst, so the loop never starts on a set without
        // rows.
        if (rs->RecordCount() == 0)
            return out;
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            out << rs->Fields(1).toString();
        return out;
    }
    long rows(const char *where = "1 = 1", const Platform::Params &params = {})
    {
        auto rs = Platform::Recordset::create();
        // The WHERE text is spliced in as given. Values go through params.
        rs->Open(QStringLiteral("SELECT * FROM PARTNER_INFO WHERE ") + QString::fromLatin1(where), con, params);
        return rs->RecordCount();
    }
};

// The three rows are stored out of number order. queryAll sorts by number or by name, in either
// direction. queryUnordered keeps insertion order.
TEST_F(CounterpartyTest, TheListInItsOrdersAndItsPagesReadFieldByField)
{
    add(QStringLiteral("020000000000002"), QStringLiteral("Beta"));
    add(QStringLiteral("010000000000001"), QStringLiteral("Gamma; Tbk"), QStringLiteral("ABCDE-012"));
    add(QStringLiteral("030000000000003"), QStringLiteral("Alfa's"));
    struct Case {
        int column;
        bool descending;
        QStringList order;
    };
    const Case cases[] = {
        {cp::ByNumber, false, {"Gamma; Tbk", "Beta", "Alfa's"}},
        {cp::ByNumber, true, {"Alfa's", "Beta", "Gamma; Tbk"}},
        {cp::ByName, false, {"Alfa's", "Beta", "Gamma; Tbk"}},
        {cp::ByName, true, {"Gamma; Tbk", "Beta", "Alfa's"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(names(cp::queryAll(con, lib, c.column, c.descending)), c.order) << c.column << c.descending;
    EXPECT_EQ(names(cp::queryUnordered(con, lib)), (QStringList{"Beta", "Gamma; Tbk", "Alfa's"}));

    auto rs = opened(cp::queryAll(con, lib, cp::ByNumber, false));
    const std::vector<Core::ListRow> page = cp::listPage(*rs, 1);
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[0].texts, (QStringList{"1", "01.000.000.0-000.001", "Gamma; Tbk", "ABCDE-012"}));
    EXPECT_EQ(page[0].key, QStringLiteral("010000000000001"));
    // A Null invoice code is shown as an empty string.
    EXPECT_EQ(page[2].texts, (QStringList{"3", "03.000.000.0-000.003", "Alfa's", ""}));
    // pickPage has the same columns without the invoice code.
    const std::vector<Core::ListRow> pick = cp::pickPage(*rs, 1);
    ASSERT_EQ(pick.size(), 3u);
    EXPECT_EQ(pick[0].texts, (QStringList{"1", "01.000.000.0-000.001", "Gamma; Tbk"}));

    // Pages of 14 and of 10 rows, numbered across the pages.
    for (int i = 4; i <= 25; ++i)
        add(QStringLiteral("09%1").arg(i, 13, 10, QLatin1Char('0')), QStringLiteral("PT %1").arg(i));
    // With 22 more rows, whose numbers start with 09 and sort after the first three, there are 25.
    // List pages hold 14, so page 2 has 11 rows numbered from 15. Pick pages hold 10, so page 3
    // has 5 rows numbered from 21.
    rs = opened(cp::queryAll(con, lib, cp::ByNumber, false));
    EXPECT_EQ(cp::listPage(*rs, 1).size(), 14u);
    const std::vector<Core::ListRow> second = cp::listPage(*rs, 2);
    ASSERT_EQ(second.size(), 11u);
    EXPECT_EQ(second.front().texts.front(), QStringLiteral("15"));
    EXPECT_EQ(cp::pickPage(*rs, 3).size(), 5u);
    EXPECT_EQ(cp::pickPage(*rs, 3).front().texts.front(), QStringLiteral("21"));
}

// Each page read by readListPage must equal the same page cut from the whole result, for all four
// orders and for name searches.
TEST_F(CounterpartyTest, TheListReadAPageAtATimeGivesThePagesOfTheWholeResult)
{
    // Numbers and names that tie (the same number twice, names equal but
    // for their letter case), a name Null, rows stored out of order.
    for (int i = 0; i < 37; ++i) {
        // Since 17 and 37 share no factor, n visits each of 0 to 36 once, out of order.
        const int n = (i * 17) % 37;
        // Numbers use n % 30, so n and n + 30 share a number: 7 pairs.
        const QString number = QStringLiteral("01%1").arg(n % 30, 13, 10, QLatin1Char('0'));
        // Names "PT k" and "pt k", with k = n % 11, tie apart from letter case.
        const QVariant name = n == 5 ? QVariant() : QVariant(QStringLiteral("%1 %2").arg(n % 2 ? "PT" : "pt").arg(n % 11));
        // Rows where n is not a multiple of 3 get an invoice code.
        add(number, name.isNull() ? QString() : name.toString(), n % 3 ? QVariant(QStringLiteral("ABCDE-%1").arg(n)) : QVariant());
        // For n = 5 the name is set to Null after the insert.
        if (n == 5)
            con->Execute(QStringLiteral("UPDATE PARTNER_INFO SET NAMA_WP_PARTNER = NULL WHERE NPWP_PARTNER = ?"), {number});
    }
    // This row gives the "50%" search one literal match.
    add(QStringLiteral("019999999999999"), QStringLiteral("CV 50% Jaya"));
    struct Case {
        cp::ListQuery query;
        std::function<Platform::RecordsetPtr()> whole;
    };
    std::vector<Case> cases;
    for (int column : {int(cp::ByNumber), int(cp::ByName)}) {
        for (bool descending : {false, true}) {
            cases.push_back({cp::ListQuery{column, descending, std::nullopt},
                             [=] { return opened(cp::queryAll(con, lib, column, descending)); }});
        }
    }
    // Searches cover an empty text, a common prefix, a percent sign and a text that matches
    // nothing. Their whole result comes from the unordered search.
    for (const QString &text : {QString(), QStringLiteral("pt"), QStringLiteral("50%"), QStringLiteral("nowhere")}) {
        cases.push_back({cp::ListQuery{cp::ByNumber, false, text},
                         [=] { return opened(cp::searchByName(con, lib, text, cp::SearchOrder::Unordered)); }});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(c.query.sortColumn)
                         .arg(c.query.descending)
                         .arg(c.query.nameContains.value_or(QStringLiteral("<all>")))
                         .toStdString());
        Platform::RecordsetPtr whole = c.whole();
        const Platform::Result<long> records = cp::listCount(con, lib, c.query);
        ASSERT_TRUE(records.ok());
        // listCount must agree with the whole result's record count.
        EXPECT_EQ(*records, whole->RecordCount());
        const long pages = Core::pageCount(*records, cp::kListPageSize);
        // The page past the last is compared too, so both readers must agree there as well.
        for (long page = 1; page <= pages + 1; ++page) {
            const Platform::Result<std::vector<Core::ListRow>> read = cp::readListPage(con, lib, c.query, page);
            ASSERT_TRUE(read.ok());
            const std::vector<Core::ListRow> expected = cp::listPage(*whole, page);
            ASSERT_EQ(read->size(), expected.size()) << page;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ((*read)[i].texts, expected[i].texts) << page;
                EXPECT_EQ((*read)[i].key, expected[i].key) << page;
            }
        }
    }
    EXPECT_TRUE((**msgs).messages().empty());
}

// The stored names hold LIKE's wildcards, a quote, a semicolon, a backslash and names differing
// only in case. "50%" must not find "CV 500 Jaya", "A_B" must not find "PT AXB", and "; Cab" must
// not find "Toko Cabang".
TEST_F(CounterpartyTest, TheSearchFindsExactlyWhatItSays)
{
    const QStringList stored = {"CV 50% Jaya", "CV 500 Jaya", "PT A_B", "PT AXB", "O'Neil & Co", "Toko; Cabang",
                                "Toko Cabang", "PT Back\\slash", "pt mitra", "PT MITRA"};
    int i = 0;
    for (const QString &name : stored)
        add(QStringLiteral("01%1").arg(++i, 13, 10, QLatin1Char('0')), name);
    struct Case {
        QString text;
        QStringList found;  // by name
    };
    const Case cases[] = {
        {"50%", {"CV 50% Jaya"}},
        {"A_B", {"PT A_B"}},
        {"O'Neil", {"O'Neil & Co"}},
        {"; Cab", {"Toko; Cabang"}},
        {"\\", {"PT Back\\slash"}},
        {"Mitra", {"pt mitra", "PT MITRA"}},  // letter case aside, as LIKE compares
        {"nowhere", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QStringList found = names(cp::searchByName(con, lib, c.text, cp::SearchOrder::ByName));
        // Only the count and membership are checked, not the order.
        EXPECT_EQ(found.size(), c.found.size());
        for (const QString &name : c.found)
            EXPECT_TRUE(found.contains(name)) << name.toStdString();
    }
    // An empty text with Unordered returns every row, in insertion order.
    EXPECT_EQ(names(cp::searchByName(con, lib, QString(), cp::SearchOrder::Unordered)), stored);
    EXPECT_TRUE((**msgs).messages().empty());
}

TEST_F(CounterpartyTest, LoadingOneCounterparty)
{
    // The name holds a semicolon and a quote, and the postal code is stored as Null.
    con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, KODE_FAKTUR_PARTNER, "
                                "ALAMAT_PARTNER, KODE_POS_PARTNER, TELEPON_PARTNER) VALUES (?, ?, ?, ?, NULL, ?)"),
                 {kValid, QStringLiteral("PT A; B'C"), QStringLiteral("ABCDE-012"), QStringLiteral("-"),
                  QStringLiteral("021")});
    const std::optional<cp::Stored> s = load(kValid);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->number, kValid);
    EXPECT_EQ(s->name, QStringLiteral("PT A; B'C"));
    // The "-" address comes back as stored; it is not turned back into an empty one.
    EXPECT_EQ(s->address, QStringLiteral("-"));
    // A Null postal code loads as an empty optional.
    EXPECT_FALSE(s->postalCode);
    EXPECT_EQ(s->telephone, QStringLiteral("021"));
    EXPECT_EQ(s->invoiceCode, QStringLiteral("ABCDE-012"));
    // A number with no row loads as no row.
    EXPECT_FALSE(load(kValid2));
}

// checkDuplicate returns the messages to show, empty when the number is free. edited is the number
// the entry was loaded with; its own row is left out, so saving without changing the number
// passes. Moving an entry to another stored number collides.
TEST_F(CounterpartyTest, TheDuplicateChecksOfTheEntryAndOfTheQuickEntry)
{
    con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) "
                                "VALUES (?, 'PT A', '-'), (?, 'PT B', 'Jl. B')"),
                 {kValid, kValid2});
    struct Case {
        QString number;
        std::optional<QString> edited;
        bool duplicate;
    };
    const Case cases[] = {
        {kValid, std::nullopt, true},           // adding: every row counts
        {kValid, kValid, false},                // editing with the number unchanged
        {kValid2, kValid, true},                // editing to another stored number
        {QStringLiteral("240012341035000"), kValid, false},
        {QStringLiteral("240012341035000"), std::nullopt, false},
    };
    for (const Case &c : cases) {
        const Platform::Messages told = cp::checkDuplicate(con, lib, c.number, c.edited);
        EXPECT_EQ(!told.empty(), c.duplicate) << c.number.toStdString();
        if (!told.empty()) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].text, cp::kDuplicate);
            EXPECT_EQ(told[0].focus, cp::Number);
        }
    }
    // The quick entry's guard: number, name and address as typed.
    EXPECT_TRUE(cp::quickDuplicate(con, lib, {kValid2, QStringLiteral("PT B"), QStringLiteral("Jl. B"), {}, {}}).valueOr(false));
    EXPECT_FALSE(cp::quickDuplicate(con, lib, {kValid2, QStringLiteral("PT B"), QStringLiteral("Jl. C"), {}, {}}).valueOr(true));
    EXPECT_FALSE(cp::quickDuplicate(con, lib, {kValid2, QStringLiteral("PT C"), QStringLiteral("Jl. B"), {}, {}}).valueOr(true));
    // An empty address is compared as typed, not as the "-" it is stored as.
    EXPECT_FALSE(cp::quickDuplicate(con, lib, {kValid, QStringLiteral("PT A"), QString(), {}, {}}).valueOr(true));
    EXPECT_TRUE(cp::quickDuplicate(con, lib, {kValid, QStringLiteral("PT A"), QStringLiteral("-"), {}, {}}).valueOr(false));
    EXPECT_TRUE((**msgs).messages().empty());

    // A check that cannot be made tells the query's failure, the library's
    // connection message first, then that of reading the rows it left
    // unopened; the quick entry's guard hands the query's failure back.
    con->Execute(QStringLiteral("DROP TABLE PARTNER_INFO"));
    // With the table gone, two messages come back: the library's connection message, with Critical
    // style, then the closed-record-set text, with OKOnly.
    const Platform::Messages told = cp::checkDuplicate(con, lib, kValid, std::nullopt);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(told[0].style, mb::Critical);
    EXPECT_EQ(told[1].text, QStringLiteral("Operation is not allowed when the object is closed."));
    EXPECT_EQ(told[1].style, mb::OKOnly);
    // quickDuplicate hands the failure back in its Result instead of as messages.
    const Platform::Result<bool> quick = cp::quickDuplicate(con, lib, {kValid, QStringLiteral("PT A"), QString(), {}, {}});
    ASSERT_FALSE(quick.ok());
    EXPECT_EQ(quick.failure().title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_TRUE((**msgs).messages().empty());
}

TEST_F(CounterpartyTest, ReadsThatFailHandTheLibrarysFailureBackAndShowNothing)
{
    con->Execute(QStringLiteral("DROP TABLE PARTNER_INFO"));
    // A default ListQuery serves for both the count and the page read.
    const cp::ListQuery all;
    const std::vector<Platform::Outcome> failed = {
        cp::queryAll(con, lib, cp::ByName, true),
        cp::queryUnordered(con, lib),
        cp::searchByName(con, lib, QStringLiteral("PT"), cp::SearchOrder::ByName),
        cp::listCount(con, lib, all),
        cp::readListPage(con, lib, all, 1),
        cp::load(con, lib, kValid),
    };
    // Every read gives the library's connection text and title, and none of them shows anything.
    for (std::size_t i = 0; i < failed.size(); ++i) {
        ASSERT_FALSE(failed[i].ok()) << i;
        EXPECT_EQ(failed[i].failure().text,
                  QStringLiteral("Koneksi ke Database Gagal, Silahkan Cek Kembali Koneksi / Database Yang Anda Gunakan !"))
            << i;
        EXPECT_EQ(failed[i].failure().title, QStringLiteral("CONNECTION ERRROR")) << i;
    }
    EXPECT_TRUE((**msgs).messages().empty());
}

TEST_F(CounterpartyTest, ChangesSayWhatBecameOfThem)
{
    const cp::Values a{kValid, QStringLiteral("PT A; B'C"), QStringLiteral("-"), QString(), QString(),
                       QStringLiteral("ABCDE-012")};
    // insert reports Stored with an ok report. The name with a semicolon and quote is stored as
    // given.
    cp::Change c = cp::insert(con, lib, a);
    EXPECT_EQ(c.kind, cp::Change::Stored);
    EXPECT_TRUE(c.report.ok());
    const std::optional<cp::Stored> s = load(kValid);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, a.name);
    EXPECT_EQ(s->postalCode, QString());  // stored empty, not Null

    cp::Values b = a;
    b.number = kValid2;
    b.name = QStringLiteral("PT Baru");
    // update's last argument is the number the row had when loaded, so the number itself can
    // change, here from kValid to kValid2.
    c = cp::update(con, lib, b, kValid);
    EXPECT_EQ(c.kind, cp::Change::Stored);
    EXPECT_EQ(rows("NPWP_PARTNER = ? AND NAMA_WP_PARTNER = 'PT Baru'", {kValid2}), 1);
    // The row changed meanwhile: its old number no longer exists.
    c = cp::update(con, lib, a, kValid);
    // A change that finds no row under its old number is NoRow with the lost-update text. remove
    // of a missing number is NoRow too.
    EXPECT_EQ(c.kind, cp::Change::NoRow);
    ASSERT_FALSE(c.report.ok());
    EXPECT_EQ(c.report.failure().text, cp::kUpdateLost);
    EXPECT_EQ(cp::remove(con, lib, kValid).kind, cp::Change::NoRow);

    // A statement the database refuses: the library's message for a refused change.
    con->Execute(QStringLiteral("CREATE TRIGGER locked BEFORE DELETE ON PARTNER_INFO BEGIN "
                                "SELECT RAISE(ABORT, 'locked'); END"));
    // An aborting trigger makes remove Failed, with the library's refused-change message, Critical
    // style and the Konfirmasi title. The row stays.
    c = cp::remove(con, lib, kValid2);
    EXPECT_EQ(c.kind, cp::Change::Failed);
    ASSERT_FALSE(c.report.ok());
    EXPECT_EQ(c.report.failure().text, QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !"));
    EXPECT_EQ(c.report.failure().style, mb::Critical);
    EXPECT_EQ(c.report.failure().title, QStringLiteral("Konfirmasi"));
    EXPECT_EQ(rows(), 1);
    con->Execute(QStringLiteral("DROP TRIGGER locked"));
    EXPECT_EQ(cp::remove(con, lib, kValid2).kind, cp::Change::Stored);
    EXPECT_EQ(rows(), 0);

    // An insert the database lets go without a row.
    con->Execute(QStringLiteral("CREATE TRIGGER dropped BEFORE INSERT ON PARTNER_INFO BEGIN "
                                "SELECT RAISE(IGNORE); END"));
    // An insert ignored by a trigger raises no error but writes no row, so it is NoRow with the
    // not-saved text.
    c = cp::insert(con, lib, a);
    EXPECT_EQ(c.kind, cp::Change::NoRow);
    ASSERT_FALSE(c.report.ok());
    EXPECT_EQ(c.report.failure().text, cp::kNotSaved);
    con->Execute(QStringLiteral("DROP TRIGGER dropped"));

    // Any other failure comes back with its description, for a plain box.
    con->Execute(QStringLiteral("ALTER TABLE PARTNER_INFO RENAME TO PARTNER_OLD"));
    // A missing table is Failed with the database's own description, OKOnly style and an empty
    // title.
    c = cp::insert(con, lib, a);
    EXPECT_EQ(c.kind, cp::Change::Failed);
    ASSERT_FALSE(c.report.ok());
    EXPECT_TRUE(c.report.failure().text.contains(QStringLiteral("no such table"))) << c.report.failure().text.toStdString();
    EXPECT_EQ(c.report.failure().style, mb::OKOnly);
    EXPECT_EQ(c.report.failure().title, QString());
    // A null connection also ends as Failed.
    EXPECT_EQ(cp::insert(nullptr, lib, a).kind, cp::Change::Failed);
    // The changes show nothing themselves.
    EXPECT_TRUE((**msgs).messages().empty());
}

// insertQuick stores an empty address as "-". It builds the invoice code from five letters and the
// office code, and leaves the code empty without letters.
TEST_F(CounterpartyTest, TheQuickEntrysRow)
{
    struct Case {
        cp::QuickDraft draft;
        QString address, code;
    };
    const Case cases[] = {
        {{kValid, QStringLiteral("PT Satu"), QString(), QStringLiteral("ABCDE"), QStringLiteral("012")},
         QStringLiteral("-"), QStringLiteral("ABCDE-012")},
        {{kValid2, QStringLiteral("PT Dua"), QStringLiteral("Jl. Dua"), QString(), QStringLiteral("034")},
         QStringLiteral("Jl. Dua"), QString()},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(cp::insertQuick(con, lib, c.draft).kind, cp::Change::Stored);
        // Each row is read back by the number it was stored under.
        const std::optional<cp::Stored> s = load(c.draft.number);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->name, c.draft.name);
        EXPECT_EQ(s->address, c.address);
        EXPECT_EQ(s->invoiceCode, c.code);
        EXPECT_FALSE(s->postalCode);  // the other columns keep their defaults
    }
}

}  // namespace
