#pragma once

// The menu strip: the band across the top of the main window from which the
// other windows open. Its picture buttons and links carry the sign-in state
// of the whole program; the main window, the login dialog and the return
// windows set them directly.

#include "Forms.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

class frmMain : public Forms::Form {
    Q_OBJECT
public:
    frmMain();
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

    // Ends the program at once.
    void imgOut_Click();
    // Clears the taxpayer panels, shows "Login" disabled and opens the
    // data-source dialog; the picture buttons keep their state.
    void lblConDB_Click();
    // Opens the login dialog (only while the link is enabled).
    void lblLogin_Click();
    // Asks, and on Yes disables the function pictures and shows "Login".
    void lblLogout_Click();

protected:
    void build(Forms::FormWindow *me) override;
};
