// The About window and the start of the system-information program named in
// the registry store.

#include "UITestSupport.h"

#include "UI/shell/frmAbout.h"
#include "UI/shell/frmMain.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>

using Platform::Hive;
using Platform::RegistryStore;
using UITest::pump;
namespace mb = Platform::mb;

namespace {

// Each test reaches the About window the way a user does, from the Help menu of the started
// program. The helpers make runnable programs on disk and write registry values as text or as
// numbers.
class AboutTest : public UITest::ShellTest {
protected:
    // The scripted messages are cleared after opening, so a test checks only the messages its own
    // clicks raise and none from the program's start.
    frmAbout &open()
    {
        startProgram();
        EXPECT_TRUE(choose(openMenu(frmMain::instance().imgHelp), {"About My App"}));
        frmAbout &a = frmAbout::instance();
        EXPECT_TRUE(a.isLoaded());
        scripted().clear();
        return a;
    }
    // A program file that can be run (it does nothing).
    QString program(const QString &folder, const QString &name)
    {
        // mkpath makes any missing parent folders too, so the file below can be written in a
        // folder that does not exist yet.
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        // The owner-only execute bit is what lets the system-information button start this shell
        // script, which exits 0 at once.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    static void setValue(const QString &key, const QString &name, const QVariant &value)
    {
        ASSERT_TRUE(RegistryStore::createKey(Hive::LocalMachine, key));
        // A text variant is stored as text; any other variant is stored as a DWORD through toUInt,
        // so QVariant(7u) becomes the number 7. An ASSERT failing here leaves only this helper,
        // not the test.
        if (value.typeId() == QMetaType::QString)
            ASSERT_TRUE(RegistryStore::setText(Hive::LocalMachine, key, name, value.toString()));
        else
            ASSERT_TRUE(RegistryStore::setDword(Hive::LocalMachine, key, name, value.toUInt()));
    }
};

TEST_F(AboutTest, TheWindowNamesTheProgramAndClosesOnlyThroughOk)
{
    frmAbout &a = open();
    EXPECT_EQ(a.Caption(), QStringLiteral(" ABOUT MyApp"));
    EXPECT_EQ(a.Label1_1->text(), QStringLiteral("Pajak Pertambahan Nilai KOVA QEL"));
    EXPECT_EQ(a.Label1_0->text(), QStringLiteral("Version 3.0"));
    EXPECT_EQ(a.lblDisclaimer->text(), QStringLiteral("Warning :"));
    EXPECT_EQ(a.cmdOK->text(), QStringLiteral("&OK"));
    EXPECT_EQ(a.cmdOK->toolTip(), QStringLiteral("Klik Tombol Ini Untuk Keluar"));
    EXPECT_EQ(a.cmdSystem->text(), QStringLiteral("&System Info.."));
    EXPECT_EQ(a.cmdSystem->toolTip(), QStringLiteral("Klik Tombol Ini Untuk Check Informasi System"));
    EXPECT_EQ(a.HelpContextID, 0);  // the one window without help
    EXPECT_TRUE(a.isMdiChild());
    // Centred in the main window.
    const double mainWidth = frmMenuDASK::instance().Width();
    const double mainHeight = frmMenuDASK::instance().Height();
    // Centred, then moved 100 twips left and 700 up, within 15 twips either way. For a main window
    // 12000 wide the expected Left is (12000 - 5685) / 2 - 100 = 3057.5.
    EXPECT_NEAR(a.Left(), (mainWidth - a.Width()) / 2 - 100, 15);
    EXPECT_NEAR(a.Top(), (mainHeight - a.Height()) / 2 - 700, 15);
    // 5685 x 5505 as designed for the controls, and the status bar's strip of
    // 285 along the bottom edge beneath them: it covers neither button nor
    // the last notice line.
    EXPECT_NEAR(a.Width(), 5685, 15);
    EXPECT_NEAR(a.Height(), 5505 + 285, 15);
    // In Qt, geometry().bottom() is top + height - 1, so this puts the status bar flush with the
    // form's last pixel row.
    EXPECT_EQ(a.StatusBar1->geometry().bottom(), a.me()->height() - 1);
    EXPECT_TRUE(a.StatusBar1->isVisible());
    for (QWidget *w : {static_cast<QWidget *>(a.cmdSystem), static_cast<QWidget *>(a.Label2)})
        EXPECT_LT(w->geometry().bottom(), a.StatusBar1->geometry().top()) << w->objectName().toStdString();
    for (QPushButton *b : {a.cmdOK.data(), a.cmdSystem.data()}) {
        // childAt returns the widget at a point, so it finds the button at each of three corners
        // only if nothing else, the status bar included, lies over it there.
        for (const QPoint corner : {b->rect().topLeft(), b->rect().bottomRight(), b->rect().bottomLeft()}) {
            const QPoint at = b->mapTo(a.me(), corner);
            EXPECT_EQ(a.me()->childAt(at), b) << b->text().toStdString();
        }
    }

    // Closing the frame directly leaves the window loaded; only cmdOK unloads it, and it raises no
    // message on the way.
    a.frame()->close();  // no close box
    pump();
    EXPECT_TRUE(a.isLoaded());
    click(a.cmdOK);
    EXPECT_FALSE(a.isLoaded());
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(AboutTest, SystemInfoStartsTheProgramTheRegistryNamesOrSaysItIsUnavailable)
{
    // All paths sit under the test database's folder. located holds MSINFO32.EXE, empty is a
    // folder without it, direct is a runnable sysinfo, and missing names a file that is never
    // made.
    const QString located = db->path(QStringLiteral("msinfo"));
    const QString empty = db->path(QStringLiteral("kosong"));
    QDir().mkpath(empty);
    const QString direct = program(db->path(QStringLiteral("bin")), QStringLiteral("sysinfo"));
    const QString inFolder = program(located, QStringLiteral("MSINFO32.EXE"));
    const QString missing = db->path(QStringLiteral("bin/tidak-ada"));

    struct Case {
        const char *name;
        QVariant path;      // value "PATH" of the first key (invalid: none)
        QVariant location;  // value "MSINFO" of the second key (invalid: none)
        QString started;    // the program started, empty: none
    };
    const std::vector<Case> cases = {
        {"the first value", direct, QVariant(), direct},
        {"the first value wins", direct, located, direct},
        // Present, its program missing: the second value is not read.
        {"a first value without its program", missing, located, QString()},
        {"the folder of the second value", QVariant(), located, inFolder},
        {"a folder without the program", QVariant(), empty, QString()},
        {"a first value that is no text", QVariant(7u), QVariant(), QString()},
        {"no value", QVariant(), QVariant(), QString()},
    };
    // Every case starts from a shut-down program and from both registry values removed, so no
    // program and no value carries over from the case before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmMenuDASK::shutdown();
        RegistryStore::removeValue(Hive::LocalMachine, frmAbout::kSysInfoKey, frmAbout::kSysInfoValue);
        RegistryStore::removeValue(Hive::LocalMachine, frmAbout::kSysInfoLocationKey,
                                   frmAbout::kSysInfoLocationValue);
        if (c.path.isValid())
            setValue(frmAbout::kSysInfoKey, frmAbout::kSysInfoValue, c.path);
        if (c.location.isValid())
            setValue(frmAbout::kSysInfoLocationKey, frmAbout::kSysInfoLocationValue, c.location);

        frmAbout &a = open();
        click(a.cmdSystem);
        // With no program expected there must be exactly one information message and no process.
        // Otherwise there is no message, a positive process id, and the path of the very program
        // that was started.
        if (c.started.isEmpty()) {
            ASSERT_EQ(scripted().messages().size(), 1u);
            EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("System Information Is Unavailable At This Time"));
            EXPECT_EQ(scripted().messages()[0].style, mb::Information);
            EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("INFORMATION"));
            EXPECT_EQ(a.sysInfoProcess(), 0);
        } else {
            EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
            EXPECT_GT(a.sysInfoProcess(), 0);
            EXPECT_EQ(a.sysInfoProgram(), c.started);
        }
        // The window stays open whether the program started or not.
        EXPECT_TRUE(a.isLoaded());
    }
}

TEST_F(AboutTest, TheRegistryValueIsReadAsText)
{
    const QString key = QStringLiteral("SOFTWARE\\Zembra\\Probe");
    QString result = QStringLiteral("sisa");
    // For a value that does not exist the call returns false and also empties result, which held
    // "sisa" before.
    EXPECT_FALSE(frmAbout::GetKeyValue(Hive::LocalMachine, key, QStringLiteral("Teks"), result));
    EXPECT_TRUE(result.isEmpty());
    setValue(key, QStringLiteral("Teks"), QString(QStringLiteral("/opt/info") + QChar(0) + QStringLiteral("sisa")));
    EXPECT_TRUE(frmAbout::GetKeyValue(Hive::LocalMachine, key, QStringLiteral("Teks"), result));
    EXPECT_EQ(result, QStringLiteral("/opt/info"));  // cut at its first zero character
    // A text of 1100 characters is refused: the call returns false and empties result, as it does
    // for a missing value.
    setValue(key, QStringLiteral("Panjang"), QString(1100, QLatin1Char('a')));
    EXPECT_FALSE(frmAbout::GetKeyValue(Hive::LocalMachine, key, QStringLiteral("Panjang"), result));
    EXPECT_TRUE(result.isEmpty());
}

}  // namespace
