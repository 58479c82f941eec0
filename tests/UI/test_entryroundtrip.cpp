// One document of every kind the entry dialog makes, typed and saved through
// the dialog, exported by the export's own run and imported by the import's
// run into a fresh database: the rows come back as they were saved, in the
// columns the file carries (a credit note without payment dates included).
// A free number (kinds 2 and 3) has no branch code: the entry stores none,
// the import its default "000"; neither is compared.

#include "InputDaskaTestSupport.h"

#include "CLibKOVAQEL/ClsLoadText.h"
#include "CLibKOVAQEL/FakturRules.h"
#include "core/interchange/FakturExport.h"
#include "core/interchange/ImportChecks.h"
#include "core/interchange/ImportRuns.h"

#include <algorithm>

using namespace Core::entry;
using namespace InputDaskaTest;
using namespace mdlLIRNQEL;

namespace {


namespace ex = Core::fakturExport;
namespace ir = Core::importRuns;

// The window's way with a run's messages: shown in turn once it returns.
ir::RunResult shown(ir::RunResult r)
{
    Platform::showInTurn(r.told);
    return r;
}

// The columns a line of the file carries.
const char *const kCarried = "NPWP, JnsLamp, JnsTransaksi, KodeJnsFaktur, JnsDokumen, NPWP_PARTNER, Nama_Partner, "
                             "KodeCabang, NoSeriFaktur, TglFaktur, MsPjk, ThPjk, KdPmbtln, TglTagih, TglSetorPPN, "
                             "TglSetorPPNBM, JmlDPP, JmlPPN, JmlPPnBM";
enum Column { cKind = 4, cBranch = 7 };

// The taxpayer's rows of March 2007, each as its carried values; an absent
// date (Null or empty) as the empty text.
QStringList rowsOf(const Platform::ConnectionPtr &con, const QString &where)
{
    auto rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT %1 FROM DAT_FAKTUR WHERE NPWP = ? AND MsPjk = 3 AND ThPjk = 2007 AND ")
                     .arg(QLatin1String(kCarried)) +
                 where,
             con, {kOwn});
    QStringList out;
    for (; !rs->EOF_(); rs->MoveNext()) {
        QStringList values;
        for (int i = 0; i < rs->FieldCount(); ++i)
            values << (i == cKind ? QString::number(FakturRules::exportKind(rs->Fields(i).toInt()))
                                  : rs->Fields(i).toString());
        if (values[cKind] == QLatin1String("2") || values[cKind] == QLatin1String("3"))
            values[cBranch].clear();
        out << values.join(QLatin1Char('|'));
    }
    std::sort(out.begin(), out.end());
    return out;
}

class EntryRoundTrip : public Fixture {};

TEST_F(EntryRoundTrip, EveryKindSavedThroughTheDialogComesBackFromItsExport)
{
    struct Case {
        const char *kind;
        std::function<void(frmInputDASKA &)> type;  // what this kind needs beyond the header
    };
    const Case cases[] = {
        {"1", [](frmInputDASKA &d) { typeDpp(d, QStringLiteral("1000000")); }},
        {"2",
         [](frmInputDASKA &d) {
             typeBox(d, BoxSerial, QStringLiteral("NR-01/2007"));
             typeDpp(d, QStringLiteral("500"));
             typeBox(d, BoxPPnBM, QStringLiteral("20"));
             leaveTo(d, d.txtInput[BoxDPP]);
         }},
        {"3",
         [](frmInputDASKA &d) {
             typeBox(d, BoxSerial, QStringLiteral("DOK-7"));
             typeDpp(d, QStringLiteral("2000"));
         }},
        {"4", [](frmInputDASKA &) {}},
        {"5", [](frmInputDASKA &d) { type(d, d.MEDiganti, QStringLiteral("0100000700000077")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        scripted().clear();
        enter(newEntry(), [&](frmInputDASKA &d) {
            typeHeader(d, QString::fromLatin1(c.kind));
            c.type(d);
            click(d.cmdSave);
            EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("Data berhasil disimpan.")});
        });
    }
    // The credit note was saved negative and without payment dates.
    ASSERT_EQ(committedCount(QStringLiteral("JnsDokumen = 2 AND JmlPPN = -50 AND JmlPPnBM = -20 AND "
                                            "COALESCE(TglSetorPPN, '') = '' AND COALESCE(TglSetorPPNBM, '') = ''")),
              1);

    scripted().clear();
    const QString path = db->path(QStringLiteral("faktur.csv"));
    const Platform::Result<ex::Exported> out = ex::exportInvoices(con, *gLib, kOwn, {3, 2007, 0}, path, {});
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out->lines, 5);
    // The rows as the entry stores them are written by the typed read.
    EXPECT_EQ(out->byValues, 0);
    ClsLoadText text;
    text.LoadFR(path);
    ASSERT_EQ(text.ErrorNum(), 0);

    // A fresh database of the same taxpayer, in an environment of its own.
    auto target = std::make_unique<TestSupport::FreshDatabase>();
    Platform::ConnectionPtr targetCon = target->open();
    targetCon->Execute(QStringLiteral("INSERT INTO PROFILE (NPWP, NAMA_WP_PROFILE, KODE_FAKTUR, OPTNOMOR) "
                                      "VALUES (?, 'PT Sendiri', 'ABCDE-000', '00')"),
                       {kOwn});
    ClsKOVAQEL lib;
    const ir::RunResult r = shown(ir::importInvoices(targetCon, lib, kOwn, text, {1, text.Lines() - 1}, {3, 2007, 0, false}));
    EXPECT_TRUE(r.finished);
    // Only the replacement stays out: it is entered by hand only, by design.
    EXPECT_EQ(r.imported, 4);
    ASSERT_EQ(r.refused.size(), 1u);
    EXPECT_EQ(r.refused[0].reason, Core::importChecks::msg::kDokumen);

    EXPECT_EQ(rowsOf(targetCon, QStringLiteral("1")), rowsOf(con, QStringLiteral("JnsDokumen <> 51")));
    // ... and so are the rows as the import stores them.
    const Platform::Result<ex::Exported> again =
        ex::exportInvoices(targetCon, lib, kOwn, {3, 2007, 0}, target->path(QStringLiteral("again.csv")), {});
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->lines, 4);
    EXPECT_EQ(again->byValues, 0);
    targetCon->Close();
    targetCon.reset();
    target.reset();  // gives the first database's environment back
}

}  // namespace
