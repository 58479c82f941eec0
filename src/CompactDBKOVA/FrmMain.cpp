/*
 * Builds the compact tool's fixed-size window by placing each control from twip coordinates, then
 * handles its buttons. The browse button fills the path box through a replaceable dialog runner.
 * The compact button passes that path, the working file and the installation's database password
 * to compactDatabase, then starts the timer, whose ticks move the progress bar up to the success
 * message. The compact button stays disabled while the path box is empty, and this is checked
 * again on each text change and focus-out. Any exception from compacting stops the timer and shows
 * the fixed failure message instead.
 */
#include "CompactDBKOVA/FrmMain.h"

#include "CompactDBKOVA/CompactDatabase.h"
#include "Platform/DialogFolders.h"
#include "Platform/Installation.h"
#include "Platform/MessageService.h"
#include "Platform/Twips.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace CompactDBKOVA {

namespace {

using Platform::twipsToPixels;

// Each of the four twip values is converted on its own, and the geometry is in the parent's
// coordinates, as it is for a frame's children.
void placeTwips(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QFont fontOf(const QString &family, double points, bool bold)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Works on a copy of the widget's palette, so only `role` changes and every other role keeps its
// value.
void setColour(QWidget *w, QPalette::ColorRole role, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

// The dialog shown modally; the full path of the chosen file, or nothing.
std::optional<QString> showBrowseDialog(QFileDialog &dialog)
{
    // Cancel, or an accepted dialog with no selection below, gives nothing.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

}  // namespace

// An empty workingFile selects defaultWorkingFile(). buildControls must run before Form_Load,
// which reads the bar, path box and compact button that buildControls creates. The flags leave out
// a maximise button, which suits the fixed size.
FrmMain::FrmMain(QWidget *parent, const QString &workingFile)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      workingFile_(workingFile.isEmpty() ? defaultWorkingFile() : workingFile),
      browseRunner_(showBrowseDialog)
{
    setObjectName(QStringLiteral("FrmMain"));
    buildControls();
    Form_Load();
}

FrmMain::~FrmMain() = default;

// An empty runner restores the modal dialog, so cmdBrowse_Click never calls an empty
// browseRunner_.
void FrmMain::setBrowseRunner(BrowseRunner runner)
{
    browseRunner_ = runner ? std::move(runner) : BrowseRunner(showBrowseDialog);
}

// Each control is placed in its parent's coordinates: cmdBrowse at 3105,900 twips lies inside
// Frame1, not at that point of the window. The timer gets its interval here but is not started.
void FrmMain::buildControls()
{
    setWindowTitle(kCaption);
    setFixedSize(twipsToPixels(4815), twipsToPixels(3705));
    setAutoFillBackground(true);
    setColour(this, QPalette::Window, QColor(0xB7, 0xC1, 0xC0));  // &H00C0C1B7&

    // The tooltip background is reused as the path box's base and as Frame3's fill.
    const QColor infoBackground = palette().color(QPalette::ToolTipBase);
    const QFont baseFont = font();

    Frame2 = new QGroupBox(QStringLiteral("Warning"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, 135, 75, 4560, 720);
    Frame2->setFont(fontOf(QStringLiteral("Tahoma"), 9, true));
    setColour(Frame2, QPalette::WindowText, Qt::darkRed);

    Label2 = new QLabel(
        QStringLiteral("Aplikasi ini digunakan pada saat aplikasi Zembra PPN KOVA dan PPN KOVA QEL sedang tidak aktif (off) "),
        Frame2);
    Label2->setObjectName(QStringLiteral("Label2"));
    // Beneath the frame's title, which the style draws taller than the
    // 225 twips above the notice.
    placeTwips(Label2, 315, 255, 4110, 420);
    Label2->setFont(fontOf(QStringLiteral("Tahoma"), 8.25, false));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setColour(Label2, QPalette::WindowText, Qt::darkRed);

    Frame1 = new QGroupBox(QStringLiteral("Select Database"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 120, 870, 4575, 1290);
    Frame1->setFont(fontOf(QStringLiteral("Tahoma"), 8.25, true));

    txtFilePath = new QPlainTextEdit(Frame1);
    txtFilePath->setObjectName(QStringLiteral("txtFilePath"));
    placeTwips(txtFilePath, 75, 240, 4410, 615);
    txtFilePath->setFont(baseFont);
    {
        QPalette p = txtFilePath->palette();
        p.setColor(QPalette::Text, Qt::blue);
        p.setColor(QPalette::Base, infoBackground);
        txtFilePath->setPalette(p);
    }
    txtFilePath->installEventFilter(this);
    connect(txtFilePath, &QPlainTextEdit::textChanged, this, &FrmMain::txtFilePath_Change);

    cmdBrowse = new QPushButton(QStringLiteral("&Cari"), Frame1);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    placeTwips(cmdBrowse, 3105, 900, 1215, 330);
    cmdBrowse->setFont(baseFont);
    connect(cmdBrowse, &QPushButton::clicked, this, &FrmMain::cmdBrowse_Click);

    Label1 = new QLabel(QStringLiteral("Progress :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(fontOf(QStringLiteral("Verdana"), 8.25, true));
    // The label is sized to its text first, so only its position is set after that.
    Label1->adjustSize();
    Label1->move(twipsToPixels(120), twipsToPixels(2370));

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    placeTwips(ProgressBar, 120, 2610, 4575, 375);
    ProgressBar->setTextVisible(false);
    ProgressBar->setValue(0);

    Frame3 = new QFrame(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setFrameShape(QFrame::NoFrame);
    placeTwips(Frame3, 45, 3060, 4710, 580);
    Frame3->setAutoFillBackground(true);
    setColour(Frame3, QPalette::Window, infoBackground);

    cmdCompactRepair = new QPushButton(QStringLiteral("&Compact DB"), Frame3);
    cmdCompactRepair->setObjectName(QStringLiteral("cmdCompactRepair"));
    placeTwips(cmdCompactRepair, 675, 90, 1455, 400);
    connect(cmdCompactRepair, &QPushButton::clicked, this, &FrmMain::cmdCompactRepair_Click);

    cmdExit = new QPushButton(QStringLiteral("&Keluar"), Frame3);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    placeTwips(cmdExit, 2415, 90, 1575, 400);
    connect(cmdExit, &QPushButton::clicked, this, &FrmMain::cmdExit_Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &FrmMain::Timer1_Timer);
}

// The path box is always empty at this point, so the compact button starts disabled. The 0 to 100
// range is what Timer1_Timer counts against.
void FrmMain::Form_Load()
{
    ProgressBar->setMinimum(0);
    ProgressBar->setMaximum(100);
    if (txtFilePath->toPlainText().isEmpty())
        cmdCompactRepair->setEnabled(false);
}

void FrmMain::txtFilePath_Change()
{
    cmdCompactRepair->setEnabled(!txtFilePath->toPlainText().isEmpty());
}

// Focus-out rechecks the compact button. The base result is returned, so the event is not consumed
// and the box still handles it.
bool FrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtFilePath && event->type() == QEvent::FocusOut)
        txtFilePath_Change();
    return QWidget::eventFilter(watched, event);
}

// A new dialog is built on each click; only lastChosenFile_ and defaultSuffixSet_ carry over from
// one opening to the next.
void FrmMain::cmdBrowse_Click()
{
    QFileDialog dialog(this, kBrowseTitle);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(kBrowseFilter);
    // The default extension is set after the first opening, as the dialog
    // of the tool always did; it takes effect from the next one.
    if (defaultSuffixSet_)
        dialog.setDefaultSuffix(kDefaultSuffix);
    // It opens where the box's file lies, else beside the database.
    dialog.setDirectory(Platform::dialogFolder(txtFilePath->toPlainText()));
    // Preselects the last confirmed choice, which may differ from what was typed into the box
    // since.
    if (!lastChosenFile_.isEmpty())
        dialog.selectFile(lastChosenFile_);

    const std::optional<QString> chosen = browseRunner_(dialog);
    // Set whatever the runner returned, so even after a first Cancel the second opening gets the
    // "db" suffix.
    defaultSuffixSet_ = true;
    if (chosen)
        lastChosenFile_ = *chosen;
    // After Cancel the box gets the last confirmed choice back (or nothing).
    txtFilePath->setPlainText(lastChosenFile_);
}

// catch (...) takes every exception type, not only std::exception, to showFailure.
void FrmMain::cmdCompactRepair_Click()
{
    const QString chosen = txtFilePath->toPlainText();
    try {
        // A second click while the timer runs leaves it alone, since QTimer::start on an active
        // timer would restart its interval.
        if (!Timer1->isActive())
            Timer1->start();
        compactDatabase(chosen, workingFile_, Platform::Installation::databasePassword());
    } catch (...) {
        // The engine's own text is not shown.
        showFailure();
    }
}

// The bar keeps the value it had reached; only the success path resets it.
void FrmMain::showFailure()
{
    // No tick while the message is open: it would move the bar, and finally
    // report success on top of the failure.
    Timer1->stop();
    Platform::MsgBox(kFailureText, Platform::mb::OKOnly + Platform::mb::Information, kFailureTitle);
    Timer1->stop();
}

// Each tick adds 10. From 0, ten ticks (5 s at 500 ms) reach 100; the eleventh shows the success
// message and sets the bar back to 0 for the next run.
void FrmMain::Timer1_Timer()
{
    if (ProgressBar->value() < 100) {
        ProgressBar->setValue(ProgressBar->value() + 10);
        return;
    }
    // A further tick while the message is open would show it again.
    Timer1->stop();
    Platform::MsgBox(kSuccessText, Platform::mb::OKOnly + Platform::mb::Information, windowTitle());
    ProgressBar->setValue(0);
    Timer1->stop();
}

// quit() ends app.exec() even if another top-level window is still open.
void FrmMain::cmdExit_Click()
{
    close();
    QCoreApplication::quit();
}

}  // namespace CompactDBKOVA
