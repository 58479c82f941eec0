// The forms of the library's operations that show nothing: each hands back
// every message its box-showing form shows, in the same order, with the
// same text, icon and title, and the same result.

#include "SheetRow.h"
#include "FakturFixture.h"
#include "CLibKOVAQEL/LibSupport.h"

#include <functional>

using namespace FakturFixture;

namespace {

// The tax kind passed to every call. It is also stored as KD_JENIS_PAJAK on the return added by
// addReturn.
const QString kTaxKind = QStringLiteral("132");

// A message as the user sees it: "text|style|title".
QString seen(const QString &text, int style, const QString &title)
{
    return text + QLatin1Char('|') + QString::number(style) + QLatin1Char('|') + title;
}

// Puts each told failure through the same "text|style|title" form as the boxes. A form's told list
// and the boxes recorded from its box-showing form then compare as two string lists, order
// included.
QStringList seen(const Platform::Messages &told)
{
    QStringList out;
    for (const Platform::Failure &f : told)
        out << seen(f.text, f.style, f.title);
    return out;
}

// What an outcome form gives: its result as text and what it tells.
struct Given {
    QString result;
    Platform::Messages told;
};

// Any Told<T> goes through QVariant, so its value becomes text the same way as the box-showing
// form's result in each case.
template <class T>
Given given(const Platform::Told<T> &t)
{
    return {QVariant::fromValue(t.value).toString(), t.told};
}

// A failed Result<bool> gives valueOr(false), so its text is "false", and it tells exactly one
// message, its failure. A successful one tells nothing.
Given given(const Platform::Result<bool> &r)
{
    Given g{QVariant(r.valueOr(false)).toString(), {}};
    if (!r.ok())
        g.told.add(r.failure());
    return g;
}

class OutcomeFormsTest : public TestSupport::DatabaseTest {
protected:
    ClsKOVAQEL lib;

    // A return of March 2007, correction 0: its main sheet and a note.
    void addReturn()
    {
        // The main sheet's DAT_FORM opens with the key "<kNpwp>;3;2007;0;" and then the values
        // 1000 and 100.
        TestSupport::SheetRow()
            .NPWP(kNpwp).period(3, 2007, 0).KD_JENIS_PAJAK(kTaxKind)
            .DAT_FORM(kNpwp + QStringLiteral(";3;2007;0;1000;100"))
            .TGL_REKAM(QStringLiteral("25/03/2007")).TGL_UBAH(QString()).NIP(QString())
            .insert(con);
        // This note, code 4, is what the first case makes unreadable by renaming Detail_Lampiran.
        con->Execute(QStringLiteral("INSERT INTO Detail_Lampiran VALUES (?,?,?,?,?,?)"),
                     {kNpwp, 3, 2007, 0, 4, QStringLiteral("Surat Kuasa")});
    }
};

// An invoice line of the interchange file whose counterparty is not on file.
QStringList invoiceLine()
{
    // Nineteen fields. The fifth is kPartner, which no PARTNER_INFO row holds, so importing the
    // line also tries to store that counterparty.
    return {QStringLiteral("1"),          QStringLiteral("2"),          QStringLiteral("7"),
            QStringLiteral("1"),          kPartner,                     QStringLiteral("PT Mitra"),
            QStringLiteral("001"),        QStringLiteral("07"),         QStringLiteral("00000123"),
            QStringLiteral("15/03/2007"), QStringLiteral("3"),          QStringLiteral("2007"),
            QStringLiteral("0"),          QStringLiteral("20/03/2007"), QStringLiteral("21/03/2007"),
            QString(),                    QStringLiteral("1.500.000"),  QStringLiteral("150000"),
            QStringLiteral("0")};
}

// Six fields. mid(0, 5) keeps only the first five to make a line that is one field too short.
const QStringList kCounterpartyLine = {kPartner,
                                       QStringLiteral("CV Sinar"),
                                       QStringLiteral("Jl. Merdeka 1"),
                                       QStringLiteral("ABCDE-123"),
                                       QStringLiteral("0215551234"),
                                       QStringLiteral("10110")};

TEST_F(OutcomeFormsTest, EachFormTellsWhatItsBoxShowingFormShows)
{
    // sql wraps a statement in a closure, so each case breaks and mends the database inside the
    // loop rather than while the case table is built.
    const auto sql = [this](const char *statement) {
        return [this, statement] { con->Execute(QString::fromLatin1(statement)); };
    };
    // refused puts trigger TR_Refuse at the given timing. unrefused drops it, so the next case
    // starts without it.
    const auto refused = [this](const char *when) {
        return [this, when] { refuse(con, QStringLiteral("TR_Refuse"), QString::fromLatin1(when)); };
    };
    const auto unrefused = sql("DROP TRIGGER TR_Refuse");
    // Captured by reference and passed to checkFaktur and pCekFaktur. It is reset to "000" before
    // each form so both forms get the same input even if the first one changes it.
    QString branch;
    struct Case {
        const char *what;
        std::function<void()> breakIt, mend;
        std::function<Given()> form;
        std::function<QString()> boxes;
        // The tables renamed away expect 2 messages; the refused and too-short cases expect 1.
        int messages;  // how many the form tells
    };
    const Case cases[] = {
        {"a return copy whose notes cannot be read", sql("ALTER TABLE Detail_Lampiran RENAME TO Away"),
         sql("ALTER TABLE Away RENAME TO Detail_Lampiran"),
         [&] { return given(lib.copyReturn(con, kNpwp, 3, 2007, 0, kTaxKind)); },
         [&] { return QVariant(lib.CopySPTForCorr(con, kNpwp, 3, 2007, 0, kTaxKind)).toString(); }, 2},
        {"a return copy refused", refused("BEFORE INSERT ON DS_FORM_INDUK"), unrefused,
         [&] { return given(lib.copyReturn(con, kNpwp, 3, 2007, 0, kTaxKind)); },
         [&] { return QVariant(lib.CopySPTForCorr(con, kNpwp, 3, 2007, 0, kTaxKind)).toString(); }, 1},
        {"a version copy refused", refused("BEFORE INSERT ON DAT_FAKTUR"), unrefused,
         [&] { return given(lib.copyVersions(con, versions(lib, con, invoiceRow()), 2)); },
         [&] { return QVariant(lib.CopyFakturForCor(con, versions(lib, con, invoiceRow()), 2)).toString(); }, 1},
        {"a duplicate check that cannot be made", sql("ALTER TABLE DAT_FAKTUR RENAME TO Away"),
         sql("ALTER TABLE Away RENAME TO DAT_FAKTUR"),
         [&] { return given(lib.checkFaktur(con, kNpwp, QStringLiteral("0700000001"), 3, 2007, 0, branch, 1, kPartner)); },
         [&] { return lib.pCekFaktur(con, kNpwp, QStringLiteral("0700000001"), 3, 2007, 0, branch, 1, kPartner); }, 2},
        {"a counterparty look-up that fails", sql("ALTER TABLE PARTNER_INFO RENAME TO Away"),
         sql("ALTER TABLE Away RENAME TO PARTNER_INFO"), [&] { return given(lib.checkPartner(con, kPartner)); },
         [&] { return QVariant(lib.pCekPartner(con, kPartner)).toString(); }, 2},
        {"an invoice line stored without its refused counterparty", refused("BEFORE INSERT ON PARTNER_INFO"),
         unrefused, [&] { return given(lib.importFaktur(con, kNpwp, invoiceLine())); },
         [&] { return QVariant(lib.ImporDataFaktur(con, kNpwp, invoiceLine())).toString(); }, 1},
        {"a counterparty line too short", [] {}, [] {},
         [&] { return given(lib.importPartner(con, kCounterpartyLine.mid(0, 5))); },
         [&] { return QVariant(lib.ImporDataPartner(con, kCounterpartyLine.mid(0, 5))).toString(); }, 1},
        {"a counterparty line refused", refused("BEFORE INSERT ON PARTNER_INFO"), unrefused,
         [&] { return given(lib.importPartner(con, kCounterpartyLine)); },
         [&] { return QVariant(lib.ImporDataPartner(con, kCounterpartyLine)).toString(); }, 1},
    };
    // The data is added once for all cases. Each case's mend must bring the schema back before the
    // next case reads it.
    addReturn();
    invoiceRow().insert(con);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        (*msgs)->clear();
        branch = QStringLiteral("000");
        // The outcome form runs first and must show no box at all.
        const Given g = c.form();
        EXPECT_TRUE((*msgs)->messages().empty());
        EXPECT_EQ(static_cast<int>(g.told.size()), c.messages);
        branch = QStringLiteral("000");
        // The box-showing form runs on the same broken database and must give the same result
        // text.
        EXPECT_EQ(c.boxes(), g.result);
        QStringList boxes;
        for (const Platform::ScriptedMessages::Message &m : (*msgs)->messages())
            boxes << seen(m.text, m.style, m.title);
        // Boxes shown must match the told messages one for one, in order.
        EXPECT_EQ(boxes, seen(g.told));
        EXPECT_FALSE(con->inTransaction());
        // EXPECT failures do not abort the loop, so the mend still runs and the following cases
        // see the restored schema.
        c.mend();
    }
}

}  // namespace
