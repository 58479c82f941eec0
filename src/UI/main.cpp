// Zembra PPN KOVA QEL: the main program.

#include "Forms.h"
#include "GuiMessageService.h"
#include "MessageService.h"
#include "frmMenuDASK.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZembraPPNKOVAQEL"));
    QApplication::setApplicationVersion(QStringLiteral("3.0"));
    Platform::setApplicationTitle(QStringLiteral("Zembra PPN KOVA QEL"));
    Platform::setMessageService(std::make_shared<Platform::GuiMessageService>());

    // The program ends at once where it ends: no window's closing steps run.
    Forms::setEndAction([] {
        std::fflush(nullptr);
        std::_Exit(0);
    });

    frmMenuDASK::instance().Start();
    if (Forms::hasEnded())
        return 0;
    const int rc = app.exec();
    frmMenuDASK::shutdown();
    return rc;
}
