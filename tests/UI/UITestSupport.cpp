/*
 * The out-of-line parts of the UI test support: real message boxes closed as a user would close
 * them, and the shell test's sign-in and menu driving. RealMessageBoxes installs the GUI message
 * service for its lifetime and puts the previous service back on destruction. Every 5 ms its timer
 * looks for an active modal box, records its text, runs the look hook and presses the box's
 * button. logIn goes through the start, data-source and login windows in that order, and choose
 * clicks through the strip's menus one caption at a time.
 */
#include "UITestSupport.h"

#include "Platform/GuiMessageService.h"
#include "UI/forms/PopupMenu.h"
#include "UI/shell/frmLogin.h"
#include "UI/shell/frmMain.h"
#include "UI/shell/frmODBCLogon.h"

#include <QMessageBox>
#include <QPushButton>

namespace UITest {

RealMessageBoxes::RealMessageBoxes()
    : previous_(Platform::setMessageService(std::make_shared<Platform::GuiMessageService>()))
{
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { closeActiveBox(); });
    timer_.start();
}

RealMessageBoxes::~RealMessageBoxes()
{
    timer_.stop();
    Platform::setMessageService(previous_);
}

void RealMessageBoxes::closeActiveBox()
{
    // The timer fires inside the box's own event loop, so the box is the active modal widget;
    // anything else is left alone.
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    texts_ << box->text();
    // The pop-up check and the look hook run before the click below, while the box is still shown.
    if (QApplication::activePopupWidget())
        popupWithBox_ = true;
    if (look_)
        look_();
    if (QPushButton *ok = box->defaultButton())
        ok->click();
    else
        box->accept();
}

bool ShellTest::logIn(const QString &user, const QString &password)
{
    frmMenuDASK &main = frmMenuDASK::instance();
    if (!main.isLoaded())
        startProgram();
    frmODBCLogon &d = frmODBCLogon::instance();
    if (!d.isLoaded())
        d.Show();
    pump();
    // With no data source listed, none can be chosen, so sign-in fails at once.
    if (!d.isLoaded() || !d.lvDSNList || !d.lvDSNList->topLevelItem(0))
        return false;
    d.lvDSNList->clearSelection();
    d.lvDSNList->topLevelItem(0)->setSelected(true);
    d.cmdOK->click();
    pump();
    frmLogin &login = frmLogin::instance();
    if (!login.isLoaded())
        return false;
    login.txtUser->setText(user);
    login.txtPwd->setText(password);
    login.cmdOK->click();
    pump();
    activate(main.window());
    frmMain &strip = frmMain::instance();
    return !login.isLoaded() && strip.imgUtility->isEnabled() && strip.lblLogout->isVisible();
}

QMenu *ShellTest::openMenu(QAbstractButton *picture)
{
    if (!picture)
        return nullptr;
    QTest::mouseClick(picture, Qt::LeftButton);
    pump();
    PopupMenu *popup = frmMain::instance().mnuPopup();
    QMenu *menu = popup ? popup->shownMenu() : nullptr;
    return menu && menu->isVisible() ? menu : nullptr;
}

QAction *ShellTest::entry(QMenu *menu, const QString &caption)
{
    if (!menu)
        return nullptr;
    for (QAction *a : menu->actions()) {
        if (a->text() == caption)
            return a;
    }
    return nullptr;
}

bool ShellTest::choose(QMenu *menu, const QStringList &captions)
{
    QPointer<QMenu> current = menu;
    for (const QString &caption : captions) {
        QAction *a = entry(current, caption);
        if (!a || !current->isVisible())
            return false;
        // The sub-menu is taken before the click, which can close the current menu.
        QPointer<QMenu> sub = a->menu();  // the sub-menu a header opens
        const QPoint at = current->actionGeometry(a).center();
        QTest::mouseMove(current, at);
        QTest::mouseClick(current, Qt::LeftButton, Qt::NoModifier, at);
        pump();
        // When another caption follows an entry with no sub-menu, current is null, entry gives
        // null and choose returns false.
        current = sub;
    }
    return true;
}

}  // namespace UITest
