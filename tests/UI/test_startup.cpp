// Start-up: the short-date check, the program's data source, the layout of
// the menu strip and the logo window, and the first activation.

#include "UITestSupport.h"

#include "Platform/Installation.h"
#include "UI/forms/FittedText.h"
#include "UI/shell/frmLogo.h"
#include "UI/shell/frmMain.h"
#include "UI/shell/frmODBCLogon.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QMdiArea>
#include <QMdiSubWindow>

using Platform::Hive;
using Platform::RegistryStore;
using UITest::pump;
namespace mb = Platform::mb;

namespace {

// Fixture over UITest::ShellTest. Its helpers read what start-up wrote to the registry store and
// whether the main window came up, and they keep no state between tests.
class StartupTest : public UITest::ShellTest {
protected:
    bool mainWindowShown() const
    {
        // A start that is refused may leave no window at all, so the null check lets the helper
        // answer false instead of crashing.
        QMainWindow *w = frmMenuDASK::instance().window();
        return w && w->isVisible();
    }
    static QVariant dsnValue(const QString &name)
    {
        return RegistryStore::value(Hive::LocalMachine, Platform::odbc::dataSourceKey(QStringLiteral("DBKOVAQEL")),
                                    name);
    }
    // Same lookup as dsnValue, but under the Engines\Jet subkey beneath the data source's key.
    static QVariant jetValue(const QString &name)
    {
        return RegistryStore::value(Hive::LocalMachine,
                                    Platform::odbc::dataSourceKey(QStringLiteral("DBKOVAQEL")) + "\\Engines\\Jet",
                                    name);
    }
    // Only the DBKOVAQEL entry of the data-sources listing is removed, so the next start treats
    // the data source as absent. The ASSERT_TRUE inside this void helper stops only the helper,
    // not the calling test.
    static void removeListing()
    {
        ASSERT_TRUE(
            RegistryStore::removeValue(Hive::LocalMachine, Platform::odbc::kDataSourcesKey, QStringLiteral("DBKOVAQEL")));
    }
};

TEST_F(StartupTest, AnAcceptedShortDateLetsTheProgramStart)
{
    // The empty entry keeps whatever short date the fixture set. The third entry shows that a
    // letter-case variant of dd/MM/yyyy is accepted too.
    for (const char *format : {"", "dd/MM/yyyy", "DD/mm/YYYY"}) {
        SCOPED_TRACE(format);
        // Each pass shuts down and clears the scripted messages first, so a pass starts from an
        // unloaded main form and is judged only on its own messages.
        frmMenuDASK::shutdown();
        scripted().clear();
        if (*format)
            setShortDate(QString::fromLatin1(format));
        startProgram();
        EXPECT_FALSE(Forms::hasEnded());
        EXPECT_EQ(Forms::exitCode(), 0);
        EXPECT_TRUE(mainWindowShown());
        EXPECT_EQ(frmMenuDASK::instance().window()->windowTitle(), QStringLiteral("SPT Pajak Pertambahan Nilai KOVA QEL"));
        EXPECT_TRUE(frmMenuDASK::instance().window()->isMaximized());
        EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
    }
}

TEST_F(StartupTest, ARefusedShortDateEndsTheProgramAfterItsMessage)
{
    // /bin/true exits at once, so opening the regional settings starts a real process whose id can
    // be checked without anything staying open.
    Platform::Installation::setValue(QStringLiteral("RegionalSettingsCommand"), QStringLiteral("/bin/true --regional"));
    // A two-digit year, missing leading zeros, year-first order and month-first order are all
    // refused.
    for (const char *format : {"dd/MM/yy", "d/M/yyyy", "yyyy-MM-dd", "MM/dd/yyyy"}) {
        SCOPED_TRACE(format);
        frmMenuDASK::shutdown();
        // The previous pass ended the program, so without this reset hasEnded would report true
        // regardless of this pass.
        Forms::resetEnded();
        scripted().clear();
        setShortDate(QString::fromLatin1(format));
        startProgram();
        EXPECT_TRUE(Forms::hasEnded());
        EXPECT_EQ(Forms::exitCode(), 1);  // a refused start is not a success
        EXPECT_FALSE(mainWindowShown());
        // The data source dialog never loads, so the date check runs before the logon step.
        EXPECT_FALSE(frmODBCLogon::instance().isLoaded());
        ASSERT_EQ(scripted().messages().size(), 1u);
        const auto &m = scripted().messages()[0];
        EXPECT_EQ(m.text, QStringLiteral("Format Tanggal Pada System Komputer Tidak Sesuai, Silahkan Ubah Dahulu Ke "
                                         "Regional Indonesia Atau Format 'dd/MM/yyyy' "));
        EXPECT_EQ(m.style, mb::OKOnly);
        EXPECT_TRUE(m.title.isEmpty());
        EXPECT_GT(frmMenuDASK::instance().regionalSettingsProcess(), 0);  // the regional settings were opened
    }
}

// A file of the source tree, as text (empty when it cannot be read).
QString sourceFile(const char *path)
{
    // ZEMBRA_SOURCE_DIR is a string literal that is joined with "/" at compile time.
    QFile file(QStringLiteral(ZEMBRA_SOURCE_DIR "/") + QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The registry lines the README gives for the short date.
QString readmeShortDateLines()
{
    const QString text = sourceFile("README.md");
    // If the marker is missing, the later searches start from a meaningless position. Their
    // results are only used after the check below, which returns empty if any of the three is
    // negative.
    const qsizetype marker = text.indexOf(QStringLiteral("<!-- registry-short-date -->"));
    const qsizetype begin = text.indexOf(QStringLiteral("```ini\n"), marker);
    // begin + 7 skips the seven characters of the opening fence, so that fence is not found as the
    // closing one. For example, begin 100 puts the content at 107 with length end - 107.
    const qsizetype end = text.indexOf(QStringLiteral("```"), begin + 7);
    if (marker < 0 || begin < 0 || end < 0)
        return QString();
    // Trimming each line drops indentation and any carriage return, so the lines compare equal to
    // plain key=value text.
    QStringList lines = text.mid(begin + 7, end - begin - 7).split(QLatin1Char('\n'));
    for (QString &l : lines)
        l = l.trimmed();
    return lines.join(QLatin1Char('\n'));
}

TEST_F(StartupTest, TheReadmesRegistryLinesAreTheShortDateTheCheckReads)
{
    const QString lines = readmeShortDateLines();
    ASSERT_TRUE(lines.contains(QStringLiteral("sShortDate=dd/MM/yyyy"))) << lines.toStdString();
    // Each pair substitutes a format into the README's lines and gives the expected outcome:
    // dd/MM/yyyy starts the program, while MM/dd/yyyy ends it.
    for (const auto &[format, refused] : {std::pair{"dd/MM/yyyy", false}, std::pair{"MM/dd/yyyy", true}}) {
        SCOPED_TRACE(format);
        frmMenuDASK::shutdown();
        Forms::resetEnded();
        scripted().clear();
        // Flushing first makes the appended section land after everything the store currently
        // holds.
        RegistryStore::flush();
        QFile store(RegistryStore::location());
        ASSERT_TRUE(store.open(QIODevice::Append));
        // replace works on a copy, so lines keeps dd/MM/yyyy for the next pass. For the second
        // pass, the written line becomes sShortDate=MM/dd/yyyy.
        store.write("\n" + QString(lines).replace(QStringLiteral("dd/MM/yyyy"), QString::fromLatin1(format)).toUtf8()
                    + "\n");
        store.close();
        // Setting the same path again makes the store re-read the file, including the appended
        // section.
        RegistryStore::setLocation(RegistryStore::location());  // read the file afresh
        // This confirms that the README's section really lands under CurrentUser Control
        // Panel\International, the key the check reads.
        ASSERT_EQ(RegistryStore::value(Hive::CurrentUser, QStringLiteral("Control Panel\\International"),
                                       QStringLiteral("sShortDate"))
                      .toString(),
                  QString::fromLatin1(format));
        startProgram();
        EXPECT_EQ(Forms::hasEnded(), refused);
    }
}

// Every program the README tells to run from build/bin ("`build/bin/Name ...`")
// is among the targets the run command builds.
TEST_F(StartupTest, TheRunCommandBuildsEveryProgramTheReadmeNames)
{
    ASSERT_TRUE(sourceFile("scripts/run.sh").contains(QStringLiteral("bash scripts/build.sh --program")));
    QStringList built;
    // The loop keeps the last line that has --target and no --program. A later matching line
    // overwrites an earlier one.
    for (const QString &line : sourceFile("scripts/build.sh").split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("--program")) || !line.contains(QStringLiteral("--target")))
            continue;
        // +8 skips the word --target, and empty parts are dropped, so repeated spaces leave no
        // blank target names.
        built = line.mid(line.indexOf(QStringLiteral("--target")) + 8).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    ASSERT_TRUE(built.contains(QStringLiteral("ZembraPPNKOVAQEL"))) << built.join(' ').toStdString();
    QStringList named;
    // The pattern captures an alphanumeric name after build/bin/, with optional arguments that
    // contain no backtick or period.
    static const QRegularExpression program(QStringLiteral("`build/bin/([A-Za-z0-9]+)( [^`.]*)?`"));
    for (auto m = program.globalMatch(sourceFile("README.md")); m.hasNext();)
        named << m.next().captured(1);
    named.removeDuplicates();
    // Requiring one known name keeps an empty match list from passing the loop below vacuously.
    EXPECT_TRUE(named.contains(QStringLiteral("PackageReader"))) << named.join(' ').toStdString();
    for (const QString &name : named)
        EXPECT_TRUE(built.contains(name)) << name.toStdString();
}

// No RegionalSettingsCommand is set here, so the refused dd-MM-yyyy date ends the program without
// starting any process.
TEST_F(StartupTest, WithoutARegionalSettingsCommandNothingIsStarted)
{
    setShortDate(QStringLiteral("dd-MM-yyyy"));
    startProgram();
    EXPECT_TRUE(Forms::hasEnded());
    EXPECT_EQ(frmMenuDASK::instance().regionalSettingsProcess(), 0);
}

TEST_F(StartupTest, TheDataSourceIsCreatedOnceWithTheWelcomeMessage)
{
    // Removing the listing entry forces this start to create the data source.
    removeListing();
    startProgram();
    ASSERT_EQ(scripted().messages().size(), 1u);
    const auto &m = scripted().messages()[0];
    EXPECT_EQ(m.text, QStringLiteral("SELAMAT DATANG DI APLIKASI Zembra PPN KOVA QEL"));
    EXPECT_EQ(m.icon(), mb::Information);
    EXPECT_EQ(m.buttons(), mb::OKOnly);
    EXPECT_TRUE(mainWindowShown());

    EXPECT_EQ(dsnValue("Description").toString(), QStringLiteral("-"));
    EXPECT_EQ(dsnValue("FIL").toString(), QStringLiteral("MS Access;"));
    const QString driver = dsnValue("Driver").toString();
    EXPECT_TRUE(QFileInfo(driver).isAbsolute());
    EXPECT_TRUE(QFileInfo::exists(driver)) << driver.toStdString();
    EXPECT_TRUE(QFileInfo(driver).fileName().startsWith(QStringLiteral("libsqlcipher"))) << driver.toStdString();
    EXPECT_EQ(dsnValue("UID").toString(), QString());
    EXPECT_EQ(dsnValue("DBQ").toString(), Platform::defaultDatabasePath());
    EXPECT_EQ(dsnValue("SafeTransactions").value<quint32>(), 0u);
    // The type is checked as well as the value, so the value must be stored as an unsigned 32-bit
    // number, not as text.
    EXPECT_EQ(dsnValue("SafeTransactions").typeId(), QMetaType::UInt);
    EXPECT_EQ(dsnValue("DriverId").value<quint32>(), 25u);
    // QStringList equality is order-sensitive, so the store must report the value names in exactly
    // this order.
    EXPECT_EQ(RegistryStore::valueNames(Hive::LocalMachine, Platform::odbc::dataSourceKey("DBKOVAQEL")),
              (QStringList{"DBQ", "Description", "FIL", "Driver", "UID", "SafeTransactions", "DriverId"}));
    EXPECT_EQ(jetValue("ImplicitCommitSync").toString(), QString());
    // An empty string alone cannot tell an empty value from a missing one. isValid shows the value
    // exists.
    EXPECT_TRUE(jetValue("ImplicitCommitSync").isValid());
    EXPECT_EQ(jetValue("UserCommitSync").toString(), QStringLiteral("Yes"));
    EXPECT_EQ(jetValue("MaxBufferSize").value<quint32>(), 2048u);
    EXPECT_EQ(jetValue("PageTimeout").value<quint32>(), 5u);
    EXPECT_EQ(jetValue("Threads").value<quint32>(), 3u);
    EXPECT_EQ(RegistryStore::value(Hive::LocalMachine, Platform::odbc::kDataSourcesKey, "DBKOVAQEL").toString(),
              QStringLiteral("Microsoft Access Driver (*.mdb)"));

    // The next start finds it and says nothing.
    frmMenuDASK::shutdown();
    // On the second start the listing entry is found, so no message appears.
    scripted().clear();
    startProgram();
    EXPECT_TRUE(scripted().messages().empty());
    EXPECT_TRUE(mainWindowShown());
}

TEST_F(StartupTest, OnlyTheListingIsLookedAt)
{
    // Listed, with its own key gone: nothing is written.
    db.reset();
    // bare replaces the environment with an empty registry store, in which only the listing entry
    // is then created.
    TestSupport::TempEnvironment bare;
    ASSERT_TRUE(RegistryStore::createKey(Hive::LocalMachine, Platform::odbc::kDataSourcesKey));
    ASSERT_TRUE(RegistryStore::setText(Hive::LocalMachine, Platform::odbc::kDataSourcesKey, "DBKOVAQEL", "x"));
    // The listing entry alone satisfies the check. The data source's own key is still never
    // written, and no welcome message appears.
    startProgram();
    EXPECT_TRUE(scripted().messages().empty());
    EXPECT_FALSE(RegistryStore::keyExists(Hive::LocalMachine, Platform::odbc::dataSourceKey("DBKOVAQEL")));
    // Shutting down while bare is still in scope keeps the closing forms on the temporary
    // environment.
    frmMenuDASK::shutdown();
}

TEST_F(StartupTest, AStoreThatRefusesTheDataSourceEndsTheProgram)
{
    // A registry file whose folder cannot be made.
    QFile blocker(db->path(QStringLiteral("blocker")));
    // A plain file named blocker means the folder for blocker/registry.ini can never be created.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RegistryStore::setLocation(db->path(QStringLiteral("blocker/registry.ini")));
    startProgram();
    // Restoring the location before any ASSERT means a failing assertion cannot leave later tests
    // on the broken path.
    RegistryStore::setLocation(db->registryFile());
    ASSERT_EQ(scripted().messages().size(), 1u);
    const auto &m = scripted().messages()[0];
    EXPECT_EQ(m.text, QStringLiteral("Unable to create DSN"));
    EXPECT_EQ(m.icon(), mb::Critical);
    EXPECT_EQ(m.title, QStringLiteral("Error"));
    EXPECT_TRUE(Forms::hasEnded());
    EXPECT_EQ(Forms::exitCode(), 1);
    EXPECT_FALSE(mainWindowShown());
}

TEST_F(StartupTest, TheLayoutPlacesTheStripAndTheLogo)
{
    startProgram();
    frmMenuDASK &main = frmMenuDASK::instance();
    frmMain &strip = frmMain::instance();
    frmLogo &logo = frmLogo::instance();
    ASSERT_TRUE(strip.isLoaded());
    ASSERT_TRUE(logo.isLoaded());
    EXPECT_TRUE(strip.frame()->isVisible());
    EXPECT_TRUE(logo.frame()->isVisible());
    EXPECT_FALSE(logo.frame()->isEnabled());

    // Positions are recomputed from the main form's current size in twips. The strip spans the
    // width minus 200. imgOut is right-aligned 200 from the edge. The logo is centred and raised
    // 200. For example, w 12000 and a logo 6000 wide give x = twipsToPixels(3000).
    auto check = [&] {
        const double w = main.Width(), h = main.Height();
        EXPECT_EQ(strip.frame()->pos(), QPoint(0, 0));
        EXPECT_EQ(strip.frame()->width(), Platform::twipsToPixels(w - 200));
        for (QWidget *band : {static_cast<QWidget *>(strip.Label1), static_cast<QWidget *>(strip.Label2),
                              static_cast<QWidget *>(strip.Label3)})
            EXPECT_EQ(band->width(), Platform::twipsToPixels(w - 200));
        EXPECT_EQ(strip.imgOut->x(), Platform::twipsToPixels(w - Forms::widthOf(strip.imgOut) - 200));
        EXPECT_EQ(logo.frame()->x(), Platform::twipsToPixels((w - logo.Width()) / 2));
        EXPECT_EQ(logo.frame()->y(), Platform::twipsToPixels((h - logo.Height()) / 2 - 200));
    };
    check();

    // Every resize places them again.
    main.window()->showNormal();
    main.window()->resize(1000, 640);
    // Pumping delivers the resize event before the positions are checked again.
    pump();
    check();
}

TEST_F(StartupTest, TheLogoShowsItsLinesAtTheSizesThatFitItsRoom)
{
    startProgram();
    frmLogo &logo = frmLogo::instance();
    ASSERT_TRUE(logo.isLoaded());
    const QLabel *labels[] = {logo.lblTitle, logo.lblVersion, logo.lblRights};
    const std::vector<FittedText::Line> &lines = FittedText::logoLines();
    // The labels are paired by index with logoLines, so both lists must have the same length and
    // order.
    ASSERT_EQ(lines.size(), std::size(labels));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const FittedText::Line &line = lines[i];
        SCOPED_TRACE(line.text.toStdString());
        ASSERT_TRUE(labels[i]);
        EXPECT_EQ(labels[i]->text(), line.text);
        // room is the label width minus the text inset on both sides, converted from twips to
        // pixels.
        const int room = labels[i]->width() - 2 * Platform::twipsToPixels(FittedText::kLogoTextInset);
        EXPECT_EQ(room, line.room);
        EXPECT_EQ(labels[i]->font(), FittedText::search(line.text, line.font, room, line.font.pointSizeF()));
        EXPECT_LE(QFontMetrics(labels[i]->font()).horizontalAdvance(line.text), room);
    }
}

TEST_F(StartupTest, TheFirstActivationAloneOpensTheDataSourceDialog)
{
    startProgram();
    frmODBCLogon &dialog = frmODBCLogon::instance();
    ASSERT_TRUE(dialog.isLoaded());
    EXPECT_TRUE(dialog.frame()->isVisible());
    EXPECT_EQ(static_cast<QWidget *>(frmMenuDASK::instance().mdiArea()->activeSubWindow()), dialog.frame());
    // The first-activation flag is cleared once the dialog opens, which is what stops later
    // activations from reopening it.
    EXPECT_FALSE(frmMenuDASK::instance().firstActivation());
    // The login label stays visible but disabled while the dialog is open, and the logout label
    // stays hidden.
    EXPECT_FALSE(frmMain::instance().lblLogin->isEnabled());
    EXPECT_TRUE(frmMain::instance().lblLogin->isVisible());
    EXPECT_FALSE(frmMain::instance().lblLogout->isVisible());

    dialog.cmdCancel->click();
    pump();
    EXPECT_FALSE(dialog.isLoaded());
    // Activating again after the dialog closed must not reload it, because the flag is already
    // cleared.
    frmMenuDASK::instance().MDIForm_Activate();  // activated again, e.g. after a dialog closed
    pump();
    EXPECT_FALSE(dialog.isLoaded());
}

TEST_F(StartupTest, TheStatusBarHasItsNinePanels)
{
    // A fixed clock makes the panels predictable: 8 March 2007 at 14:05 gives "08032007",
    // "08/03/2007" and "14:05".
    Platform::Regional::setClock(QDateTime(QDate(2007, 3, 8), QTime(14, 5)));
    startProgram();
    frmMenuDASK &main = frmMenuDASK::instance();
    main.sbStatusProses()->refresh();
    EXPECT_EQ(main.panelText(1), QStringLiteral("Update : 08032007"));
    EXPECT_TRUE(main.panelText(2).isEmpty());
    EXPECT_TRUE(main.panelText(3).isEmpty());
    EXPECT_EQ(main.panelText(4), QStringLiteral("08/03/2007"));
    EXPECT_EQ(main.panelText(5), QStringLiteral("14:05"));
    EXPECT_EQ(main.panelText(6), QStringLiteral("CAPS"));
    EXPECT_EQ(main.panelText(7), QStringLiteral("NUM"));
    EXPECT_EQ(main.panelText(8), QStringLiteral("INS"));
    EXPECT_EQ(main.panelText(9), QStringLiteral("SCRL"));
    // The panels are numbered 1 to 9, so asking for panel 10 returns null.
    EXPECT_EQ(main.sbStatusProses()->panel(10), nullptr);

    // Insert toggles its panel.
    const bool insert = main.sbStatusProses()->keyState(8);
    QWidget *focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    QTest::keyClick(focused, Qt::Key_Insert);
    EXPECT_NE(main.sbStatusProses()->keyState(8), insert);
    EXPECT_EQ(main.sbStatusProses()->panel(8)->isEnabled(), !insert);
}

TEST_F(StartupTest, ClosingTheMainWindowClosesTheChildWindowsFirst)
{
    startProgram();
    ASSERT_TRUE(frmODBCLogon::instance().isLoaded());
    // close returning true shows the close was accepted.
    EXPECT_TRUE(frmMenuDASK::instance().window()->close());
    pump();
    EXPECT_FALSE(frmODBCLogon::instance().isLoaded());
    EXPECT_FALSE(frmMain::instance().isLoaded());
    // Closing the main window unloads the child forms but does not mark the program as ended.
    EXPECT_FALSE(Forms::hasEnded());
}

}  // namespace
