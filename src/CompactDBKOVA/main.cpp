// Compact DB KOVA: compacts and repairs the database file in place while the
// main program is not running.

#include "CompactDBKOVA/FrmMain.h"

#include "Platform/DialogTexts.h"
#include "Platform/Fonts.h"
#include "Platform/GuiMessageService.h"
#include "Platform/MessageService.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Platform::installFonts();
    QApplication::setApplicationName(QStringLiteral("CompactDBKOVA"));
    Platform::setApplicationTitle(QStringLiteral("Compact DB KOVA"));
    Platform::setMessageService(std::make_shared<Platform::GuiMessageService>());
    Platform::installDialogTexts();  // Qt's dialogs in the program's language

    CompactDBKOVA::FrmMain window;
    // Centred on the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                               screen->availableGeometry()));
    }
    window.show();
    return app.exec();
}
