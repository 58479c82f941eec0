/*
 * The program's main window: one frmMenuDASK builds a QMainWindow whose centre is an MDI area
 * (MdiClient) and whose status bar is a StatusPanels, then runs the start-up steps. Start builds
 * the window, sizes it to the screen, lays it out and runs the date-format and data-source checks,
 * and shows the window only if no check ended the program. MenuWindow passes activation, resize,
 * close and F1 to the form's MDIForm_ handlers, and BackgroundClicks turns background clicks into
 * MDIForm_Click. Layout fits the menu strip to the window, keeps the strip's height free at the
 * top of the MDI area and centres the logo.
 */
#include "UI/shell/frmMenuDASK.h"

#include "UI/forms/Forms.h"
#include "Platform/HelpWindow.h"
#include "Platform/Installation.h"
#include "Platform/MessageService.h"
#include "UI/forms/Pictures.h"
#include "Platform/Regional.h"
#include "Platform/RegistryStore.h"
#include "Platform/ResumeNext.h"
#include "Platform/Twips.h"
#include "UI/shell/frmLogo.h"
#include "UI/shell/frmMain.h"
#include "UI/shell/frmODBCLogon.h"
#include "UI/shell/mdlChkODBC.h"
#include "UI/shell/mdlCreateDSN.h"
#include "UI/mdlLIRNQEL.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace mb = Platform::mb;

namespace {

// The main window's own events, handed to the form's handlers.
class MenuWindow : public QMainWindow {
public:
    explicit MenuWindow(frmMenuDASK *form) : form_(form) {}

protected:
    void changeEvent(QEvent *e) override
    {
        QMainWindow::changeEvent(e);
        // ActivationChange also arrives when the window loses activation; the isActiveWindow test
        // keeps MDIForm_Activate to the gaining side only.
        if (e->type() == QEvent::ActivationChange && isActiveWindow())
            form_->MDIForm_Activate();
    }
    void resizeEvent(QResizeEvent *e) override
    {
        QMainWindow::resizeEvent(e);
        form_->MDIForm_Resize();
    }
    void closeEvent(QCloseEvent *e) override
    {
        // The close goes ahead only when every loaded child window agrees to unload; otherwise the
        // main window stays open.
        if (form_->MDIForm_QueryUnload())
            e->accept();
        else
            e->ignore();
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        // F1 shows help context 1 and is not passed on; every other key takes the normal path.
        if (e->key() == Qt::Key_F1) {
            mdlLIRNQEL::ShowHelpContext(1, 0);
            return;
        }
        QMainWindow::keyPressEvent(e);
    }

private:
    frmMenuDASK *form_;
};

// A click on the empty background of the MDI area.
// The MDI client area. The top of it, as far down as the menu strip reaches,
// is kept for the strip: a maximised child window fills the area below it
// (Qt maximises into the viewport's contents rectangle) and keeps to it when
// the area is resized.
class MdiClient : public QMdiArea {
public:
    explicit MdiClient(QWidget *parent) : QMdiArea(parent) {}

    void reserveTop(int pixels)
    {
        // An unchanged margin returns at once, so the repeated Layout calls do not re-fit the
        // child windows each time.
        if (viewport()->contentsMargins().top() == pixels)
            return;
        viewport()->setContentsMargins(0, pixels, 0, 0);
        fitMaximised();
    }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QMdiArea::resizeEvent(e);
        fitMaximised();
    }

private:
    void fitMaximised()
    {
        const QRect free = viewport()->contentsRect();
        for (QMdiSubWindow *sub : subWindowList()) {
            // Only maximised children that do not already cover the free rectangle are moved; the
            // maximised flag is added back after setGeometry so the child still counts as
            // maximised.
            if (!sub->isMaximized() || sub->geometry() == free)
                continue;
            sub->setGeometry(free);
            sub->setWindowState(sub->windowState() | Qt::WindowMaximized);
        }
    }
};

// Event filter on the MDI viewport: each left-button release runs MDIForm_Click, and the event
// still reaches the viewport because the base filter does not consume it.
class BackgroundClicks : public QObject {
public:
    explicit BackgroundClicks(frmMenuDASK *form, QObject *parent) : QObject(parent), form_(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            form_->MDIForm_Click();
        return QObject::eventFilter(watched, event);
    }

private:
    frmMenuDASK *form_;
};

// The state of a keyboard light as the kernel shows it ("capslock",
// "numlock", "scrolllock"); nothing when no keyboard light is readable.
std::optional<bool> ledState(const QString &name)
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    if (!leds.exists())
        return std::nullopt;
    std::optional<bool> state;
    for (const QString &entry : leds.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!entry.endsWith(QStringLiteral("::") + name))
            continue;
        QFile f(leds.filePath(entry + QStringLiteral("/brightness")));
        // An entry that cannot be opened is skipped; if none opens, the result stays empty and the
        // caller keeps its own flag.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const bool on = f.readAll().trimmed().toInt() != 0;
        // With several keyboards the light counts as on when any one of them is on; a readable
        // entry that is off yields false rather than nothing.
        state = state.value_or(false) || on;
    }
    return state;
}

}  // namespace

// ------------------------------------------------------------------ status bar

StatusPanels::StatusPanels(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    // Widths are minimum pixels, 0 meaning none; panel 2 (index 1) gets stretch factor 1, so it
    // takes all the spare width.
    const int widths[kPanels] = {130, 0, 170, 80, 60, 45, 45, 45, 45};
    for (int i = 0; i < kPanels; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setContentsMargins(4, 0, 4, 0);
        if (widths[i] > 0)
            l->setMinimumWidth(widths[i]);
        if (i >= 3)
            l->setAlignment(Qt::AlignCenter);
        addPermanentWidget(l, i == 1 ? 1 : 0);
        panels_.push_back(l);
    }
    panels_[0]->setText(mdlLIRNQEL::kBuildPanel);
    panels_[5]->setText(QStringLiteral("CAPS"));
    panels_[6]->setText(QStringLiteral("NUM"));
    panels_[7]->setText(QStringLiteral("INS"));
    panels_[8]->setText(QStringLiteral("SCRL"));
    // An application-wide filter, so that key presses sent to any widget are seen; the destructor
    // removes it.
    qApp->installEventFilter(this);
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &StatusPanels::refresh);
    clock_->start();
    refresh();
}

StatusPanels::~StatusPanels()
{
    // qApp is tested because the bar may be destroyed after the application object.
    if (qApp)
        qApp->removeEventFilter(this);
}

QLabel *StatusPanels::panel(int index) const
{
    // Indexes are 1-based; anything outside 1 to 9 gives nullptr, which panelText and setPanelText
    // turn into an empty string or no change.
    if (index < 1 || index > kPanels)
        return nullptr;
    return panels_[static_cast<std::size_t>(index - 1)];
}

bool StatusPanels::keyState(int panel) const
{
    switch (panel) {
    case 6: return caps_;
    case 7: return num_;
    case 8: return insert_;
    case 9: return scroll_;
    default: return false;
    }
}

void StatusPanels::refresh()
{
    // panels_ is 0-based: panels_[3] is panel 4 (date) and panels_[4] panel 5 (time).
    const QDateTime now = Platform::Regional::now();
    panels_[3]->setText(Platform::Regional::formatDate(now.date()));
    panels_[4]->setText(now.time().toString(QStringLiteral("HH:mm")));
    // Insert has no light and is only ever toggled by eventFilter; the locks take the kernel's
    // value when one can be read.
    if (auto v = ledState(QStringLiteral("capslock")))
        caps_ = *v;
    if (auto v = ledState(QStringLiteral("numlock")))
        num_ = *v;
    if (auto v = ledState(QStringLiteral("scrolllock")))
        scroll_ = *v;
    panels_[5]->setEnabled(caps_);
    panels_[6]->setEnabled(num_);
    panels_[7]->setEnabled(insert_);
    panels_[8]->setEnabled(scroll_);
}

bool StatusPanels::eventFilter(QObject *watched, QEvent *event)
{
    // Toggle keys seen by the program; the kernel's lights, where they can
    // be read, correct the locks at the next refresh.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched) == QApplication::focusWidget()) {
        auto *e = static_cast<QKeyEvent *>(event);
        // Holding a key down toggles its flag once, not once per repeat.
        if (!e->isAutoRepeat()) {
            switch (e->key()) {
            case Qt::Key_CapsLock: caps_ = !caps_; break;
            case Qt::Key_NumLock: num_ = !num_; break;
            case Qt::Key_ScrollLock: scroll_ = !scroll_; break;
            case Qt::Key_Insert: insert_ = !insert_; break;
            default: return false;
            }
            panels_[5]->setEnabled(caps_);
            panels_[6]->setEnabled(num_);
            panels_[7]->setEnabled(insert_);
            panels_[8]->setEnabled(scroll_);
        }
    }
    // The event is never consumed: the key still reaches its widget.
    return false;
}

// ------------------------------------------------------------------ the window

frmMenuDASK &frmMenuDASK::instance()
{
    // Created on first use and never deleted; shutdown resets its members instead, so instance
    // stays valid afterwards.
    static frmMenuDASK *form = new frmMenuDASK();
    return *form;
}

void frmMenuDASK::shutdown()
{
    frmMenuDASK &f = instance();
    // Child windows go first, and Forms loses its host before the window is deleted, so nothing in
    // Forms still points at it.
    Forms::destroyAll();
    Platform::HelpWindow::close();
    Forms::setMdiHost(nullptr, nullptr);
    // window_, area_ and status_ are QPointers and become null here, so a later makeWindow builds
    // a fresh window.
    delete f.window_;
    f.loaded_ = false;
    f.firstActivation_ = false;
    f.regionalPid_ = 0;
    mdlLIRNQEL::resetSession();
}

void frmMenuDASK::makeWindow()
{
    // makeWindow builds the window only once; later calls return at once.
    if (window_)
        return;
    auto *w = new MenuWindow(this);
    w->setObjectName(QStringLiteral("frmMenuDASK"));
    w->setWindowTitle(kCaption);
    const QIcon icon(Pictures::emblem(Pictures::windowIconSize()));
    w->setWindowIcon(icon);
    QApplication::setWindowIcon(icon);  // also the icon of the child windows
    // This first geometry is in twips; Start replaces it with the screen's available geometry.
    w->setGeometry(Platform::twipsToPixels(165), Platform::twipsToPixels(450), Platform::twipsToPixels(11400),
                   Platform::twipsToPixels(3765));
    auto *area = new MdiClient(w);
    area->setObjectName(QStringLiteral("MDIClient"));
    // A child window keeps its own size when it is activated after a
    // maximised one.
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    area->setBackground(Qt::white);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter is parented to the area, so it is destroyed with it.
    area->viewport()->installEventFilter(new BackgroundClicks(this, area));
    w->setCentralWidget(area);
    auto *status = new StatusPanels(w);
    status->setObjectName(QStringLiteral("sbStatusProses"));
    w->setStatusBar(status);
    window_ = w;
    area_ = area;
    status_ = status;
    Forms::setMdiHost(w, area);
    // The help window asks for FreeArea each time it needs it, so it follows the current strip and
    // window.
    Platform::HelpWindow::setFreeArea([this] { return FreeArea(); });
}

QRect frmMenuDASK::FreeArea() const
{
    // Empty while the area does not exist or is not shown.
    if (!area_ || !area_->isVisible())
        return QRect();
    QWidget *view = area_->viewport();
    QRect free(view->mapToGlobal(QPoint(0, 0)), view->size());
    const frmMain &strip = frmMain::instance();
    if (strip.isLoaded() && strip.frame() && strip.frame()->isVisible()) {
        const QWidget *f = strip.frame();
        // The top moves down to just below the strip, never above the viewport: viewport top 100
        // and strip bottom at 160 give a top of 160.
        free.setTop(std::max(free.top(), f->mapToGlobal(QPoint(0, f->height())).y()));
    }
    return free;
}

QMainWindow *frmMenuDASK::window() const { return window_; }

QMdiArea *frmMenuDASK::mdiArea() const { return area_; }

QString frmMenuDASK::panelText(int index) const
{
    QLabel *p = status_ ? status_->panel(index) : nullptr;
    return p ? p->text() : QString();
}

void frmMenuDASK::setPanelText(int index, const QString &text)
{
    if (QLabel *p = status_ ? status_->panel(index) : nullptr)
        p->setText(text);
}

void frmMenuDASK::ShowTaxpayer(const QString &name, const QString &npwp)
{
    setPanelText(2, name);
    setPanelText(3, mdlLIRNQEL::FormatNPWP(npwp));
}

void frmMenuDASK::ClearTaxpayer()
{
    if (!panelText(2).isEmpty())
        setPanelText(2, QString());
    if (!panelText(3).isEmpty())
        setPanelText(3, QString());
}

double frmMenuDASK::Width() const
{
    // Before the window exists, the design size 11400 by 3765 twips is used, the same as
    // makeWindow's first geometry.
    return window_ ? Forms::twipsOf(window_->frameGeometry().width()) : 11400;
}

double frmMenuDASK::Height() const
{
    return window_ ? Forms::twipsOf(window_->frameGeometry().height()) : 3765;
}

void frmMenuDASK::Start()
{
    makeWindow();
    // The whole screen also where no window manager maximises windows; set
    // before the first layout, so that the strip and the logo are placed once
    // for the size the window is shown at.
    if (QScreen *screen = window_->screen())
        window_->setGeometry(screen->availableGeometry());
    MDIForm_Initialize();
    MDIForm_Load();
    // CheckDateFormat ends the program with End(1) when the format is wrong; the window is then
    // never shown and loaded_ stays false.
    if (Forms::hasEnded())
        return;  // nothing of the program is shown
    loaded_ = true;
    window_->showMaximized();
    window_->raise();
    window_->activateWindow();
}

void frmMenuDASK::MDIForm_Initialize() { Layout(); }

void frmMenuDASK::MDIForm_Resize() { Layout(); }

void frmMenuDASK::MDIForm_Click() { Layout(); }

void frmMenuDASK::MDIForm_Load()
{
    try {
        CheckDateFormat();
        if (Forms::hasEnded())
            return;
        CheckDSN();
        if (Forms::hasEnded())
            return;
        // Set only after both checks pass, so the logon dialog opens at the first activation after
        // a completed load.
        firstActivation_ = true;
        frmMain::instance().ShowNotConnected();
    } catch (...) {
        // loading stops at its first failure, without a message
    }
}

void frmMenuDASK::MDIForm_Activate()
{
    Layout();
    if (firstActivation_) {
        Platform::resumeNext([] { frmODBCLogon::instance().Show(); });
        // Cleared after the first activation, so later activations only run Layout.
        firstActivation_ = false;
    }
}

bool frmMenuDASK::MDIForm_QueryUnload()
{
    // The child windows close first, each with its own closing steps.
    for (Forms::Form *f : Forms::allForms()) {
        // The first child that refuses stops the loop and cancels the close; children that already
        // unloaded stay unloaded.
        if (f->isLoaded() && !f->unload(Forms::FormMDIForm))
            return false;
    }
    Platform::HelpWindow::close();
    return true;
}

void frmMenuDASK::Layout()
{
    const double width = Width();
    const double height = Height();
    frmMain &strip = frmMain::instance();
    // The strip is kept 200 twips narrower than the window's outer width.
    strip.FitToWidth(width - 200);
    // area_ is null until makeWindow runs, and it is always an MdiClient, which the cast relies
    // on.
    if (auto *client = static_cast<MdiClient *>(area_.data())) {
        const QWidget *f = strip.isLoaded() ? strip.frame() : nullptr;
        // The pixels reserved run to the strip frame's bottom row inclusive: a bottom at 39
        // reserves 40; a hidden or unloaded strip reserves none.
        client->reserveTop(f && f->isVisible() ? f->geometry().bottom() + 1 : 0);
    }
    frmLogo &logo = frmLogo::instance();
    // The lambda captures by reference, so it must run here, while width, height and logo are
    // still in scope.
    Platform::resumeNext([&] {
        logo.Load();
        // Centred horizontally and 200 twips above the vertical centre: width 11400 and a logo
        // 3000 wide give a left of 4200.
        logo.setLeft((width - logo.Width()) / 2);
        logo.setTop((height - logo.Height()) / 2 - 200);
    });
}

void frmMenuDASK::CheckDateFormat()
{
    QString format;
    try {
        const QVariant v = Platform::RegistryStore::value(Platform::Hive::CurrentUser,
                                                          QStringLiteral("Control Panel\\International"),
                                                          QStringLiteral("sShortDate"));
        if (!v.isValid())
            return;  // the format cannot be read: no check
        format = v.toString();
        // A stored string may carry a NUL and text after it; only the part before the first NUL is
        // compared.
        const qsizetype zero = format.indexOf(QChar(0));
        if (zero >= 0)
            format.truncate(zero);
    } catch (...) {
        return;
    }
    // The comparison ignores case: "dd/MM/yyyy" passes, "dd-MM-yyyy" or "MM/dd/yyyy" does not.
    if (format.toUpper() == QLatin1String("DD/MM/YYYY"))
        return;
    Platform::MsgBox(kDateFormatMessage, mb::OKOnly);
    Platform::resumeNext([this] { OpenRegionalSettings(); });
    Forms::End(1);  // a refused start
}

void frmMenuDASK::OpenRegionalSettings()
{
    // The command comes from the installation settings; an empty one opens nothing.
    const QString command = Platform::Installation::value(QStringLiteral("RegionalSettingsCommand")).trimmed();
    if (command.isEmpty())
        return;
    // splitCommand honours quotes; the first word is the program, the rest its arguments.
    QStringList arguments = QProcess::splitCommand(command);
    if (arguments.isEmpty())
        return;
    const QString program = arguments.takeFirst();
    qint64 pid = 0;
    // The process id is kept only when the start succeeds; a failed start leaves the previous
    // value.
    if (QProcess::startDetached(program, arguments, QString(), &pid))
        regionalPid_ = pid;
}

void frmMenuDASK::CheckDSN()
{
    try {
        // The data source is created only when it is missing; any exception from either call is
        // dropped, so loading goes on.
        if (!mdlChkODBC::DSNExists(QStringLiteral("DBKOVAQEL")))
            mdlCreateDSN::CreateDSN();
    } catch (...) {
    }
}
