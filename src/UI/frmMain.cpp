/*
 * Builds the menu strip at fixed twip positions and switches its links. Connect To DB opens the
 * data-source dialog and leaves Login shown but disabled. Login opens the login dialog only while
 * it is enabled. Logout asks first and, on Yes, disables the five function pictures and brings
 * Login back enabled. Login and Logout share one place at 1890 twips, so each handler keeps only
 * one of the pair visible, with its underline.
 */
#include "frmMain.h"

#include "MessageService.h"
#include "Pictures.h"
#include "Twips.h"
#include "frmLogin.h"
#include "frmMenuDASK.h"
#include "frmODBCLogon.h"

namespace mb = Platform::mb;

frmMain::frmMain() : Form(QStringLiteral("frmMain"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::None;
    design_.controlBox = false;
    design_.width = 12690;
    design_.height = 2070;
    design_.backColor = Qt::white;
}

void frmMain::build(Forms::FormWindow *me)
{
    // Every band spans the strip's 12660 twips. Later siblings are drawn over earlier ones, so
    // Label3 (1050 to 1785) lies on Label1, and Label2 starts at 1785, where Label3 ends.
    auto band = [&](const QColor &colour, double top, double height) {
        auto *l = new QLabel(me);
        Forms::setBackColor(l, colour);
        Forms::place(l, 0, top, 12660, height);
        return l;
    };
    Label1 = band(QColor(53, 73, 142), 0, 1905);
    Label3 = band(Qt::white, 1050, 735);
    Label2 = band(QColor(192, 192, 255), 1785, 255);

    imglogo = new Forms::PictureBox(me);
    Forms::place(imglogo, 45, 45, 8010, 900);
    // The banner is made at the pixel size of imglogo's 8010 by 900 twip box, so it fills the box
    // exactly.
    imglogo->setPicture(Pictures::banner(QSize(Platform::twipsToPixels(8010), Platform::twipsToPixels(900))));

    auto picture = [&](Pictures::Icon icon, const QString &text, double left, double width, double height,
                       bool enabled) {
        auto *b = new QToolButton(me);
        b->setIcon(Pictures::icon(icon));
        b->setIconSize(QSize(32, 32));
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);  // pictures take no focus
        b->setFont(Forms::font(QStringLiteral("Tahoma"), 8.25, true));
        b->setCursor(Qt::PointingHandCursor);
        b->setEnabled(enabled);
        Forms::place(b, left, 1080, width, height);
        return b;
    };
    // Only Help and Keluar start enabled; the five function pictures start disabled, and Logout
    // disables them again.
    imgPrg = picture(Pictures::Icon::Program, QStringLiteral("Program"), 0, 1950, 795, false);
    imgSPT = picture(Pictures::Icon::Spt, QStringLiteral("SPT PPN"), 1800, 2070, 825, false);
    imgData = picture(Pictures::Icon::Input, QStringLiteral("Input Data"), 3765, 2250, 765, false);
    imgSPT_Tools = picture(Pictures::Icon::Tools, QStringLiteral("SPT Tools"), 5955, 2190, 750, false);
    imgUtility = picture(Pictures::Icon::Utility, QStringLiteral("Utility"), 8085, 1650, 825, false);
    imgHelp = picture(Pictures::Icon::Help, QStringLiteral("Help"), 9675, 1545, 735, true);
    // Right-aligned on the strip: its left is the width 12690 less its own 1740 and a 200 margin,
    // which gives 10750.
    imgOut = picture(Pictures::Icon::Exit, QStringLiteral("Keluar"), 12690 - 1740 - 200, 1740, 780, true);
    imgOut->setToolTip(QStringLiteral("Klik image ini untuk keluar dari aplikasi"));

    const QColor linkColour(128, 0, 0);
    auto link = [&](const QString &caption, double left) {
        auto *l = new QLabel(caption, me);
        l->setFont(Forms::font(QStringLiteral("Verdana"), 8.25, true));
        l->setAttribute(Qt::WA_TranslucentBackground);
        // Drawn greyed while disabled, as the platform draws a disabled label.
        l->setStyleSheet(QStringLiteral("QLabel { color: rgb(128, 0, 0); } QLabel:disabled { color: rgb(128, 128, 128); }"));
        // Sized to its caption first, so only the left and top are set in twips.
        l->adjustSize();
        Forms::move(l, left, 1800);
        l->setCursor(Qt::PointingHandCursor);
        return l;
    };
    auto line = [&](double from, double to) {
        auto *f = new QFrame(me);
        Forms::setBackColor(f, linkColour);
        // A 15-twip underline at 1980, below links placed at 1800; its width is to minus from, so
        // 135 to 1530 gives 1395.
        Forms::place(f, from, 1980, to - from, 15);
        return f;
    };
    lblConDB = link(QStringLiteral("Connect To DB"), 135);
    Line1 = line(135, 1530);
    lblLogin = link(QStringLiteral("Login"), 1890);
    Line2 = line(1890, 2430);
    // Logout takes Login's place at 1890, and its longer underline reaches 2565. It starts hidden
    // with Line3.
    lblLogout = link(QStringLiteral("Logout"), 1890);
    Line3 = line(1890, 2565);
    lblLogout->hide();
    Line3->hide();

    // Placed at 3150, below the strip's 2070-twip height, and hidden.
    Gambar = new Forms::PictureBox(me);
    Forms::place(Gambar, 765, 3150, 2325, 225);
    Gambar->setPicture(Pictures::texture(QSize(Platform::twipsToPixels(2325), Platform::twipsToPixels(225))));
    Gambar->hide();

    // Only these four controls get click handlers here.
    onClick(imgOut, [this] { imgOut_Click(); });
    onClick(lblConDB, [this] { lblConDB_Click(); });
    onClick(lblLogin, [this] { lblLogin_Click(); });
    onClick(lblLogout, [this] { lblLogout_Click(); });
}

void frmMain::imgOut_Click() { Forms::End(); }

void frmMain::lblConDB_Click()
{
    frmMenuDASK &main = frmMenuDASK::instance();
    if (!main.panelText(2).isEmpty())
        main.setPanelText(2, QString());
    if (!main.panelText(3).isEmpty())
        main.setPanelText(3, QString());
    lblLogin->show();
    Line2->show();
    lblLogout->hide();
    Line3->hide();
    // Disabled, so lblLogin_Click ignores clicks until something else enables the link.
    lblLogin->setEnabled(false);
    frmODBCLogon::instance().Show();
}

void frmMain::lblLogin_Click()
{
    // The QPointer becomes null once the label is destroyed; in that case, or while the link is
    // disabled, nothing opens.
    if (lblLogin && lblLogin->isEnabled())
        frmLogin::instance().Show();
}

void frmMain::lblLogout_Click()
{
    try {
        if (Platform::MsgBox(QStringLiteral("Apakah Anda Akan Logout Dari Aplikasi ?"), mb::YesNo + mb::Question,
                             QStringLiteral("KONFIRMASI"))
            != mb::Yes)
            return;
        lblLogin->show();
        Line2->show();
        Line3->hide();
        // Help and Keluar are left out, so they stay enabled after a logout.
        for (QToolButton *b : {imgPrg.data(), imgSPT.data(), imgData.data(), imgSPT_Tools.data(), imgUtility.data()})
            b->setEnabled(false);
        lblLogout->hide();
        lblLogin->show();
        lblLogin->setEnabled(true);
    } catch (...) {
        // ends silently, leaving the remaining steps undone
    }
}
