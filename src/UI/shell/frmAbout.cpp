#include "UI/shell/frmAbout.h"

#include "Platform/ComError.h"
#include "Platform/MessageService.h"
#include "UI/forms/ControlTable.h"
#include "UI/forms/Pictures.h"
#include "UI/mdlLIRNQEL.h"

#include <QFileInfo>
#include <QPainter>
#include <QProcess>

#include <initializer_list>

namespace mb = Platform::mb;

namespace {

constexpr int kValueBuffer = 1024;  // bytes, the terminating zero included
constexpr int kStatusBarHeight = 285;  // twips

using namespace Forms;  // the control table's row, kinds and styles

// The white panel behind the emblem, the emblem and the frame of the titles.
const ControlRow kWindow[] = {
    {"Label4", -1, Kind::Label, 15, 30, 5640, 3045, 0, "", Plain},
    {"Image1", -1, Kind::Picture, 630, 180, 4530, 2790, 0, "", Plain},
    {"Frame1", -1, Kind::Frame, 15, 3105, 5640, 1035, 0, "", Plain},
};

// The program's name and its version, in Frame1.
const ControlRow kTitles[] = {
    {"Label1_1", -1, Kind::Label, 60, 150, 5520, 360, 0, "Pajak Pertambahan Nilai KOVA QEL", Centred},
    {"Label1_0", -1, Kind::Label, 60, 540, 5520, 360, 0, "Version 3.0", Centred},
};

// The notice beneath the frame.
const ControlRow kNotice[] = {
    {"lblDisclaimer", -1, Kind::Label, 135, 4185, 3800, 240, 0, "Warning :", Bold},
    {"Label3", -1, Kind::Label, 135, 4440, 3800, 240, 0, "Dilindungi undang-undang hak cipta.", Plain},
    {"Label2", -1, Kind::Label, 135, 4680, 3800, 240, 0, "Dilarang menggandakan tanpa izin.", Plain},
};

// The two commands, each with its hint.
const ControlRow kButtons[] = {
    {"cmdOK", -1, Kind::Button, 4050, 4230, 1455, 375, 0, "&OK", Plain, 0, "Klik Tombol Ini Untuk Keluar"},
    {"cmdSystem", -1, Kind::Button, 4050, 4680, 1455, 375, 0, "&System Info..", Plain, 0,
     "Klik Tombol Ini Untuk Check Informasi System"},
};

// The panel behind the emblem: white and sunken.
void whitePanel(QLabel *panel)
{
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setBackColor(panel, Qt::white);
}

// The emblem, as high as the picture, centred along its top.
void showEmblem(PictureBox *picture)
{
    picture->setStretch(false);
    const QSize size = picture->size();
    QPixmap canvas(size);
    canvas.fill(Qt::transparent);
    const QPixmap emblem = Pictures::emblem(QSize(size.height(), size.height()));
    QPainter p(&canvas);
    p.drawPixmap((size.width() - emblem.width()) / 2, 0, emblem);
    p.end();
    picture->setPicture(canvas);
}

// The titles in dark red.
void colourTitles(std::initializer_list<QLabel *> titles)
{
    for (QLabel *title : titles)
        setForeColor(title, QColor(128, 0, 0));
}

// The status bar with the program's name and version in one panel, placed
// by Form_Resize.
QStatusBar *statusBar(QWidget *parent, const QFont &font)
{
    auto *bar = new QStatusBar(parent);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    auto *panel = new QLabel(QStringLiteral("Zembra PPN KOVA QEL - Version 3.0"), bar);
    panel->setFont(font);
    bar->addWidget(panel, 1);
    return bar;
}

}  // namespace

frmAbout::frmAbout() : Form(QStringLiteral("frmAbout"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::FixedSingle;
    design_.controlBox = false;  // "&OK" is the only way to close it
    design_.minButton = false;
    design_.maxButton = false;
    design_.caption = QStringLiteral(" ABOUT MyApp");
    design_.width = 5685;
    // The controls take the 5505 twips of the window; the status bar has a
    // strip of its own beneath them, so that it covers neither the last
    // notice line nor "&System Info..".
    design_.height = 5505 + kStatusBarHeight;
    design_.backColor = QColor(183, 193, 192);
}

void frmAbout::build(Forms::FormWindow *me)
{
    Forms::makeControls(kWindow, me);
    FORMS_BIND(me, Label4);
    FORMS_BIND(me, Image1);
    FORMS_BIND(me, Frame1);
    const QFont titleFont = Forms::font(QStringLiteral("Verdana"), 11.25, true);
    Forms::makeControls(kTitles, Frame1, &titleFont);
    FORMS_BIND(me, Label1_1);
    FORMS_BIND(me, Label1_0);
    const QFont notice = Forms::font(QStringLiteral("Tahoma"), 8.25);
    Forms::makeControls(kNotice, me, &notice);
    FORMS_BIND(me, lblDisclaimer);
    FORMS_BIND(me, Label3);
    FORMS_BIND(me, Label2);
    const QFont buttonFont = Forms::font(QStringLiteral("Verdana"), 6.75);
    Forms::makeControls(kButtons, me, &buttonFont);
    FORMS_BIND(me, cmdOK);
    FORMS_BIND(me, cmdSystem);

    whitePanel(Label4);
    showEmblem(Image1);
    colourTitles({Label1_1, Label1_0});
    StatusBar1 = statusBar(me, notice);

    onClick(cmdOK, [this] { cmdOK_Click(); });
    onClick(cmdSystem, [this] { cmdSystem_Click(); });
}

void frmAbout::Form_Load()
{
    mdlLIRNQEL::CenterForm(*this);
    Form_Resize();
}

void frmAbout::Form_Resize()
{
    // The status bar along the bottom edge, in the strip beneath the
    // controls.
    Forms::place(StatusBar1, 0, ScaleHeight() - kStatusBarHeight, ScaleWidth(), kStatusBarHeight);
    StatusBar1->lower();
    Label4->lower();
}

void frmAbout::cmdOK_Click() { Unload(); }

void frmAbout::cmdSystem_Click()
{
    try {
        StartSysInfo();
    } catch (const std::exception &e) {
        Platform::MsgBox(Platform::errorDescription(e), mb::OKOnly);
    }
}

bool frmAbout::GetKeyValue(Platform::Hive root, const QString &keyPath, const QString &valueName, QString &result)
{
    result.clear();
    try {
        if (!Platform::RegistryStore::keyExists(root, keyPath))
            return false;
        const QVariant v = Platform::RegistryStore::value(root, keyPath, valueName);
        if (!v.isValid())
            return false;
        if (v.typeId() != QMetaType::QString)
            return true;  // read, but no text of its own
        QString text = v.toString();
        if (text.toLocal8Bit().size() + 1 > kValueBuffer)
            return false;  // does not fit the buffer
        const qsizetype zero = text.indexOf(QChar(0));
        if (zero >= 0)
            text.truncate(zero);
        result = text;
        return true;
    } catch (...) {
        result.clear();
        return false;
    }
}

void frmAbout::startProgram(const QString &program)
{
    qint64 pid = 0;
    if (program.isEmpty() || !QProcess::startDetached(program, {}, QString(), &pid))
        throw Platform::ComError(0x800A0035, QStringLiteral("File not found"));
    sysInfoPid_ = pid;
    sysInfoProgram_ = program;
}

void frmAbout::StartSysInfo()
{
    try {
        QString path;
        if (GetKeyValue(Platform::Hive::LocalMachine, kSysInfoKey, kSysInfoValue, path)) {
            startProgram(path);
            return;
        }
        QString folder;
        if (GetKeyValue(Platform::Hive::LocalMachine, kSysInfoLocationKey, kSysInfoLocationValue, folder)) {
            const QString file = folder + QLatin1Char('/') + kSysInfoFile;
            if (QFileInfo(file).isFile()) {
                startProgram(file);
                return;
            }
        }
        Platform::MsgBox(kUnavailable, mb::Information, QStringLiteral("INFORMATION"));
    } catch (...) {
        Platform::MsgBox(kUnavailable, mb::Information, QStringLiteral("INFORMATION"));
    }
}
