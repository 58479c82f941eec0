#pragma once

// The menu strip: the band across the top of the main window from which the
// other windows open. Its picture buttons and links carry the sign-in state
// of the whole program; other windows change it only through the named
// states below, never by setting its controls.
//
// States: not connected and connected (function pictures disabled, "Login"
// shown but disabled), logged in (all function pictures but imgSPT enabled,
// "Logout" shown), return chosen (imgSPT enabled as well), logged out
// (function pictures disabled, "Login" shown and enabled).

#include "UI/forms/Forms.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <functional>
#include <memory>

class PopupMenu;

class frmMain : public Forms::Form {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;
    static frmMain &instance() { return Forms::instance<frmMain>(); }

    // Bands (widened with the strip by the main window).
    QPointer<QLabel> Label1;
    QPointer<QLabel> Label2;
    QPointer<QLabel> Label3;
    QPointer<Forms::PictureBox> imglogo;
    // Picture buttons: the five function pictures, help and exit.
    QPointer<QToolButton> imgPrg;
    QPointer<QToolButton> imgSPT;
    QPointer<QToolButton> imgData;
    QPointer<QToolButton> imgSPT_Tools;
    QPointer<QToolButton> imgUtility;
    QPointer<QToolButton> imgHelp;
    QPointer<QToolButton> imgOut;
    // Links and their underlines.
    QPointer<QLabel> lblConDB;
    QPointer<QFrame> Line1;
    QPointer<QLabel> lblLogin;
    QPointer<QFrame> Line2;
    QPointer<QLabel> lblLogout;
    QPointer<QFrame> Line3;
    QPointer<Forms::PictureBox> Gambar;

    // The names under which the six menus are kept.
    static inline const QString kMenuFile = QStringLiteral("Menu File");
    static inline const QString kMenuSPT = QStringLiteral("Menu SPT");
    static inline const QString kMenuInput = QStringLiteral("Menu Input");
    static inline const QString kMenuTools = QStringLiteral("Menu Tools");
    static inline const QString kMenuUtility = QStringLiteral("Menu Utility");
    static inline const QString kMenuHelp = QStringLiteral("Menu Help");

    // The pop-up menus of the strip, made when it loads.
    PopupMenu *mnuPopup() const { return popup_.get(); }
    // Builds the six menus into the pop-up object, each under its name.
    void BuildMenus();

    // The menu pictures: each shows its menu below itself, at the link band;
    // the entry chosen runs its action.
    void imgPrg_Click();
    void imgSPT_Click();
    void imgData_Click();
    void imgSPT_Tools_Click();
    void imgUtility_Click();
    void imgHelp_Click();
    // What the entry `index` of a menu does; an empty function for a
    // separator, a sub-menu header, an index without an action and an entry
    // whose window the program does not have yet (such an entry is shown
    // disabled).
    std::function<void()> menuAction(const QString &menu, int index);

    // Ends the program at once.
    void imgOut_Click();
    // Clears the taxpayer panels, shows "Login" disabled and opens the
    // data-source dialog; the picture buttons keep their state.
    void lblConDB_Click();
    // Opens the login dialog (only while the link is enabled).
    void lblLogin_Click();
    // Asks, and on Yes disables the function pictures and shows "Login".
    void lblLogout_Click();

    // Places the strip at the top left of the main window, `width` twips
    // wide, with its bands as wide and the exit picture at its right end.
    // Each step goes on after a failure of the one before.
    void FitToWidth(double width);

    // The states (the strip is loaded first when it is not).
    // Not connected, at the start: as designed, "Login" shown but disabled.
    void ShowNotConnected();
    // Connected, which the data-source dialog sets when it opens a new
    // connection: the function pictures disabled and "Login" shown but
    // disabled until a login to that database succeeds.
    void ShowConnected();
    // Logged in: every function picture but the SPT PPN one enabled,
    // "Logout" shown.
    void ShowLoggedIn();
    // A return chosen: logged in, and the SPT PPN picture enabled as well.
    void ShowReturnChosen();
    // Logged out: the function pictures disabled, "Login" shown and enabled.
    void ShowLoggedOut();

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;

private:
    void showMenu(const QString &menu, double left);
    void setFunctionPictures(bool enabled, bool returnChosen);
    std::unique_ptr<PopupMenu> popup_;
};
