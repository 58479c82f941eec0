// The order in which Tab walks through each window made from control tables:
// the controls that take the focus by Tab, in the window's focus chain, as
// the window opens. A control that is disabled or hidden at the moment keeps
// its place in the chain and is listed too; of a group of options only the
// chosen one takes the focus by Tab.

#include "InputDaskaTestSupport.h"

#include "UI/entry/frmInputDASKA.h"
#include "UI/interchange/frmCreateFile.h"
#include "UI/interchange/frmImporFile.h"
#include "UI/lists/frmFind.h"
#include "UI/lists/frmInputLawan.h"
#include "UI/lists/frmListLIRNQEL.h"
#include "UI/lists/frmRefFktr.h"
#include "UI/lists/frmRefLampDASK.h"
#include "UI/lists/frmRefLawan.h"
#include "UI/returns/frmKonfirmasi.h"
#include "UI/returns/frmSettingSPT.h"
#include "UI/shell/frmAbout.h"
#include "UI/shell/frmLogin.h"
#include "UI/shell/frmODBCLogon.h"
#include "UI/shell/frmProfile.h"
#include "UI/shell/frmUbahPWD.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>

namespace {

using UITest::pump;

// A part of a compound control (a list's viewport, a picker's box) is
// reached through that control.
bool insideCompound(const QWidget *w, const QWidget *root)
{
    for (const QWidget *p = w->parentWidget(); p && p != root; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || qobject_cast<const QComboBox *>(p))
            return true;
    }
    return false;
}

// The names of the controls of `root` that Tab stops at, in chain order.
QStringList tabChain(QWidget *root)
{
    QStringList chain;
    for (QWidget *w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        if (root->isAncestorOf(w) && !insideCompound(w, root) && (w->focusPolicy() & Qt::TabFocus))
            chain << w->objectName();
    }
    return chain;
}

struct Window {
    Forms::Form &(*form)();
    std::function<void()> openModal;  // how the user opens a modal window; none for a child window
    QStringList chain;
};

template <class F>
Forms::Form &formOf()
{
    return F::instance();
}

class TabChainTest : public InputDaskaTest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The windows that store open only for a taxpayer on file.
        con->Execute(QStringLiteral("DELETE FROM PROFILE"));
        con->Execute(QStringLiteral("INSERT INTO PROFILE (NPWP, NAMA_WP_PROFILE, OPTNOMOR) VALUES (?, ?, '00')"),
                     {InputDaskaTest::kOwn, QStringLiteral("PT PEMUNGUT PAJAK NUSANTARA")});
        pump();
    }

    // The chain of the window as it opens, opened as the user opens it and
    // closed again.
    QStringList chainOf(const Window &w)
    {
        QStringList chain;
        Forms::Form &f = w.form();
        if (!w.openModal) {
            f.Show();
            pump();
            EXPECT_TRUE(f.isLoaded()) << f.name().toStdString()
                                      << " did not open: " << UITest::messageSummary(scripted()).toStdString();
            if (f.isLoaded())
                chain = tabChain(f.me());
            f.Unload();
            pump();
            return chain;
        }
        const bool opened = whenModal<Forms::Form>(
            f, [&](Forms::Form &d) { chain = tabChain(d.me()); }, [](Forms::Form &d) { d.Unload(); }, w.openModal);
        EXPECT_TRUE(opened) << f.name().toStdString() << " did not open";
        pump();
        return chain;
    }
};

TEST_F(TabChainTest, EachTableWindowTabsThroughItsControlsInItsOrder)
{
    const std::vector<Window> windows = {
        {formOf<frmInputDASKA>, [] { frmInputDASKA::Enter(newEntry()); },
         {"txtInput(0)", "cmdJenisLampiran", "txtInput(2)", "cmdDetail", "txtInput(13)", "cmdKdFaktur", "txtInput(4)",
          "cmdDokumen", "cmbDiganti", "MENPWP", "cmdMtcWP", "txtInput(16)", "txtInput(8)", "chkFormat", "dtTglFktr",
          "txtIDStatus", "cmdStatus", "mskTagih", "txtInput(10)", "txtInput(11)", "DTSetorPPN", "txtInput(12)",
          "DTSetorPPNBM", "cmdSave", "cmdClose", "cmdHelp", "lstView"}},
        {formOf<frmListLIRNQEL>, {},
         {"txtNPWP", "txtNmWP", "chkFind0", "chkFind1", "chkFind2", "chkFind3", "chkFind4", "chkFind5", "chkFind6",
          "dtThPjk", "txtCorrSeq", "cboJnsFktr", "dtTglFaktur", "txtNoSeri", "cboMsPjk", "cmbJenisLampiran", "txtWP",
          "cmdView", "lvListDASK", "txtJmlData", "chkSelAll", "cmdNew", "cmdEdit", "cmdDel", "cmdGenSPT", "cmdClose",
          "cmdHelp"}},
        // The entry, Simpan after its last box, the other commands, the list.
        {formOf<frmRefLawan>, {},
         {"mskNPWP", "txtRef0", "txtRef1", "txtRef2", "txtRef3", "txtRef4", "txtRef5", "cmdSave", "cmdAdd", "cmdEdit",
          "cmdDelete", "cmdClose", "txtNama", "lvRef", "chkSellAll", "txtJmlData"}},
        {formOf<frmRefFktr>, {}, {"txtNoUrut", "cmdSave", "cmdClose"}},
        {formOf<frmRefLampDASK>, {}, {"txtNo", "txtKet", "lvLamp", "cmdAdd", "cmdEdit", "cmdDelete", "cmdClose"}},
        {formOf<frmFind>, [] { frmFind::Pick(); }, {"txtNmWP", "lvFind", "cmdPilih", "cmdFind", "txtJmlData"}},
        {formOf<frmInputLawan>, [] { frmInputLawan::Enter(InputDaskaTest::kPartner); },
         {"mskNPWP", "txtLawan0", "txtLawan1", "txtLawan2", "txtLawan3", "cmdSave", "cmdClose"}},
        {formOf<frmProfile>, {},
         {"txtProfile0", "txtProfile1", "txtProfile2", "txtProfile3", "txtProfile4", "txtProfile5", "txtProfile6",
          "txtProfile7", "mskKukuh", "txtProfile9", "txtProfile13", "txtProfile14", "txtProfile15", "cmbNomor",
          "cmbKps", "cmbSentralisasi", "txtProfile8", "txtProfile11", "txtProfile12", "txtProfile10", "cmdSave",
          "cmdExit", "cmdHelp"}},
        {formOf<frmLogin>, {}, {"txtUser", "txtPwd", "cmdOK", "cmdCancel"}},
        {formOf<frmODBCLogon>, {}, {"lvDSNList", "cmdOK", "cmdCancel"}},
        {formOf<frmUbahPWD>, {}, {"cmdUser", "cmdPWD", "txtFld(0)", "txtFld(1)", "cmdSave", "cmdCancel"}},
        {formOf<frmSettingSPT>, {}, {"cboMsPjk", "dtThPjk", "txtCorrSeq", "cmdOpen", "cmdCancel", "cmdHelp"}},
        {formOf<frmKonfirmasi>,
         [] {
             frmKonfirmasi &c = frmKonfirmasi::instance();
             c.Tag = QStringLiteral("3;2007;0");
             c.ShowModal();
         },
         {"optSPT_0", "cmdOK", "cmdCancel"}},
        {formOf<frmCreateFile>, {},
         {"cboMsPjk", "DTMasaPajak", "txtCorrSeq", "Drive1", "Dir1", "cmdEkspor", "cmdClose"}},
        // The inputs of the file and the range first, the file's name after the commands.
        {formOf<frmImporFile>, {},
         {"cboMsPjk", "dtThPjk", "txtPemb", "cmdSearch", "txtAwal", "txtAkhir", "cmdView", "cmdImpor", "txtFileName",
          "lvValid", "lvInvalid", "cmdClose", "cmdHelp"}},
        {formOf<frmAbout>, {}, {"cmdOK", "cmdSystem"}},
    };
    for (const Window &w : windows) {
        const QStringList chain = chainOf(w);
        EXPECT_EQ(chain, w.chain) << w.form().name().toStdString() << " tabs through "
                                  << chain.join(QStringLiteral(", ")).toStdString();
    }
}

}  // namespace
