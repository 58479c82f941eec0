// The compact tool's window, driven through its controls on the offscreen
// platform, with a real database and the scripted message service.

#include "CompactTestSupport.h"
#include "CompactDBKOVA/FrmMain.h"
#include "Platform/Installation.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using CompactDBKOVA::FrmMain;
using namespace CompactTests;
namespace mb = Platform::mb;

namespace {

class CompactWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(toolFolder.isValid());
        working = toolFolder.filePath(QStringLiteral("repairedDB.db"));
        form = std::make_unique<FrmMain>(nullptr, working);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override { form.reset(); }

    void choose(const QString &path)
    {
        form->txtFilePath->clear();
        QTest::keyClicks(form->txtFilePath, path);
        ASSERT_EQ(form->txtFilePath->toPlainText(), path);
    }
    void clickCompact() { QTest::mouseClick(form->cmdCompactRepair, Qt::LeftButton); }

    void expectFailureMessage()
    {
        ASSERT_EQ(msgs->messages().size(), 1u);
        const auto &m = msgs->messages().front();
        EXPECT_EQ(m.text, QStringLiteral("User dapat menggunakan Aplikasi ini, jika sedang tidak \n"
                                         "menjalankan Aplikasi Zembra PPN KOVA"));
        EXPECT_EQ(m.title, QStringLiteral("Confirmation"));
        EXPECT_EQ(m.icon(), mb::Information);
        EXPECT_EQ(m.buttons(), mb::OKOnly);
        EXPECT_FALSE(form->Timer1->isActive());
        msgs->clear();
    }

    TestSupport::FreshDatabase db;
    Platform::ScopedScriptedMessages msgs;
    QTemporaryDir toolFolder;
    QString working;
    std::unique_ptr<FrmMain> form;
};

TEST_F(CompactWindow, StartsAsDesigned)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Compact Database PPN KOVA"));
    EXPECT_EQ(form->size(), QSize(321, 247));  // 4815 x 3705 twips
    EXPECT_EQ(form->Frame2->title(), QStringLiteral("Warning"));
    EXPECT_EQ(form->Frame1->title(), QStringLiteral("Select Database"));
    EXPECT_EQ(form->Label2->text(),
              QStringLiteral("Aplikasi ini digunakan pada saat aplikasi Zembra PPN KOVA dan PPN KOVA QEL sedang tidak aktif (off) "));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Progress :"));
    EXPECT_EQ(form->cmdBrowse->text(), QStringLiteral("&Cari"));
    EXPECT_EQ(form->cmdCompactRepair->text(), QStringLiteral("&Compact DB"));
    EXPECT_EQ(form->cmdExit->text(), QStringLiteral("&Keluar"));
    EXPECT_EQ(form->txtFilePath->parentWidget(), form->Frame1);
    EXPECT_EQ(form->cmdCompactRepair->parentWidget(), form->Frame3);
    EXPECT_EQ(form->cmdBrowse->geometry(), QRect(207, 60, 81, 22));  // 3105,900; 1215 x 330
    EXPECT_EQ(form->ProgressBar->minimum(), 0);
    EXPECT_EQ(form->ProgressBar->maximum(), 100);
    EXPECT_EQ(form->ProgressBar->value(), 0);
    EXPECT_EQ(form->Timer1->interval(), 500);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_TRUE(form->txtFilePath->toPlainText().isEmpty());
    EXPECT_FALSE(form->cmdCompactRepair->isEnabled());
    EXPECT_EQ(form->workingFile(), working);

    FrmMain plain;
    EXPECT_EQ(plain.workingFile(), Platform::programFolder() + QStringLiteral("/repairedDB.db"));
}

TEST_F(CompactWindow, CompactButtonFollowsTheBox)
{
    QTest::keyClicks(form->txtFilePath, QStringLiteral("x"));
    EXPECT_TRUE(form->cmdCompactRepair->isEnabled());
    QTest::keyClick(form->txtFilePath, Qt::Key_Backspace);
    EXPECT_TRUE(form->txtFilePath->toPlainText().isEmpty());
    EXPECT_FALSE(form->cmdCompactRepair->isEnabled());
    QTest::keyClicks(form->txtFilePath, QStringLiteral("/data/a.db"));
    EXPECT_TRUE(form->cmdCompactRepair->isEnabled());
    form->txtFilePath->selectAll();
    QTest::keyClick(form->txtFilePath, Qt::Key_Delete);
    EXPECT_FALSE(form->cmdCompactRepair->isEnabled());

    // Leaving the box applies the same rule (here to a text put in without
    // its change being seen).
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->txtFilePath->setFocus();
    ASSERT_TRUE(form->txtFilePath->hasFocus());
    {
        const QSignalBlocker quiet(form->txtFilePath);
        form->txtFilePath->setPlainText(QStringLiteral("/data/b.db"));
    }
    EXPECT_FALSE(form->cmdCompactRepair->isEnabled());
    form->cmdExit->setFocus();
    EXPECT_TRUE(form->cmdCompactRepair->isEnabled());
}

TEST_F(CompactWindow, BrowseFillsTheBoxAndCancelBringsBackTheLastChoice)
{
    struct Opening {
        QString title;
        QStringList filters;
        QString defaultSuffix;
        QFileDialog::FileMode mode;
    };
    std::vector<Opening> openings;
    std::optional<QString> answer;
    form->setBrowseRunner([&](QFileDialog &dialog) {
        openings.push_back({dialog.windowTitle(), dialog.nameFilters(), dialog.defaultSuffix(), dialog.fileMode()});
        return answer;
    });

    // Cancel at the first opening: nothing chosen yet.
    QTest::mouseClick(form->cmdBrowse, Qt::LeftButton);
    EXPECT_TRUE(form->txtFilePath->toPlainText().isEmpty());
    EXPECT_FALSE(form->cmdCompactRepair->isEnabled());

    answer = db.databasePath();
    QTest::mouseClick(form->cmdBrowse, Qt::LeftButton);
    EXPECT_EQ(form->txtFilePath->toPlainText(), db.databasePath());
    EXPECT_TRUE(form->cmdCompactRepair->isEnabled());

    // A path typed in between is replaced by the last choice after Cancel.
    choose(QStringLiteral("/somewhere/else.db"));
    answer.reset();
    QTest::mouseClick(form->cmdBrowse, Qt::LeftButton);
    EXPECT_EQ(form->txtFilePath->toPlainText(), db.databasePath());
    EXPECT_TRUE(form->cmdCompactRepair->isEnabled());

    ASSERT_EQ(openings.size(), 3u);
    for (const Opening &o : openings) {
        EXPECT_EQ(o.title, QStringLiteral(" Compact and Repair Database"));
        EXPECT_EQ(o.filters, QStringList{QStringLiteral("Database PPN KOVA (*.db)")});
        EXPECT_EQ(o.mode, QFileDialog::ExistingFile);
    }
    // The default extension applies from the second opening on.
    EXPECT_TRUE(openings[0].defaultSuffix.isEmpty());
    EXPECT_EQ(openings[1].defaultSuffix, QStringLiteral("db"));
    EXPECT_EQ(openings[2].defaultSuffix, QStringLiteral("db"));
    EXPECT_TRUE(msgs->messages().empty());
}

TEST_F(CompactWindow, BrowseOpensBesideTheDatabaseThenWhereTheChosenFileLies)
{
    QStringList starts;
    std::optional<QString> answer;
    form->setBrowseRunner([&](QFileDialog &dialog) {
        starts << dialog.directory().absolutePath();
        return answer;
    });
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath(QStringLiteral("copy.db"));
    ASSERT_TRUE(QFile::copy(db.databasePath(), other));

    QTest::mouseClick(form->cmdBrowse, Qt::LeftButton);  // nothing chosen yet
    answer = other;
    QTest::mouseClick(form->cmdBrowse, Qt::LeftButton);
    answer.reset();
    QTest::mouseClick(form->cmdBrowse, Qt::LeftButton);
    const QString databaseFolder = QFileInfo(db.databasePath()).absolutePath();
    ASSERT_NE(databaseFolder, QDir::currentPath());
    EXPECT_EQ(starts, (QStringList{databaseFolder, databaseFolder, elsewhere.path()}));
}

TEST_F(CompactWindow, CompactionThenProgressThenSuccessMessage)
{
    {
        auto con = db.open();
        addAndThinInvoices(con, 2000, 5);
    }
    // A working file left by an earlier run.
    QFile leftover(working);
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("left by an earlier run");
    leftover.close();
    const QStringList before = contentsOfFile(db.databasePath(), db.key());
    const qint64 sizeBefore = fileSize(db.databasePath());

    choose(db.databasePath());
    clickCompact();

    // The compaction is done when the click returns; the message waits for the timer.
    EXPECT_TRUE(msgs->messages().empty());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_FALSE(QFileInfo::exists(working));
    EXPECT_LT(fileSize(db.databasePath()), sizeBefore);
    EXPECT_EQ(contentsOfFile(db.databasePath(), db.key()), before);
    EXPECT_EQ(invoiceCount(db.databasePath(), db.key()), 400);
    EXPECT_TRUE(form->cmdCompactRepair->isEnabled());

    for (int tick = 1; tick <= 10; ++tick) {
        form->Timer1_Timer();
        EXPECT_EQ(form->ProgressBar->value(), tick * 10);
        EXPECT_TRUE(msgs->messages().empty());
        EXPECT_TRUE(form->Timer1->isActive());
    }
    form->Timer1_Timer();  // the eleventh tick
    ASSERT_EQ(msgs->messages().size(), 1u);
    const auto &m = msgs->messages().front();
    EXPECT_EQ(m.text, QStringLiteral(" DataBase successfully Compacted"));
    EXPECT_EQ(m.title, QStringLiteral("Compact Database PPN KOVA"));
    EXPECT_EQ(m.icon(), mb::Information);
    EXPECT_EQ(m.buttons(), mb::OKOnly);
    EXPECT_EQ(form->ProgressBar->value(), 0);
    EXPECT_FALSE(form->Timer1->isActive());
}

TEST_F(CompactWindow, FailuresShowTheMessageStopTheTimerAndLeaveTheFile)
{
    const QByteArray original = fileBytes(db.databasePath());

    // Held open by another connection in a transaction.
    {
        auto other = db.open();
        other->BeginTrans();
        other->Execute(QStringLiteral("UPDATE PROFILE SET NPWP = NPWP"));
        choose(db.databasePath());
        clickCompact();
        expectFailureMessage();
        EXPECT_EQ(fileBytes(db.databasePath()), original);
        other->RollbackTrans();
    }

    // A path that names no file.
    const QString missing = db.path(QStringLiteral("Database/Hilang.db"));
    choose(missing);
    clickCompact();
    expectFailureMessage();
    EXPECT_FALSE(QFileInfo::exists(missing));

    // The chosen path is the working file itself.
    ASSERT_TRUE(QFile::copy(db.databasePath(), working));
    choose(working);
    clickCompact();
    expectFailureMessage();
    EXPECT_EQ(fileBytes(working), original);
    ASSERT_TRUE(QFile::remove(working));

    EXPECT_EQ(fileBytes(db.databasePath()), original);
    EXPECT_EQ(form->ProgressBar->value(), 0);
    EXPECT_FALSE(QFileInfo::exists(working));
}

TEST_F(CompactWindow, WrongKeyFailsAndTheBarKeepsItsValue)
{
    // A first compaction succeeds and its progress is under way.
    choose(db.databasePath());
    clickCompact();
    ASSERT_TRUE(msgs->messages().empty());
    for (int tick = 0; tick < 3; ++tick)
        form->Timer1_Timer();
    ASSERT_EQ(form->ProgressBar->value(), 30);

    // The installation now holds another password than the database's.
    const QByteArray original = fileBytes(db.databasePath());
    const QString rightKey = db.key();
    {
        TestSupport::TempEnvironment otherInstallation;
        ASSERT_NE(Platform::Installation::databasePassword(), rightKey);
        clickCompact();
    }
    expectFailureMessage();
    EXPECT_EQ(fileBytes(db.databasePath()), original);
    EXPECT_EQ(form->ProgressBar->value(), 30);
    EXPECT_FALSE(QFileInfo::exists(working));
}

TEST_F(CompactWindow, ExitClosesTheWindowWithoutAQuestion)
{
    QTest::mouseClick(form->cmdExit, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(msgs->messages().empty());
}

}  // namespace
