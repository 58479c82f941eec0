/*
 * Keeps one help window for the program in static state and shows HTML help files in it. show
 * reads the file, throwing ComError when it cannot, and keeps the context as the topic only when
 * the file has an anchor for it. It then makes or re-parents the window, loads the file at that
 * anchor, and raises the window. The state records the file and topic shown, which the public
 * queries report only while the window exists; close destroys the window and clears them.
 */
#include "Platform/HelpWindow.h"

#include "Platform/ComError.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace Platform {

namespace {

const QString kSource = QStringLiteral("Help");

// window and browser are QPointers, so they turn null when the window is destroyed, by close or
// with its parent, and ensureWindow then builds a new one.
struct State {
    QPointer<QWidget> window;
    QPointer<QTextBrowser> browser;
    QString file;
    long context = 0;
    std::function<QRect()> freeArea;
};

State &state()
{
    static State s;
    return s;
}

// The window's first place: its designed size, narrowed to the free area,
// centred in it.
void place(QWidget *w)
{
    const std::function<QRect()> &areaOf = state().freeArea;
    const QRect area = areaOf ? areaOf() : QRect();
    if (area.isEmpty())
        return;
    // Example: a 640x520 window in a 1024x400 area becomes 640x400; the frame's height is then
    // taken off as well, so the framed window fits in the area.
    QSize size = w->size().boundedTo(area.size());
    w->resize(size);
    // The frame (title bar and borders) comes on top of the size.
    const QSize frame = w->frameGeometry().size() - w->geometry().size();
    size = (size + frame).boundedTo(area.size()) - frame;
    w->resize(size);
    const QRect outer(QPoint(0, 0), size + frame);
    // Centres the framed rectangle: the offset between the area's centre and the frame's own
    // centre becomes the window's position.
    w->move(area.center() - outer.center());
}

// Reads the help file; throws when it cannot.
QByteArray readHelpFile(const QString &helpFile)
{
    const QFileInfo fi(helpFile);
    if (!fi.exists() || !fi.isFile())
        throw ComError(hr::E_FAIL_, QStringLiteral("The help file %1 cannot be found.").arg(helpFile), kSource);
    QFile f(helpFile);
    if (!f.open(QIODevice::ReadOnly))
        throw ComError(hr::E_FAIL_, QStringLiteral("The help file %1 cannot be read.").arg(helpFile), kSource);
    return f.readAll();
}

// Matches name= or id= with the number in quotes, ignoring case. Context 1012 matches id="1012"
// but not id="10120", because the closing quote must follow the digits.
bool hasTopic(const QByteArray &html, long context)
{
    const QString number = QString::number(context);
    const QRegularExpression anchor(QStringLiteral("\\b(name|id)\\s*=\\s*[\"']%1[\"']").arg(number),
                                    QRegularExpression::CaseInsensitiveOption);
    return anchor.match(QString::fromUtf8(html)).hasMatch();
}

void ensureWindow(QWidget *owner)
{
    State &s = state();
    if (!s.window) {
        auto *w = new QWidget(owner, Qt::Window);
        w->setAttribute(Qt::WA_QuitOnClose, false);
        w->setObjectName(QStringLiteral("HelpWindow"));
        auto *layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *browser = new QTextBrowser(w);
        browser->setOpenLinks(true);
        browser->setOpenExternalLinks(false);
        layout->addWidget(browser);
        w->resize(640, 520);
        QObject::connect(browser, &QTextBrowser::sourceChanged, w, [w, browser](const QUrl &) {
            const QString title = browser->documentTitle();
            w->setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
        });
        s.window = w;
        s.browser = browser;
        place(w);
    } else if (owner && s.window->parentWidget() != owner->window()) {
        const bool visible = s.window->isVisible();
        s.window->setParent(owner->window(), Qt::Window);
        if (visible)
            s.window->show();
    }
}

void show(const QString &helpFile, long context, QWidget *owner)
{
    const QByteArray html = readHelpFile(helpFile);
    // Above a modal window, so that help stays usable while it is open.
    if (QWidget *modal = QApplication::activeModalWidget())
        owner = modal;
    // A context with no anchor in the file falls back to 0, so the contents are shown and
    // currentContext reports 0.
    const long topic = context != 0 && hasTopic(html, context) ? context : 0;

    ensureWindow(owner);
    State &s = state();
    QUrl url = QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath());
    if (topic != 0)
        url.setFragment(QString::number(topic));
    // A new file, or the same one again: load it afresh so that the anchor is
    // scrolled to also when the same topic is asked twice.
    s.browser->setSource(QUrl());
    s.browser->setSource(url, QTextDocument::HtmlResource);
    if (topic != 0)
        s.browser->scrollToAnchor(QString::number(topic));
    s.file = helpFile;
    s.context = topic;
    s.window->show();
    s.window->raise();
    s.window->activateWindow();
}

}  // namespace

void HelpWindow::showTopic(const QString &helpFile, long context, QWidget *owner)
{
    show(helpFile, context, owner);
}

void HelpWindow::showContents(const QString &helpFile, QWidget *owner)
{
    show(helpFile, 0, owner);
}

// Reports nothing once the window is gone, even when file and context were never cleared.
QString HelpWindow::currentFile() { return state().window ? state().file : QString(); }

long HelpWindow::currentContext() { return state().window ? state().context : 0; }

bool HelpWindow::isOpen() { return state().window && state().window->isVisible(); }

QTextBrowser *HelpWindow::browser() { return state().browser; }

void HelpWindow::setFreeArea(std::function<QRect()> area) { state().freeArea = std::move(area); }

void HelpWindow::close()
{
    State &s = state();
    if (s.window) {
        s.window->close();
        // close() alone only hides the window; delete destroys it, which nulls the QPointers so
        // that the next show builds a fresh window.
        delete s.window;
    }
    s.file.clear();
    s.context = 0;
}

}  // namespace Platform
