#include "UI/shell/frmAbout.h"

#include "Platform/ComError.h"
#include "Platform/MessageService.h"
#include "UI/forms/Pictures.h"
#include "Platform/Twips.h"
#include "UI/mdlLIRNQEL.h"

#include <QFileInfo>
#include <QPainter>
#include <QProcess>

namespace mb = Platform::mb;

namespace {

constexpr int kValueBuffer = 1024;  // bytes, the terminating zero included
constexpr int kStatusBarHeight = 285;  // twips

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
    Label4 = new QLabel(me);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Forms::setBackColor(Label4, Qt::white);
    Forms::place(Label4, 15, 30, 5640, 3045);

    Image1 = new Forms::PictureBox(me);
    Image1->setStretch(false);
    Forms::place(Image1, 630, 180, 4530, 2790);
    {
        const QSize size(Platform::twipsToPixels(4530), Platform::twipsToPixels(2790));
        QPixmap canvas(size);
        canvas.fill(Qt::transparent);
        const QPixmap emblem = Pictures::emblem(QSize(size.height(), size.height()));
        QPainter p(&canvas);
        p.drawPixmap((size.width() - emblem.width()) / 2, 0, emblem);
        p.end();
        Image1->setPicture(canvas);
    }

    Frame1 = new QFrame(me);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Forms::place(Frame1, 15, 3105, 5640, 1035);
    const QFont titleFont = Forms::font(QStringLiteral("Verdana"), 11.25, true);
    const QColor titleColour(128, 0, 0);
    Label1_1 = new QLabel(QStringLiteral("Pajak Pertambahan Nilai KOVA QEL"), Frame1);
    Label1_1->setFont(titleFont);
    Label1_1->setAlignment(Qt::AlignCenter);
    Forms::setForeColor(Label1_1, titleColour);
    Forms::place(Label1_1, 60, 150, 5520, 360);
    Label1_0 = new QLabel(QStringLiteral("Version 3.0"), Frame1);
    Label1_0->setFont(titleFont);
    Label1_0->setAlignment(Qt::AlignCenter);
    Forms::setForeColor(Label1_0, titleColour);
    Forms::place(Label1_0, 60, 540, 5520, 360);

    const QFont notice = Forms::font(QStringLiteral("Tahoma"), 8.25);
    lblDisclaimer = new QLabel(QStringLiteral("Warning :"), me);
    lblDisclaimer->setFont(Forms::font(QStringLiteral("Tahoma"), 8.25, true));
    Forms::place(lblDisclaimer, 135, 4185, 3800, 240);
    Label3 = new QLabel(QStringLiteral("Dilindungi undang-undang hak cipta."), me);
    Label3->setFont(notice);
    Forms::place(Label3, 135, 4440, 3800, 240);
    Label2 = new QLabel(QStringLiteral("Dilarang menggandakan tanpa izin."), me);
    Label2->setFont(notice);
    Forms::place(Label2, 135, 4680, 3800, 240);

    const QFont buttonFont = Forms::font(QStringLiteral("Verdana"), 6.75);
    cmdOK = new QPushButton(QStringLiteral("&OK"), me);
    cmdOK->setFont(buttonFont);
    cmdOK->setToolTip(QStringLiteral("Klik Tombol Ini Untuk Keluar"));
    Forms::place(cmdOK, 4050, 4230, 1455, 375);
    cmdSystem = new QPushButton(QStringLiteral("&System Info.."), me);
    cmdSystem->setFont(buttonFont);
    cmdSystem->setToolTip(QStringLiteral("Klik Tombol Ini Untuk Check Informasi System"));
    Forms::place(cmdSystem, 4050, 4680, 1455, 375);

    StatusBar1 = new QStatusBar(me);
    StatusBar1->setSizeGripEnabled(false);
    auto *panel = new QLabel(QStringLiteral("Zembra PPN KOVA QEL - Version 3.0"), StatusBar1);
    panel->setFont(notice);
    StatusBar1->addWidget(panel, 1);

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
