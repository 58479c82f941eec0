#pragma once

// The help viewer of the program: one window with a QTextBrowser that shows a
// help file in HTML at the topic of a help context number. A topic is an
// anchor named by the number in decimal (<a name="1012"></a> or id="1012").

#include <QRect>
#include <QString>

#include <functional>

class QWidget;
class QTextBrowser;

namespace Platform {

class HelpWindow {
public:
    // Shows `helpFile` at the topic of `context`: the topic's anchor when the
    // file has one, otherwise the start of the file (its contents). The one
    // help window is made on first use, raised and activated; `owner` (may be
    // null) becomes its parent window, so that it stays above it. Throws
    // ComError when the file cannot be read.
    static void showTopic(const QString &helpFile, long context, QWidget *owner = nullptr);

    // Shows the start of `helpFile`. Throws ComError as showTopic does.
    static void showContents(const QString &helpFile, QWidget *owner = nullptr);

    // What the window shows now: the file, and the context number of the
    // topic (0 for the contents, or when the number has no topic).
    static QString currentFile();
    static long currentContext();
    static bool isOpen();
    static QTextBrowser *browser();  // null until the window is made

    // Closes and destroys the window.
    static void close();

    // Where the window opens: the program gives the part of the screen it
    // may cover (global coordinates; an empty rectangle: anywhere). The
    // window is made to fit that part and centred in it when it is made;
    // afterwards it stays where the user puts it.
    static void setFreeArea(std::function<QRect()> area);
};

}  // namespace Platform
