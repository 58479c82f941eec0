#pragma once

// Shared pieces of the main program's tests: a fresh database with its data
// source, the scripted message service, the program's windows made anew for
// each test, and event pumping without waiting on a clock.

#include "TestSupport.h"

#include "UI/forms/Forms.h"
#include "Platform/Regional.h"
#include "Platform/RegistryStore.h"
#include "Platform/Twips.h"
#include "UI/shell/frmMenuDASK.h"
#include "UI/mdlLIRNQEL.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

// Readable texts in the tests' failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace UITest {

// Delivers pending events, window activations and deferred deletions.
inline void pump(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Makes a window the active one and delivers what follows from it.
inline void activate(QWidget *w)
{
    if (!w)
        return;
    w->activateWindow();
    QApplication::setActiveWindow(w);
    for (int i = 0; i < 20 && !w->isActiveWindow(); ++i)
        pump(1);
    pump();
}

// A left click on the middle of `w` as the window system queues it while the
// program is busy: delivered the next time the program lets events through.
inline void queueClick(QWidget *w)
{
    const QPointF at = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(at);
    QCoreApplication::postEvent(
        w, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        w, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// The taxpayer number of the windows' tests that need no profile of their own:
// the windows that store invoices, counterparties or returns open only for a
// taxpayer on file.
inline const QString kTaxpayer = QStringLiteral("012345678901234");

inline QString messageSummary(const Platform::ScriptedMessages &m)
{
    return m.texts().join(QStringLiteral(" | "));
}

// The program's own message boxes (QMessageBox, each in an event loop of its
// own) in place of the scripted messages, for the life of the object. A
// message shown inside a menu's or a list's own event handling nests that
// loop there; the scripted service answers without one and cannot show it.
class RealMessageBoxes {
public:
    RealMessageBoxes();
    ~RealMessageBoxes();
    RealMessageBoxes(const RealMessageBoxes &) = delete;
    RealMessageBoxes &operator=(const RealMessageBoxes &) = delete;

    // The texts of the boxes closed so far, in order.
    const QStringList &texts() const { return texts_; }
    // Whether a pop-up (a menu, a list's drop-down) was open while a box was.
    bool popupOpenWithBox() const { return popupWithBox_; }
    // Runs while each box is shown, before it is closed.
    void whileShown(std::function<void()> look) { look_ = std::move(look); }
    void clear()
    {
        texts_.clear();
        popupWithBox_ = false;
    }

private:
    void closeActiveBox();
    std::shared_ptr<Platform::MessageService> previous_;
    QTimer timer_;  // finds the active modal box and presses its default button, as a user presses OK
    QStringList texts_;
    bool popupWithBox_ = false;
    std::function<void()> look_;
};

// A test with a fresh database registered as "DBKOVAQEL", its own registry
// store and settings, the scripted messages, and the program's windows and
// SessionContext made anew.
class ShellTest : public TestSupport::DatabaseTest {
protected:
    void SetUp() override
    {
        frmMenuDASK::shutdown();
        Forms::resetEnded();
        mdlLIRNQEL::InstallFormsHelp();  // as main does
        DatabaseTest::SetUp();
    }
    void TearDown() override
    {
        frmMenuDASK::shutdown();
        Forms::resetEnded();
        Forms::setHelpHandler({});
        Platform::Regional::setClock(QDateTime());
        DatabaseTest::TearDown();
    }

    // The messages shown so far, and the answers to come.
    Platform::ScriptedMessages &scripted() { return **msgs; }
    // Exactly one message shown so far, with this text, style and title.
    void expectOnly(const QString &text, int style, const QString &title)
    {
        ASSERT_EQ(scripted().messages().size(), 1u) << messageSummary(scripted()).toStdString();
        EXPECT_EQ(scripted().messages()[0].text, text);
        EXPECT_EQ(scripted().messages()[0].style, style);
        EXPECT_EQ(scripted().messages()[0].title, title);
    }
    // The background a box shows while it is disabled.
    static QColor background(QWidget *w) { return w->palette().color(QPalette::Disabled, QPalette::Base); }

    // Starts the program as main does and lets its first activation happen.
    void startProgram()
    {
        frmMenuDASK &main = frmMenuDASK::instance();
        main.Start();
        if (main.window() && main.window()->isVisible())
            activate(main.window());
        pump();
    }

    void setShortDate(const QString &format)
    {
        ASSERT_TRUE(Platform::RegistryStore::createKey(Platform::Hive::CurrentUser,
                                                       QStringLiteral("Control Panel\\International")));
        ASSERT_TRUE(Platform::RegistryStore::setText(Platform::Hive::CurrentUser,
                                                     QStringLiteral("Control Panel\\International"),
                                                     QStringLiteral("sShortDate"), format));
    }

    // Registers another data source in the store.
    void addDataSource(const QString &name, const QString &databaseFile,
                       Platform::Hive hive = Platform::Hive::LocalMachine)
    {
        using Platform::RegistryStore;
        const QString key = Platform::odbc::dataSourceKey(name);
        ASSERT_TRUE(RegistryStore::createKey(hive, key));
        ASSERT_TRUE(RegistryStore::setText(hive, key, QStringLiteral("DBQ"), databaseFile));
        ASSERT_TRUE(RegistryStore::createKey(hive, Platform::odbc::kDataSourcesKey));
        ASSERT_TRUE(RegistryStore::setText(hive, Platform::odbc::kDataSourcesKey, name,
                                           QStringLiteral("ZembraDB (SQLCipher)")));
    }

    void insertProfile(const QString &npwp, const QString &name, const QVariant &optNomor)
    {
        con->Execute(QStringLiteral("INSERT INTO PROFILE (NPWP, NAMA_WP_PROFILE, OPTNOMOR) VALUES (?, ?, ?)"),
                     {npwp, name, optNomor});
    }

    void click(QAbstractButton *b)
    {
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
        pump();
    }

    // Started, connected on the first data source (DBKOVAQEL) and logged in
    // with the test account; true when the strip is in its logged-in state.
    bool logIn(const QString &user = QStringLiteral("admin"), const QString &password = QStringLiteral("admin123"));

    // Clicks a picture of the menu strip and gives the menu it shows (null
    // when none opened).
    QMenu *openMenu(QAbstractButton *picture);
    // Chooses an entry of an open menu by its captions, through the
    // sub-menu headers first ("Referensi", "Lawan Transaksi"), with the
    // mouse as a user does. False when an entry is missing.
    bool choose(QMenu *menu, const QStringList &captions);
    static QAction *entry(QMenu *menu, const QString &caption);
};

// A shell test whose forms live in a bare MDI host window of the given size
// instead of the program's main window.
class MdiHostTest : public ShellTest {
protected:
    explicit MdiHostTest(int width, int height) : width_(width), height_(height) {}
    void SetUp() override
    {
        ShellTest::SetUp();
        host = std::make_unique<QMainWindow>();
        area = new QMdiArea(host.get());
        host->setCentralWidget(area);
        host->resize(width_, height_);
        Forms::setMdiHost(host.get(), area);
        host->show();
        activate(host.get());
    }
    void TearDown() override
    {
        Forms::setMdiHost(nullptr, nullptr);
        host.reset();
        ShellTest::TearDown();
    }
    std::unique_ptr<QMainWindow> host;
    QMdiArea *area = nullptr;

private:
    int width_;
    int height_;
};

}  // namespace UITest
