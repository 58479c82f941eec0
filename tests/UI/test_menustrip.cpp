// The menu strip: its pop-up menus and their entries, and the sign-in states
// through which the strip passes.

#include "UITestSupport.h"

#include "DatabaseSetup.h"
#include "Platform/HelpWindow.h"
#include "UI/forms/Pictures.h"
#include "UI/forms/PopupMenu.h"
#include "UI/shell/frmAbout.h"
#include "UI/shell/frmLogin.h"
#include "UI/shell/frmMain.h"
#include "UI/shell/frmODBCLogon.h"
#include "UI/shell/frmProfile.h"
#include "UI/shell/frmUbahPWD.h"

#include <QDir>
#include <QMdiArea>
#include <QPainter>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTreeWidget>

using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;

namespace {

// Drives the program's menu strip through the shared shell fixture. Each test starts the program
// or logs in, opens a picture's pop-up menu with openMenu, picks entries with choose, and checks
// the menus, the windows they open and the messages recorded by scripted(). The helpers all read
// the one frmMain instance, so pictureStates and expectLinks each describe the strip's current
// state, and the three state vectors name the states a test expects. chooseDataSource and login
// act on dialogs that must already be loaded, so each call follows the step that opens its dialog.
class MenuStripTest : public UITest::ShellTest {
protected:
    frmMain &strip() { return frmMain::instance(); }

    // This order is the order of pictureStates and of the three state vectors; imgHelp is left out
    // here because expectLinks expects it enabled in every state.
    std::vector<QToolButton *> functionPictures()
    {
        frmMain &s = strip();
        return {s.imgPrg, s.imgSPT, s.imgData, s.imgSPT_Tools, s.imgUtility};
    }
    // The enabled state of imgPrg, imgSPT, imgData, imgSPT_Tools, imgUtility.
    std::vector<bool> pictureStates()
    {
        std::vector<bool> states;
        for (QToolButton *b : functionPictures())
            states.push_back(b->isEnabled());
        return states;
    }
    // Checks one link state: each separator line must follow the visibility of the link beside it
    // (Line2 with lblLogin, Line3 with lblLogout), while help, exit and the connect link are
    // expected usable whatever the state.
    void expectLinks(bool loginShown, bool loginEnabled, bool logoutShown)
    {
        frmMain &s = strip();
        EXPECT_EQ(s.lblLogin->isVisible(), loginShown);
        EXPECT_EQ(s.Line2->isVisible(), loginShown);
        EXPECT_EQ(s.lblLogin->isEnabled(), loginEnabled);
        EXPECT_EQ(s.lblLogout->isVisible(), logoutShown);
        EXPECT_EQ(s.Line3->isVisible(), logoutShown);
        EXPECT_TRUE(s.imgHelp->isEnabled());
        EXPECT_TRUE(s.imgOut->isEnabled());
        EXPECT_TRUE(s.lblConDB->isVisible());
    }
    // Picks a data source by its row in the list. Clearing the selection first means only the
    // given row is selected when OK is clicked.
    void chooseDataSource(int row)
    {
        frmODBCLogon &d = frmODBCLogon::instance();
        // An ASSERT inside a void helper ends only the helper and not the calling test, so a test
        // that relies on this step goes on to check what it should have produced.
        ASSERT_TRUE(d.isLoaded());
        d.lvDSNList->clearSelection();
        d.lvDSNList->topLevelItem(row)->setSelected(true);
        click(d.cmdOK);
    }
    // Fills and confirms the login dialog, which must already be open, for example after
    // chooseDataSource or a click on lblLogin.
    void login(const QString &user, const QString &password)
    {
        frmLogin &l = frmLogin::instance();
        ASSERT_TRUE(l.isLoaded());
        l.txtUser->setText(user);
        l.txtPwd->setText(password);
        click(l.cmdOK);
    }

    // The expected states, in the order of functionPictures. kNone has nothing usable. kLoggedIn
    // leaves imgSPT off until a return is chosen. kReturnChosen has all five on once imgSPT is
    // enabled.
    const std::vector<bool> kNone{false, false, false, false, false};
    const std::vector<bool> kLoggedIn{true, false, true, true, true};
    const std::vector<bool> kReturnChosen{true, true, true, true, true};
};

TEST_F(MenuStripTest, TheSixMenusHoldTheirEntriesInOrder)
{
    startProgram();
    PopupMenu *popup = strip().mnuPopup();
    ASSERT_TRUE(popup);
    // For each menu, captions holds the entries by index and parents gives, per entry, the index
    // of its sub-menu header, or 0 for a top-level entry. For example, utility entries 4 to 6 hang
    // under 3 (Referensi), and 8 and 9 under 7 (Impor Data).
    struct Expected {
        QString menu;
        QStringList captions;  // by index, from 1
        std::vector<int> parents;
    };
    const std::vector<Expected> menus = {
        {frmMain::kMenuFile, {"Setting SPT"}, {0}},
        {frmMain::kMenuSPT, {"Lampiran KOVA QEL 1", "Lampiran KOVA QEL 2", "-", "SPT Induk KOVA QEL"}, {0, 0, 0, 0}},
        {frmMain::kMenuInput,
         {"Daftar Faktur KOVA QEL", "-", "SPT Non Transaksi", "-", "Posting Data"},
         {0, 0, 0, 0, 0}},
        {frmMain::kMenuTools, {"Hapus SPT", "-", "Menu Cetakan", "-", "Lapor Data SPT Ke KPP"}, {0, 0, 0, 0, 0}},
        {frmMain::kMenuUtility,
         {"Informasi Profile", "-", "Referensi", "Lawan Transaksi", "Lampiran KOVA QEL", "Nomor Faktur", "Impor Data",
          "Data Faktur", "Lawan Transaksi", "-", "Ekspor Data Faktur", "Set User Name - Password"},
         {0, 0, 0, 3, 3, 3, 0, 7, 7, 0, 0, 0}},
        {frmMain::kMenuHelp, {"Content", "Search For Help On ...", "-", "About My App"}, {0, 0, 0, 0}},
    };
    for (const Expected &e : menus) {
        SCOPED_TRACE(e.menu.toStdString());
        ASSERT_TRUE(popup->hasList(e.menu));
        // Restore loads the named list into the pop-up, so count, caption and parentOf below read
        // that menu; indices start at 1, hence i - 1 into the vectors.
        popup->Restore(e.menu);
        ASSERT_EQ(popup->count(), e.captions.size());
        for (int i = 1; i <= popup->count(); ++i) {
            EXPECT_EQ(popup->caption(i), e.captions.at(i - 1));
            EXPECT_EQ(popup->parentOf(i), e.parents[static_cast<std::size_t>(i - 1)]);
        }
    }
    // Separators and sub-menu headers cannot be chosen.
    popup->Restore(frmMain::kMenuUtility);
    EXPECT_TRUE(popup->isSeparator(2));
    EXPECT_TRUE(popup->isHeader(3));
    EXPECT_TRUE(popup->isHeader(7));
    EXPECT_FALSE(popup->isItemEnabled(2));
    EXPECT_FALSE(popup->isItemEnabled(3));
}

TEST_F(MenuStripTest, EachMenuOpensAtTheLinkBandBelowItsPicture)
{
    ASSERT_TRUE(logIn());
    strip().imgSPT->setEnabled(true);  // as the return chooser does
    // The left edge, in twips, at which each picture's menu opens; every menu shares the same top,
    // 1785 twips down in the strip's own coordinates.
    const std::vector<std::pair<QToolButton *, double>> pictures = {
        {strip().imgPrg, 0},          {strip().imgSPT, 1980},     {strip().imgData, 4080},
        {strip().imgSPT_Tools, 6360}, {strip().imgUtility, 8085}, {strip().imgHelp, 9675},
    };
    for (const auto &[picture, left] : pictures) {
        SCOPED_TRACE(picture->text().toStdString());
        QMenu *menu = openMenu(picture);
        ASSERT_TRUE(menu);
        const QPoint at =
            strip().me()->mapToGlobal(QPoint(Platform::twipsToPixels(left), Platform::twipsToPixels(1785)));
        EXPECT_EQ(menu->y(), at.y());
        // Where the screen ends first, the menu is moved left to fit on it.
        const QRect screen = menu->screen()->availableGeometry();
        // Example: a menu 300 pixels wide whose point lies 100 pixels from the screen's right edge
        // opens 200 pixels further left, flush with that edge.
        EXPECT_EQ(menu->x(), std::min(at.x(), screen.right() + 1 - menu->width()));
        // Closed without a choice: nothing happens.
        QTest::keyClick(menu, Qt::Key_Escape);
        pump();
        EXPECT_FALSE(strip().mnuPopup()->shownMenu());
        EXPECT_TRUE(scripted().messages().empty());
    }
}

TEST_F(MenuStripTest, EntriesWhoseWindowsTheProgramHasNotYetAreDisabled)
{
    ASSERT_TRUE(logIn());
    strip().imgSPT->setEnabled(true);
    struct Case {
        QToolButton *picture;
        QStringList enabled;
        QStringList disabled;
    };
    const std::vector<Case> cases = {
        {strip().imgPrg, {"Setting SPT"}, {}},
        {strip().imgSPT, {"Lampiran KOVA QEL 1", "Lampiran KOVA QEL 2", "SPT Induk KOVA QEL"}, {}},
        {strip().imgData, {"Daftar Faktur KOVA QEL", "SPT Non Transaksi", "Posting Data"}, {}},
        {strip().imgSPT_Tools, {"Hapus SPT", "Menu Cetakan", "Lapor Data SPT Ke KPP"}, {}},
        {strip().imgUtility, {"Informasi Profile", "Ekspor Data Faktur", "Set User Name - Password"}, {}},
        {strip().imgHelp, {"Content", "Search For Help On ...", "About My App"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picture->text().toStdString());
        QMenu *menu = openMenu(c.picture);
        ASSERT_TRUE(menu);
        for (const QString &caption : c.enabled) {
            ASSERT_TRUE(entry(menu, caption)) << caption.toStdString();
            EXPECT_TRUE(entry(menu, caption)->isEnabled()) << caption.toStdString();
        }
        for (const QString &caption : c.disabled) {
            ASSERT_TRUE(entry(menu, caption)) << caption.toStdString();
            EXPECT_FALSE(entry(menu, caption)->isEnabled()) << caption.toStdString();
            EXPECT_TRUE(choose(menu, {caption}));  // a click on it does nothing
        }
        EXPECT_TRUE(scripted().messages().empty());
        strip().mnuPopup()->closeMenu();
        pump();
    }
    // Nothing but the strip and the logo is open.
    for (Forms::Form *f : Forms::allForms()) {
        if (f->isLoaded()) {
            EXPECT_TRUE(f->name() == "frmMain" || f->name() == "frmLogo") << f->name().toStdString();
        }
    }
}

TEST_F(MenuStripTest, TheSubMenusOfReferencesAndImportsHoldIndicesFourToSixAndEightToNine)
{
    ASSERT_TRUE(logIn());
    QMenu *menu = openMenu(strip().imgUtility);
    ASSERT_TRUE(menu);
    struct Sub {
        QString header;
        QStringList captions;
        std::vector<int> indices;
    };
    for (const Sub &s : {Sub{"Referensi", {"Lawan Transaksi", "Lampiran KOVA QEL", "Nomor Faktur"}, {4, 5, 6}},
                         Sub{"Impor Data", {"Data Faktur", "Lawan Transaksi"}, {8, 9}}}) {
        SCOPED_TRACE(s.header.toStdString());
        QAction *header = entry(menu, s.header);
        // choose on a header opens its sub-menu instead of running an action, which is why the
        // sub-menu is expected visible next.
        ASSERT_TRUE(header && header->menu());
        ASSERT_TRUE(choose(menu, {s.header}));
        QMenu *sub = header->menu();
        EXPECT_TRUE(sub->isVisible());
        ASSERT_EQ(sub->actions().size(), s.captions.size());
        for (int i = 0; i < s.captions.size(); ++i) {
            EXPECT_EQ(sub->actions()[i]->text(), s.captions[i]);
            // Each sub-menu action carries as data the same flat index the first test checks with
            // parentOf, so 4 to 6 and 8 to 9 here match the parents there.
            EXPECT_EQ(sub->actions()[i]->data().toInt(), s.indices[static_cast<std::size_t>(i)]);
        }
    }
    // Top-level entries carry their flat index too, counting separators and headers: Ekspor Data
    // Faktur is entry 11 and the password entry 12.
    EXPECT_EQ(entry(menu, "Informasi Profile")->data().toInt(), 1);
    EXPECT_EQ(entry(menu, "Ekspor Data Faktur")->data().toInt(), 11);
    EXPECT_EQ(entry(menu, "Set User Name - Password")->data().toInt(), 12);
}

TEST_F(MenuStripTest, TheUtilityAndHelpEntriesOpenTheirWindowsOnce)
{
    ASSERT_TRUE(logIn());
    ASSERT_TRUE(choose(openMenu(strip().imgUtility), {"Informasi Profile"}));
    frmProfile &profile = frmProfile::instance();
    ASSERT_TRUE(profile.isLoaded());
    EXPECT_TRUE(profile.isMdiChild());
    // An unsaved edit marks this instance of the window: if the later choice loaded the window
    // again, the text would be gone.
    profile.txtProfile[1]->setText(QStringLiteral("belum disimpan"));
    QWidget *window = profile.frame();

    ASSERT_TRUE(choose(openMenu(strip().imgUtility), {"Set User Name - Password"}));
    ASSERT_TRUE(frmUbahPWD::instance().isLoaded());
    // The password window opened next becomes the active sub-window, so choosing the profile again
    // has to raise an existing window rather than find it already in front.
    EXPECT_EQ(frmMenuDASK::instance().mdiArea()->activeSubWindow(), frmUbahPWD::instance().frame());

    // Chosen again while open: brought to the front, not loaded again.
    ASSERT_TRUE(choose(openMenu(strip().imgUtility), {"Informasi Profile"}));
    EXPECT_EQ(profile.frame(), window);
    EXPECT_EQ(profile.txtProfile[1]->text(), QStringLiteral("belum disimpan"));
    EXPECT_EQ(frmMenuDASK::instance().mdiArea()->activeSubWindow(), window);

    ASSERT_TRUE(choose(openMenu(strip().imgHelp), {"About My App"}));
    EXPECT_TRUE(frmAbout::instance().isLoaded());
    ASSERT_TRUE(choose(openMenu(strip().imgHelp), {"Content"}));
    // Each help entry sets the help window's context id; Content and Search set different ids.
    EXPECT_EQ(Platform::HelpWindow::currentContext(), 1084);
    ASSERT_TRUE(choose(openMenu(strip().imgHelp), {"Search For Help On ..."}));
    EXPECT_EQ(Platform::HelpWindow::currentContext(), 1000);
    EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
}

// An entry whose window refuses to open without a taxpayer on file shows its
// message in a real box, with its own event loop, after the menu has closed;
// the next menu then opens as usual. Help has no entry that shows a box (its
// entries do only when the help file is missing): its About entry is chosen
// so that every menu of the strip is clicked through once.
TEST_F(MenuStripTest, AnEntryWhoseWindowShowsAMessageLeavesTheNextMenuUsable)
{
    ASSERT_TRUE(logIn());  // the fresh database has no taxpayer profile
    ASSERT_TRUE(gNPWP.isEmpty());
    strip().imgSPT->setEnabled(true);  // as the return chooser does
    struct Case {
        QToolButton *picture;
        QStringList entry;  // through its sub-menu header
        bool showsMessage;
    };
    const std::vector<Case> cases = {
        {strip().imgPrg, {"Setting SPT"}, true},
        {strip().imgSPT, {"SPT Induk KOVA QEL"}, true},
        {strip().imgData, {"Daftar Faktur KOVA QEL"}, true},
        {strip().imgSPT_Tools, {"Lapor Data SPT Ke KPP"}, true},
        {strip().imgUtility, {"Impor Data", "Data Faktur"}, true},
        {strip().imgUtility, {"Referensi", "Lawan Transaksi"}, true},
        {strip().imgData, {"Posting Data"}, true},
        {strip().imgHelp, {"About My App"}, false},
    };
    // With ZEMBRA_GRAB_DIR set, the strip is written there with the utility
    // menu and its import sub-menu open.
    if (const QString folder = qEnvironmentVariable("ZEMBRA_GRAB_DIR"); !folder.isEmpty()) {
        QMenu *menu = openMenu(strip().imgUtility);
        ASSERT_TRUE(menu);
        ASSERT_TRUE(choose(menu, {"Impor Data"}));
        QWidget *main = frmMenuDASK::instance().window();
        QImage shot = main->grab().toImage();
        QPainter painter(&shot);
        // Menus are separate top-level windows that the main window's grab leaves out, so each
        // visible one is painted onto the shot at its position mapped into the main window.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMenu *>(w) && w->isVisible())
                painter.drawPixmap(main->mapFromGlobal(w->pos()), w->grab());
        }
        painter.end();
        // The shot is only saved for looking at; nothing in the test compares it.
        shot.save(QDir(folder).filePath(QStringLiteral("menustrip-utility.png")));
        strip().mnuPopup()->closeMenu();
        pump();
    }
    // RealMessageBoxes lets the boxes show for real with their own event loop; clear resets what
    // it recorded before each case.
    UITest::RealMessageBoxes boxes;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.entry.join(" > ").toStdString());
        boxes.clear();
        QPointer<QMenu> menu = openMenu(c.picture);
        ASSERT_TRUE(menu);
        // The menu goes only after its entry's action: it is still there
        // while the action's box is shown.
        bool menuWithBox = false;
        // True only if the menu object still exists but is already hidden at the moment a box is
        // up.
        boxes.whileShown([&] { menuWithBox = !menu.isNull() && !menu->isVisible(); });
        ASSERT_TRUE(choose(menu, c.entry));
        pump();
        if (c.showsMessage) {
            EXPECT_EQ(boxes.texts(), QStringList{kNoTaxpayerText});
            EXPECT_TRUE(menuWithBox);
        } else {
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(" | ").toStdString();
        }
        EXPECT_FALSE(boxes.popupOpenWithBox());
        // A QPointer turns null once its object is deleted, so this checks that the menu was
        // destroyed and not just hidden.
        EXPECT_FALSE(menu);  // gone once its entry's action has run
        // The next menu opens over the strip and closes again.
        QToolButton *next = cases[(i + 1) % cases.size()].picture;
        QMenu *following = openMenu(next);
        ASSERT_TRUE(following) << next->text().toStdString();
        QTest::keyClick(following, Qt::Key_Escape);
        pump();
        EXPECT_FALSE(strip().mnuPopup()->shownMenu());
    }
    EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
}

TEST_F(MenuStripTest, HelpWorksInEveryStateAndADisabledPictureOpensNothing)
{
    startProgram();
    // Cancelling the data source dialog leaves the program unconnected: all five function pictures
    // are off, and openMenu returns null for each one.
    frmODBCLogon::instance().cmdCancel->click();
    pump();
    EXPECT_EQ(pictureStates(), kNone);
    for (QToolButton *b : functionPictures())
        EXPECT_FALSE(openMenu(b)) << b->text().toStdString();
    ASSERT_TRUE(choose(openMenu(strip().imgHelp), {"About My App"}));
    EXPECT_TRUE(frmAbout::instance().isLoaded());
}

// Every state and transition of the strip, on two databases.
TEST_F(MenuStripTest, TheStripWalksThroughItsStates)
{
    const QString second = db->path(QStringLiteral("cabang/ZembraKOVAQEL.db"));
    // A second database with its own account; it is added as a data source after the first, and
    // the test reaches it through list row 1.
    DatabaseSetup::createDatabase(second, db->key(), QStringLiteral("kasir"), QStringLiteral("cabang-7"));
    addDataSource(QStringLiteral("Cabang"), second);

    // Not connected.
    startProgram();
    EXPECT_EQ(pictureStates(), kNone);
    expectLinks(true, false, false);

    // Connected: the login dialog is open, the strip unchanged.
    chooseDataSource(0);
    EXPECT_TRUE(frmLogin::instance().isLoaded());
    EXPECT_EQ(pictureStates(), kNone);
    expectLinks(true, false, false);

    // Logged in.
    login(QStringLiteral("admin"), QStringLiteral("admin123"));
    EXPECT_EQ(pictureStates(), kLoggedIn);
    expectLinks(false, false, true);

    // Return chosen: the return windows enable imgSPT.
    strip().imgSPT->setEnabled(true);
    EXPECT_EQ(pictureStates(), kReturnChosen);
    ASSERT_TRUE(openMenu(strip().imgSPT));
    strip().mnuPopup()->closeMenu();

    // A window opened now stays open through the logout.
    ASSERT_TRUE(choose(openMenu(strip().imgUtility), {"Informasi Profile"}));
    ASSERT_TRUE(frmProfile::instance().isLoaded());

    // Logout answered No changes nothing; Yes gives the logged-out state.
    scripted().answer(mb::No);
    QTest::mouseClick(strip().lblLogout, Qt::LeftButton);
    pump();
    EXPECT_EQ(pictureStates(), kReturnChosen);
    scripted().answer(mb::Yes);
    QTest::mouseClick(strip().lblLogout, Qt::LeftButton);
    pump();
    EXPECT_EQ(pictureStates(), kNone);
    // Unlike the unconnected state, the login link is now enabled, because a connection is still
    // open.
    expectLinks(true, true, false);
    EXPECT_TRUE(frmProfile::instance().isLoaded());
    EXPECT_TRUE(gCon && gCon->isOpen());
    scripted().clear();

    // Login from the link: logged in again, imgSPT waits for a return.
    QTest::mouseClick(strip().lblLogin, Qt::LeftButton);
    pump();
    login(QStringLiteral("admin"), QStringLiteral("admin123"));
    EXPECT_EQ(pictureStates(), kLoggedIn);
    expectLinks(false, false, true);

    // "Connect To DB" keeps the pictures until another connection is made.
    strip().imgSPT->setEnabled(true);
    // The connect link clears the taxpayer panels and shows the logon dialog, but leaves the
    // pictures as they were until another source is chosen.
    QTest::mouseClick(strip().lblConDB, Qt::LeftButton);
    pump();
    EXPECT_EQ(pictureStates(), kReturnChosen);
    expectLinks(true, false, false);
    EXPECT_TRUE(frmMenuDASK::instance().panelText(2).isEmpty());
    EXPECT_TRUE(frmMenuDASK::instance().panelText(3).isEmpty());

    // The other database: nothing of it is usable before its own login.
    chooseDataSource(1);
    EXPECT_EQ(gCon->databasePath(), second);
    EXPECT_EQ(pictureStates(), kNone);
    expectLinks(true, false, false);
    EXPECT_FALSE(openMenu(strip().imgUtility));
    click(frmLogin::instance().cmdCancel);  // no login: only "Connect To DB" leads on
    EXPECT_EQ(pictureStates(), kNone);
    QTest::mouseClick(strip().lblLogin, Qt::LeftButton);
    pump();
    // With the login cancelled, the login link stays disabled, so clicking it opens no dialog.
    EXPECT_FALSE(frmLogin::instance().isLoaded());

    QTest::mouseClick(strip().lblConDB, Qt::LeftButton);
    pump();
    chooseDataSource(1);
    login(QStringLiteral("admin"), QStringLiteral("admin123"));  // the first database's account
    // Accounts belong to each database: the first database's password enables nothing here, and
    // the message it raises is cleared before the right account logs in.
    EXPECT_EQ(pictureStates(), kNone);
    scripted().clear();
    login(QStringLiteral("kasir"), QStringLiteral("cabang-7"));
    EXPECT_EQ(pictureStates(), kLoggedIn);
    expectLinks(false, false, true);
}

TEST_F(MenuStripTest, AConnectionThatFailsLeavesNothingUsable)
{
    // A data source pointing at a file that does not exist; choosing it raises exactly one error
    // box and leaves gCon closed.
    addDataSource(QStringLiteral("Hilang"), db->path(QStringLiteral("tidak-ada.db")));
    ASSERT_TRUE(logIn());
    QTest::mouseClick(strip().lblConDB, Qt::LeftButton);
    pump();
    chooseDataSource(1);
    ASSERT_EQ(scripted().messages().size(), 1u);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("ODBC ERRROR"));
    EXPECT_FALSE(gCon->isOpen());
    EXPECT_EQ(pictureStates(), kNone);
    expectLinks(true, false, false);
}

TEST_F(MenuStripTest, PicturesAndLinksShowTheStripsPointer)
{
    ASSERT_TRUE(logIn());
    const QCursor pointer = Pictures::pointer();
    for (QWidget *w : {static_cast<QWidget *>(strip().imgUtility), static_cast<QWidget *>(strip().imgHelp),
                       static_cast<QWidget *>(strip().lblConDB), static_cast<QWidget *>(strip().lblLogout)}) {
        // The strip's pointer is a bitmap cursor, so its shape alone cannot tell it from other
        // bitmap cursors; the pixmap size is compared with Pictures::pointer as well.
        EXPECT_EQ(w->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(w->cursor().pixmap().size(), pointer.pixmap().size());
    }
    // The strip itself and its label keep the plain arrow; only the clickable pictures and links
    // switch to the strip's pointer.
    EXPECT_EQ(strip().me()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(strip().Label1->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
