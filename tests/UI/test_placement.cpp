// Where the windows and the file dialogs open: child windows below the menu
// strip (a fixed dialog in its own size, a maximised window filling the area
// under the strip), and each file dialog in the folder its window shows, else
// in the folder used last, else beside the database.

#include "UITestSupport.h"

#include "Platform/DialogFolders.h"
#include "UI/interchange/frmEksporFile.h"
#include "UI/interchange/frmImporFile.h"
#include "UI/interchange/frmImporLawan.h"
#include "UI/lists/frmListLIRNQEL.h"
#include "UI/returns/frmPosting.h"
#include "UI/shell/frmMain.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTemporaryDir>

using namespace mdlLIRNQEL;
using UITest::pump;

namespace {

class PlacementTest : public UITest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Platform::forgetDialogChoice();
        ASSERT_TRUE(logIn());
        gNPWP = QStringLiteral("012345678901234");
    }
    void TearDown() override
    {
        Platform::forgetDialogChoice();
        ShellTest::TearDown();
    }
    // The bottom of the menu strip in the main window's area.
    static int stripBottom()
    {
        const QWidget *strip = frmMain::instance().frame();
        return strip ? strip->geometry().bottom() + 1 : -1;
    }
    static QRect areaBelowStrip()
    {
        QRect free = Forms::mdiArea()->viewport()->rect();
        free.setTop(stripBottom());
        return free;
    }
};

TEST_F(PlacementTest, ThePostingDialogOpensInItsOwnSizeBelowTheStripAlsoFromTheMaximisedList)
{
    ASSERT_GT(stripBottom(), 0);
    frmListLIRNQEL &list = frmListLIRNQEL::instance();
    list.Show();
    pump();
    ASSERT_TRUE(list.frame()->isMaximized());
    click(list.cmdGenSPT);
    frmPosting &posting = frmPosting::instance();
    ASSERT_TRUE(posting.isLoaded());
    const QWidget *frame = posting.frame();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->size(), QSize(Platform::twipsToPixels(4680), Platform::twipsToPixels(4110)));
    // Where the centring puts it, and never over the strip.
    const double mainWidth = Forms::twipsOf(frmMenuDASK::instance().window()->frameGeometry().width());
    const double mainHeight = Forms::twipsOf(frmMenuDASK::instance().window()->frameGeometry().height());
    EXPECT_EQ(frame->x(), Platform::twipsToPixels((mainWidth - posting.Width()) / 2 - 100));
    EXPECT_EQ(frame->y(), std::max(stripBottom(), Platform::twipsToPixels((mainHeight - posting.Height()) / 2 - 700)));
    EXPECT_GE(frame->y(), stripBottom());
}

TEST_F(PlacementTest, TheImportWindowsOpenMaximisedUnderTheStripAndStayThere)
{
    for (Forms::Form *f : {static_cast<Forms::Form *>(&frmImporFile::instance()),
                           static_cast<Forms::Form *>(&frmImporLawan::instance())}) {
        SCOPED_TRACE(f->name().toStdString());
        f->Show();
        pump();
        ASSERT_TRUE(f->isLoaded());
        EXPECT_TRUE(f->frame()->isMaximized());
        EXPECT_EQ(f->frame()->geometry(), areaBelowStrip());
        // Still when the main window changes its size.
        QMainWindow *main = frmMenuDASK::instance().window();
        main->showNormal();
        main->resize(900, 700);
        pump();
        EXPECT_TRUE(f->frame()->isMaximized());
        EXPECT_EQ(f->frame()->geometry(), areaBelowStrip());
        main->showMaximized();
        pump();
        f->Unload();
        pump();
    }
}

TEST_F(PlacementTest, FileDialogsOpenBesideTheDatabaseThenWhereTheWindowShowsOrTheLastChoice)
{
    const QString databaseFolder = QFileInfo(db->databasePath()).absolutePath();
    ASSERT_NE(databaseFolder, QDir::currentPath());
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("faktur.csv"));
    {
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The export window shows no folder: beside the database, then where
    // the last file was chosen.
    TestSupport::InvoiceRow()
        .NPWP(gNPWP).NPWP_PARTNER(QStringLiteral("012345678012000")).Nama_Partner(QStringLiteral("PT Mitra"))
        .KodeCabang(QStringLiteral("001")).NoSeriFaktur(QStringLiteral("2400000001"))
        .TglFaktur(QStringLiteral("2024-03-15"))
        .JnsLamp(1).JnsTransaksi(1).KodeJnsFaktur(QStringLiteral("010")).JnsDokumen(1).period(3, 2024, 0)
        .JmlDPP(1000).JmlPPN(100).JmlPPnBM(0)
        .insert(con);
    frmEksporFile &ekspor = frmEksporFile::instance();
    ekspor.Show();
    pump();
    ekspor.cboMsPjk->setCurrentIndex(2);
    ekspor.dtThPjk->setDate(QDate(2024, 1, 1));
    pump();
    ASSERT_TRUE(ekspor.cmdEkspor->isEnabled());
    QStringList exportStarts;
    ekspor.runSaveDialog = [&](QFileDialog &d) {
        exportStarts << d.directory().absolutePath();
        return chosen;
    };
    click(ekspor.cmdEkspor);
    click(ekspor.cmdEkspor);
    EXPECT_EQ(exportStarts, (QStringList{databaseFolder, elsewhere.path()}));
    ekspor.Unload();
    pump();

    // The import window shows the file it read: its folder; before any
    // file, the folder used last.
    QTemporaryDir other;
    const QString second = other.filePath(QStringLiteral("lawan.csv"));
    {
        QFile file(second);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    frmImporLawan &impor = frmImporLawan::instance();
    impor.Show();
    pump();
    QStringList importStarts;
    impor.runOpenDialog = [&](QFileDialog &d) -> std::optional<QString> {
        importStarts << d.directory().absolutePath();
        return second;
    };
    click(impor.cmdSearch);
    click(impor.cmdSearch);
    EXPECT_EQ(importStarts, (QStringList{elsewhere.path(), other.path()}));
}

}  // namespace
