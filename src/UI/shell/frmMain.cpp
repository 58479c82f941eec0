/*
 * Builds the menu strip and drives it. `build` lays out the coloured bands, picture buttons and
 * link labels in twips, and `Form_Load` makes one shared `PopupMenu`, into which `BuildMenus`
 * stores the six menus under their names. A click on a picture restores that menu, shows it at the
 * link band and runs the function `menuAction` gives for the chosen index. The Show… state methods
 * load the strip when needed and then toggle which links, underlines and pictures are shown or
 * enabled. Menus can appear only after `Form_Load` has made the pop-up object.
 */
#include "UI/shell/frmMain.h"

#include "Platform/MessageService.h"
#include "Platform/ResumeNext.h"
#include "UI/forms/Pictures.h"
#include "UI/forms/PopupMenu.h"
#include "UI/lists/frmListLIRNQEL.h"
#include "UI/lists/frmRefFktr.h"
#include "UI/lists/frmRefLampDASK.h"
#include "UI/lists/frmRefLawan.h"
#include "UI/interchange/frmCreateFile.h"
#include "UI/interchange/frmEksporFile.h"
#include "UI/interchange/frmImporFile.h"
#include "UI/interchange/frmImporLawan.h"
#include "UI/returns/frmCetak.h"
#include "UI/returns/frmHapusSPT.h"
#include "UI/returns/frmLIRNQEL.h"
#include "UI/returns/frmLIRNQEL1.h"
#include "UI/returns/frmLIRNQEL2.h"
#include "UI/returns/frmPosting.h"
#include "UI/returns/frmSettingSPT.h"
#include "UI/returns/frmSPTNonTrans.h"
#include "Platform/Twips.h"
#include "UI/shell/frmAbout.h"
#include "UI/shell/frmLogin.h"
#include "UI/shell/frmMenuDASK.h"
#include "UI/shell/frmODBCLogon.h"
#include "UI/shell/frmProfile.h"
#include "UI/shell/frmUbahPWD.h"
#include "UI/mdlLIRNQEL.h"

#include <QMenu>

namespace mb = Platform::mb;

namespace {

// The top of the link band, where the menus open.
constexpr double kMenuTop = 1785;

// One menu line. `parent` is the 1-based position of its header within the same menu, so with
// parent 3 "Lawan Transaksi" falls under "Referensi", the third entry. Lines captioned "-" have no
// action in `menuAction`.
struct MenuEntry {
    const char *caption;
    int parent;  // index of the sub-menu header, 0 for a top-level entry
};

// `name` is the key for `Store`/`Restore`. The position of each entry must match the case numbers
// in `menuAction`: in the Utility menu, entry 8 "Data Faktur" opens `frmImporFile`, and entry 9
// "Lawan Transaksi" under entry 7 opens `frmImporLawan`.
struct MenuDefinition {
    QString name;
    std::vector<MenuEntry> entries;  // in the order they are added: index 1, 2, ...
};

// Built once, on the first call, as a function-local static and returned by reference.
const std::vector<MenuDefinition> &menuDefinitions()
{
    static const std::vector<MenuDefinition> menus = {
        {frmMain::kMenuFile, {{"Setting SPT", 0}}},
        {frmMain::kMenuSPT,
         {{"Lampiran KOVA QEL 1", 0}, {"Lampiran KOVA QEL 2", 0}, {"-", 0}, {"SPT Induk KOVA QEL", 0}}},
        {frmMain::kMenuInput,
         {{"Daftar Faktur KOVA QEL", 0}, {"-", 0}, {"SPT Non Transaksi", 0}, {"-", 0}, {"Posting Data", 0}}},
        {frmMain::kMenuTools,
         {{"Hapus SPT", 0}, {"-", 0}, {"Menu Cetakan", 0}, {"-", 0}, {"Lapor Data SPT Ke KPP", 0}}},
        {frmMain::kMenuUtility,
         {{"Informasi Profile", 0},
          {"-", 0},
          {"Referensi", 0},
          {"Lawan Transaksi", 3},
          {"Lampiran KOVA QEL", 3},
          {"Nomor Faktur", 3},
          {"Impor Data", 0},
          {"Data Faktur", 7},
          {"Lawan Transaksi", 7},
          {"-", 0},
          {"Ekspor Data Faktur", 0},
          {"Set User Name - Password", 0}}},
        {frmMain::kMenuHelp, {{"Content", 0}, {"Search For Help On ...", 0}, {"-", 0}, {"About My App", 0}}},
    };
    return menus;
}

}  // namespace

// Defined here rather than in the header because the header only forward-declares `PopupMenu`, and
// the `unique_ptr` needs the complete type to delete it.
frmMain::~frmMain() = default;

// Design size in twips. `FitToWidth` later replaces the width with the main window's.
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
    // Each band is a plain label spanning the strip's design width (12660 twips) at the given top
    // and height.
    auto band = [&](const QColor &colour, double top, double height) {
        auto *l = new QLabel(me);
        Forms::setBackColor(l, colour);
        Forms::place(l, 0, top, 12660, height);
        return l;
    };
    // Later siblings draw above earlier ones. The white band (1050–1785) therefore covers the
    // lower part of the dark band (0–1905), and the light link band (1785–2040) lies over both.
    // `kMenuTop` equals the link band's top.
    Label1 = band(QColor(53, 73, 142), 0, 1905);
    Label3 = band(Qt::white, 1050, 735);
    Label2 = band(QColor(192, 192, 255), 1785, 255);

    imglogo = new Forms::PictureBox(me);
    Forms::place(imglogo, 45, 45, 8010, 900);
    imglogo->setPicture(Pictures::banner(Pictures::bannerSize()));

    // The strip's pointer, made once for all its pictures and links.
    const QCursor pointer = Pictures::pointer();
    // Every picture sits at top 1080, inside the white band. Only its left, width, height and
    // starting enabled state vary.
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
        b->setCursor(pointer);  // shown only while the picture is enabled
        b->setEnabled(enabled);
        Forms::place(b, left, 1080, width, height);
        return b;
    };
    // The five function pictures start disabled; `setFunctionPictures` enables them later. Help
    // and exit start enabled and are never changed by the state methods.
    imgPrg = picture(Pictures::Icon::Program, QStringLiteral("Program"), 0, 1950, 795, false);
    imgSPT = picture(Pictures::Icon::Spt, QStringLiteral("SPT PPN"), 1800, 2070, 825, false);
    imgData = picture(Pictures::Icon::Input, QStringLiteral("Input Data"), 3765, 2250, 765, false);
    imgSPT_Tools = picture(Pictures::Icon::Tools, QStringLiteral("SPT Tools"), 5955, 2190, 750, false);
    imgUtility = picture(Pictures::Icon::Utility, QStringLiteral("Utility"), 8085, 1650, 825, false);
    imgHelp = picture(Pictures::Icon::Help, QStringLiteral("Help"), 9675, 1545, 735, true);
    // 12690 − 1740 − 200 = 10750 twips, which leaves 200 twips at the right of the design width.
    // `FitToWidth` later puts the picture flush with the new right edge.
    imgOut = picture(Pictures::Icon::Exit, QStringLiteral("Keluar"), 12690 - 1740 - 200, 1740, 780, true);
    imgOut->setToolTip(QStringLiteral("Klik image ini untuk keluar dari aplikasi"));

    const QColor linkColour(128, 0, 0);
    // A link is sized to its text by `adjustSize`, so only its position is given, all at top 1800
    // in the link band.
    auto link = [&](const QString &caption, double left) {
        auto *l = new QLabel(caption, me);
        l->setFont(Forms::font(QStringLiteral("Verdana"), 8.25, true));
        l->setAttribute(Qt::WA_TranslucentBackground);
        // Drawn greyed while disabled, as the platform draws a disabled label.
        Forms::setForeColor(l, linkColour);
        QPalette colours = l->palette();
        colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
        l->setPalette(colours);
        l->adjustSize();
        Forms::move(l, left, 1800);
        l->setCursor(pointer);
        return l;
    };
    // An underline is a 15-twip-high frame at top 1980, running from `from` to `to` in the link
    // colour.
    auto line = [&](double from, double to) {
        auto *f = new QFrame(me);
        Forms::setBackColor(f, linkColour);
        Forms::place(f, from, 1980, to - from, 15);
        return f;
    };
    lblConDB = link(QStringLiteral("Connect To DB"), 135);
    Line1 = line(135, 1530);
    // "Login" and "Logout" share left 1890. The state methods show one of the pair and its
    // underline at a time, and "Logout" starts hidden.
    lblLogin = link(QStringLiteral("Login"), 1890);
    Line2 = line(1890, 2430);
    lblLogout = link(QStringLiteral("Logout"), 1890);
    Line3 = line(1890, 2565);
    lblLogout->hide();
    Line3->hide();

    // Placed at top 3150, below the strip's 2070-twip design height, and hidden.
    Gambar = new Forms::PictureBox(me);
    Forms::place(Gambar, 765, 3150, 2325, 225);
    Gambar->setPicture(Pictures::texture(QSize(Platform::twipsToPixels(2325), Platform::twipsToPixels(225))));
    Gambar->hide();

    // The strip's own background shows the system's arrow.
    me->setCursor(Qt::ArrowCursor);
    // The bands and the banner get the arrow, while pictures and links keep the pointer set above.
    for (QWidget *band : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2),
                          static_cast<QWidget *>(Label3), static_cast<QWidget *>(imglogo)})
        band->setCursor(Qt::ArrowCursor);

    onClick(imgPrg, [this] { imgPrg_Click(); });
    onClick(imgSPT, [this] { imgSPT_Click(); });
    onClick(imgData, [this] { imgData_Click(); });
    onClick(imgSPT_Tools, [this] { imgSPT_Tools_Click(); });
    onClick(imgUtility, [this] { imgUtility_Click(); });
    onClick(imgHelp, [this] { imgHelp_Click(); });
    onClick(imgOut, [this] { imgOut_Click(); });
    onClick(lblConDB, [this] { lblConDB_Click(); });
    onClick(lblLogin, [this] { lblLogin_Click(); });
    onClick(lblLogout, [this] { lblLogout_Click(); });
}

// The owner is set again on every load, to the window `me()` returns at that time.
void frmMain::Form_Load()
{
    // One pop-up object for the life of the program, made at the first load.
    if (!popup_) {
        popup_ = std::make_unique<PopupMenu>();
        popup_->setColours(QColor(204, 204, 153), QColor(51, 51, 51));
        popup_->setFont(Forms::font(QStringLiteral("Tahoma"), 9, true));
    }
    popup_->setOwner(me());
    BuildMenus();
}

// The pop-up object holds one menu at a time. It is cleared before each menu so entries do not
// pile up, then filled and stored under the menu's name; `showMenu` restores it by that name.
void frmMain::BuildMenus()
{
    for (const MenuDefinition &menu : menuDefinitions()) {
        popup_->Clear();
        int index = 0;
        for (const MenuEntry &e : menu.entries) {
            ++index;
            const QString caption = QString::fromUtf8(e.caption);
            // The third argument is a key such as "Menu Utility/Data Faktur". The returned id, not
            // `index`, is what `setItemEnabled` takes.
            const int added = popup_->AddItem(caption, e.parent, menu.name + QLatin1Char('/') + caption);
            // An entry whose window the program does not have yet cannot be chosen.
            popup_->setItemEnabled(added, static_cast<bool>(menuAction(menu.name, index)));
        }
        popup_->Store(menu.name);
    }
}

// `index` is the 1-based position in `menuDefinitions`. An unknown menu name or an unlisted index
// yields an empty function, which `BuildMenus` turns into a disabled entry.
std::function<void()> frmMain::menuAction(const QString &menu, int index)
{
    if (menu == kMenuUtility) {
        switch (index) {
        case 1: return [] { frmProfile::instance().Show(); };
        case 4: return [] { frmRefLawan::instance().Show(); };
        case 5: return [] { frmRefLampDASK::instance().Show(); };
        case 6: return [] { frmRefFktr::instance().Show(); };
        case 8: return [] { frmImporFile::instance().Show(); };
        case 9: return [] { frmImporLawan::instance().Show(); };
        case 11: return [] { frmEksporFile::instance().Show(); };
        case 12: return [] { frmUbahPWD::instance().Show(); };
        default: return {};
        }
    }
    if (menu == kMenuFile) {
        switch (index) {
        case 1: return [] { frmSettingSPT::instance().Show(); };
        default: return {};
        }
    }
    if (menu == kMenuTools) {
        switch (index) {
        case 1: return [] { frmHapusSPT::instance().Show(); };
        case 3: return [] { frmCetak::instance().Show(); };
        case 5: return [] { frmCreateFile::instance().Show(); };
        default: return {};
        }
    }
    if (menu == kMenuSPT) {
        switch (index) {
        case 1: return [] { frmLIRNQEL1::instance().Show(); };
        case 2: return [] { frmLIRNQEL2::instance().Show(); };
        case 4: return [] { frmLIRNQEL::instance().Show(); };
        default: return {};
        }
    }
    if (menu == kMenuInput) {
        switch (index) {
        case 1: return [] { frmListLIRNQEL::instance().Show(); };
        case 3: return [] { frmSPTNonTrans::instance().Show(); };
        case 5: return [] { frmPosting::instance().Show(); };
        default: return {};
        }
    }
    if (menu == kMenuHelp) {
        switch (index) {
        case 1: return [] { mdlLIRNQEL::ShowHelpContext(1, 1084); };
        case 2: return [] { mdlLIRNQEL::ShowHelpContext(1, 1000); };
        case 4: return [] { frmAbout::instance().Show(); };
        default: return {};
        }
    }
    return {};
}

// Does nothing until `Form_Load` has made the pop-up object and while the strip is unloaded. An
// index of 0 or less in the callback runs no action. After the choice, the menu is stored back
// under its name.
void frmMain::showMenu(const QString &menu, double left)
{
    if (!popup_ || !isLoaded())
        return;
    popup_->Restore(menu);
    popup_->ShowPopupMenu(left, kMenuTop, [this, menu](int index) {
        if (index > 0) {
            if (const std::function<void()> action = menuAction(menu, index))
                action();
        }
        if (popup_)
            popup_->Store(menu);
    });
}

// Each menu opens at a fixed left in twips rather than one read from its picture. The SPT PPN
// picture, for example, sits at 1800, but its menu opens at 1980.
void frmMain::imgPrg_Click() { showMenu(kMenuFile, 0); }

void frmMain::imgSPT_Click() { showMenu(kMenuSPT, 1980); }

void frmMain::imgData_Click() { showMenu(kMenuInput, 4080); }

void frmMain::imgSPT_Tools_Click() { showMenu(kMenuTools, 6360); }

void frmMain::imgUtility_Click() { showMenu(kMenuUtility, 8085); }

void frmMain::imgHelp_Click() { showMenu(kMenuHelp, 9675); }

void frmMain::imgOut_Click() { Forms::End(); }

// Only the links change here; the function pictures keep whatever state they had.
void frmMain::lblConDB_Click()
{
    frmMenuDASK::instance().ClearTaxpayer();
    lblLogin->show();
    Line2->show();
    lblLogout->hide();
    Line3->hide();
    lblLogin->setEnabled(false);
    frmODBCLogon::instance().Show();
}

// SPT PPN needs both flags. Help and exit are not touched.
void frmMain::setFunctionPictures(bool enabled, bool returnChosen)
{
    imgPrg->setEnabled(enabled);
    imgSPT->setEnabled(enabled && returnChosen);
    imgData->setEnabled(enabled);
    imgSPT_Tools->setEnabled(enabled);
    imgUtility->setEnabled(enabled);
}

// `Load` runs first so the controls exist. Each step is wrapped in `resumeNext` so a failure does
// not stop the rest. With `width` 15000, the exit picture's left becomes 15000 − 1740 = 13260.
void frmMain::FitToWidth(double width)
{
    Platform::resumeNext([&] {
        Load();
        setLeft(0);
        setTop(0);
        setWidth(width);
    });
    for (QWidget *band : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2),
                          static_cast<QWidget *>(Label3)})
        Platform::resumeNext([&] { Forms::setWidth(band, width); });
    Platform::resumeNext([&] { Forms::setLeft(imgOut, width - Forms::widthOf(imgOut)); });
}

// Loads the strip and disables "Login"; nothing else changes.
void frmMain::ShowNotConnected()
{
    if (!isLoaded())
        Load();
    lblLogin->setEnabled(false);
}

void frmMain::ShowConnected()
{
    if (!isLoaded())
        Load();
    setFunctionPictures(false, false);
    lblLogout->hide();
    Line3->hide();
    lblLogin->show();
    Line2->show();
    lblLogin->setEnabled(false);
}

// The SPT PPN picture stays disabled until `ShowReturnChosen`.
void frmMain::ShowLoggedIn()
{
    if (!isLoaded())
        Load();
    lblLogin->hide();
    lblLogout->show();
    Line2->hide();
    Line3->show();
    setFunctionPictures(true, false);
    lblLogin->setEnabled(false);
}

// Only the pictures change; the links keep their logged-in state.
void frmMain::ShowReturnChosen()
{
    if (!isLoaded())
        Load();
    setFunctionPictures(true, true);
}

// The only state method that enables "Login".
void frmMain::ShowLoggedOut()
{
    if (!isLoaded())
        Load();
    lblLogin->show();
    Line2->show();
    Line3->hide();
    setFunctionPictures(false, false);
    lblLogout->hide();
    lblLogin->setEnabled(true);
}

// `lblLogin` is a `QPointer`, so it is null before `build` or after the label is destroyed; a
// click then does nothing.
void frmMain::lblLogin_Click()
{
    if (lblLogin && lblLogin->isEnabled())
        frmLogin::instance().Show();
}

// Only Yes goes on to `ShowLoggedOut`. An exception from the message box or from the state change
// is swallowed.
void frmMain::lblLogout_Click()
{
    try {
        if (Platform::MsgBox(QStringLiteral("Apakah Anda Akan Logout Dari Aplikasi ?"), mb::YesNo + mb::Question,
                             QStringLiteral("KONFIRMASI"))
            != mb::Yes)
            return;
        ShowLoggedOut();
    } catch (...) {
        // ends silently, leaving the remaining steps undone
    }
}
