// Zembra PPN KOVA QEL: the main program.

#include "Platform/ComError.h"
#include "Platform/Fonts.h"
#include "UI/forms/Forms.h"
#include "Platform/DialogTexts.h"
#include "Platform/GuiMessageService.h"
#include "Platform/Installation.h"
#include "Platform/MessageService.h"
#include "UI/mdlLIRNQEL.h"
#include "UI/shell/frmMenuDASK.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// The benchmarks' switch: with ZEMBRA_EXIT_WHEN_PAINTED set in the
// environment, the program writes "first window painted" on its standard
// output and ends (exit code 0) once its main window has been painted for
// the first time. With ZEMBRA_GRAB_WHEN_PAINTED=<file> as well, it first
// writes what its main window shows on the screen then (the window's
// backing store) to that PNG file. Nothing else changes; without the
// variables nothing of this is installed.
class ExitWhenPainted : public QObject {
public:
    explicit ExitWhenPainted(QString grabFile) : grabFile_(std::move(grabFile)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen_ && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == frmMenuDASK::instance().window()) {
            seen_ = true;
            // Queued: the rest of the window is painted in the same pass.
            QTimer::singleShot(0, [file = grabFile_] {
                if (!file.isEmpty()) {
                    QWidget *w = frmMenuDASK::instance().window();
                    if (!w->screen()->grabWindow(w->winId()).save(file, "PNG"))
                        std::fputs("the first window could not be grabbed\n", stderr);
                }
                std::fputs("first window painted\n", stdout);
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    QString grabFile_;
    bool seen_ = false;
};

}  // namespace

int main(int argc, char **argv)
{
    const bool exitWhenPainted = qEnvironmentVariableIsSet("ZEMBRA_EXIT_WHEN_PAINTED");
    QApplication app(argc, argv);
    Platform::installFonts();
    QApplication::setApplicationName(QStringLiteral("ZembraPPNKOVAQEL"));
    QApplication::setApplicationVersion(QStringLiteral("3.0"));
    Platform::setApplicationTitle(QStringLiteral("Zembra PPN KOVA QEL"));
    Platform::setMessageService(std::make_shared<Platform::GuiMessageService>());
    Platform::installDialogTexts();  // Qt's dialogs in the program's language

    // The program ends at once where it ends: no window's closing steps run.
    Forms::setEndAction([](int exitCode) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    });

    // A settings file that others can read is refused before anything is
    // opened with the database password it holds. A missing file is left to
    // the connection, which then fails as a data source that cannot open.
    if (QFileInfo::exists(Platform::Installation::settingsFile())) {
        try {
            Platform::Installation::databasePassword();
        } catch (const Platform::ComError &e) {
            Platform::MsgBox(e.description(), Platform::mb::Critical, QString());
            return 1;
        }
    }

    mdlLIRNQEL::InstallFormsHelp();
    ExitWhenPainted painted(qEnvironmentVariable("ZEMBRA_GRAB_WHEN_PAINTED"));
    if (exitWhenPainted)
        app.installEventFilter(&painted);
    frmMenuDASK::instance().Start();
    if (Forms::hasEnded())
        return Forms::exitCode();
    const int rc = app.exec();
    frmMenuDASK::shutdown();
    return rc;
}
