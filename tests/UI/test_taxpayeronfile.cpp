// Without a profile the session has no taxpayer number: every window that
// stores invoices, counterparties or returns refuses to open and says to
// fill in the profile first, so that nothing is stored for a taxpayer that
// does not exist.

#include "UITestSupport.h"

#include "UI/entry/frmInputDASKA.h"
#include "UI/interchange/frmCreateFile.h"
#include "UI/interchange/frmImporFile.h"
#include "UI/interchange/frmImporLawan.h"
#include "UI/lists/frmInputLawan.h"
#include "UI/lists/frmListLIRNQEL.h"
#include "UI/lists/frmRefLawan.h"
#include "UI/returns/frmKonfirmasi.h"
#include "UI/returns/frmLIRNQEL.h"
#include "UI/returns/frmPosting.h"
#include "UI/returns/frmSPTNonTrans.h"
#include "UI/returns/frmSettingSPT.h"

namespace {

using namespace mdlLIRNQEL;

class TaxpayerOnFileTest : public UITest::ShellTest {};

TEST_F(TaxpayerOnFileTest, WithoutAProfileTheWindowsThatStoreRefuseToOpen)
{
    ASSERT_TRUE(logIn());
    ASSERT_TRUE(gNPWP.isEmpty());  // no PROFILE row
    struct Window {
        const char *what;
        Forms::Form &form;
        std::function<void()> open;  // as its opener opens it
    };
    auto shown = [](Forms::Form &f) { return [&f] { f.Show(); }; };
    const Window windows[] = {
        {"invoice list", frmListLIRNQEL::instance(), shown(frmListLIRNQEL::instance())},
        {"invoice entry", frmInputDASKA::instance(),
         [] { frmInputDASKA::Enter({QDate(2007, 3, 1), 0, Core::entry::kNewEntryKey}); }},
        {"counterparty list and entry", frmRefLawan::instance(), shown(frmRefLawan::instance())},
        {"counterparty quick entry", frmInputLawan::instance(),
         [] { EXPECT_FALSE(frmInputLawan::Enter(QStringLiteral("240012341034000"))); }},
        {"invoice import", frmImporFile::instance(), shown(frmImporFile::instance())},
        {"counterparty import", frmImporLawan::instance(), shown(frmImporLawan::instance())},
        {"posting", frmPosting::instance(), shown(frmPosting::instance())},
        {"empty return", frmSPTNonTrans::instance(), shown(frmSPTNonTrans::instance())},
        {"return chooser", frmSettingSPT::instance(), shown(frmSettingSPT::instance())},
        {"new correction", frmKonfirmasi::instance(), [] { frmKonfirmasi::instance().ShowModal(); }},
        {"main sheet", frmLIRNQEL::instance(), shown(frmLIRNQEL::instance())},
        {"package", frmCreateFile::instance(), shown(frmCreateFile::instance())},
    };
    for (const Window &w : windows) {
        SCOPED_TRACE(w.what);
        scripted().clear();
        w.open();
        UITest::pump();
        EXPECT_FALSE(w.form.isLoaded());
        ASSERT_EQ(scripted().messages().size(), 1u);
        EXPECT_EQ(scripted().messages()[0].text, kNoTaxpayerText);
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("KONFIRMASI"));
    }

    // With the taxpayer's number they open as before.
    scripted().clear();
    gNPWP = UITest::kTaxpayer;
    frmRefLawan::instance().Show();
    UITest::pump();
    EXPECT_TRUE(frmRefLawan::instance().isLoaded());
    EXPECT_TRUE(scripted().messages().empty());
}

}  // namespace
