#include "UI/mdlLIRNQEL.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "DatabaseSetup.h"
#include "Platform/ComError.h"
#include "Platform/DialogFolders.h"
#include "UI/forms/Forms.h"
#include "Platform/HelpWindow.h"
#include "Platform/Installation.h"
#include "Platform/MessageService.h"
#include "core/Rules.h"
#include "core/lists/InvoiceNumber.h"
#include "core/returns/Posting.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>

namespace mdlLIRNQEL {

namespace {

// A value of a connection text: braced when it holds the separator, a brace
// or blanks at its ends, so that no value can add keys of its own.
QString connectionValue(const QString &value)
{
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{'))
                       && !value.contains(QLatin1Char('}')) && value.trimmed() == value;
    if (plain)
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

}  // namespace

ClsKOVAQEL &LibObject::get()
{
    if (!obj_)
        obj_ = std::make_shared<ClsKOVAQEL>();
    return *obj_;
}

SessionContext &session()
{
    static SessionContext s;
    return s;
}

void resetSession() { session() = SessionContext{}; }

QString HtmlHelpFile() { return Platform::programFolder() + QStringLiteral("/Help Zembra PPN KOVA.html"); }

QString HelpFile() { return Platform::programFolder() + QStringLiteral("/Online Help Zembra PPN KOVA QEL.html"); }

void CenterForm(Forms::Form &frm)
{
    double mainWidth = 11400, mainHeight = 3765;  // the main window as designed, until it is made
    if (QMainWindow *main = Forms::mdiHostWindow()) {
        mainWidth = Forms::twipsOf(main->frameGeometry().width());
        mainHeight = Forms::twipsOf(main->frameGeometry().height());
    }
    frm.setLeft((mainWidth - frm.Width()) / 2 - 100);
    double top = (mainHeight - frm.Height()) / 2 - 700;
    // Never over the menu strip: the main window keeps the top of its area
    // for it (the viewport's top margin).
    QMdiArea *area = Forms::mdiArea();
    if (frm.isMdiChild() && area && frm.frame() && frm.frame()->parentWidget() == area->viewport())
        top = std::max(top, Forms::twipsOf(area->viewport()->contentsRect().top()));
    frm.setTop(top);
}

QString DialogFolder(const QString &shown)
{
    return Platform::dialogFolder(shown, gCon ? gCon->databasePath() : QString());
}

void ShowHtmlHelp(Forms::Form &frm, qint32 lContext)
{
    try {
        Platform::HelpWindow::showTopic(HtmlHelpFile(), lContext, frm.frame());
    } catch (const std::exception &e) {
        Platform::MsgBox(Platform::errorDescription(e), Platform::mb::OKOnly);
    }
}

void ShowHelpContext(qint16 iCommand, qint32 lContext)
{
    try {
        if (iCommand == 1)
            Platform::HelpWindow::showTopic(HelpFile(), lContext, Forms::mdiHostWindow());
        else
            Platform::HelpWindow::showContents(HelpFile(), Forms::mdiHostWindow());
    } catch (const std::exception &e) {
        Platform::MsgBox(Platform::errorDescription(e), Platform::mb::OKOnly);
    }
}

void InstallFormsHelp()
{
    Forms::setHelpHandler([](long context) { ShowHelpContext(1, static_cast<qint32>(context)); });
}

bool IsValidDate(const QString &sDate) { return Core::IsValidDate(sDate); }

bool TaxpayerOnFile()
{
    if (!gNPWP.trimmed().isEmpty())
        return true;
    Platform::MsgBox(kNoTaxpayerText, Platform::mb::Exclamation, kNoTaxpayerTitle);
    return false;
}

bool OpenConnection(const QString &sDSN)
{
    try {
        gCon = Platform::Connection::create();  // the earlier connection is let go here
        gCon->setCursorLocation(Platform::CursorLocation::Client);
        const QString text = QStringLiteral("DSN=") + connectionValue(sDSN) + QStringLiteral(";") + QStringLiteral("UID=;")
                       + QStringLiteral("PWD=") + connectionValue(Platform::Installation::databasePassword())
                       + QStringLiteral(";");
        gCon->Open(text);
        // A file of an earlier build gets this build's indexes. They only
        // speed the statements up: when the file cannot take them now
        // (another program holds it), it is used as it is.
        try {
            DatabaseSetup::upgradeIndexes(gCon);
        } catch (const std::exception &) {
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool IsValidNPWP(const QString &sNPWP) { return Core::IsValidNPWP(sNPWP); }

QString FormatAt(const QString &text, const QString &format) { return Core::FormatAt(text, format); }

QString FormatNPWP(const QString &npwp) { return Core::FormatNPWP(npwp); }

QString GetNoFaktur()
{
    const Platform::Result<QString> serial = Core::invoiceNumber::next(gCon, *gLib);
    serial.show();
    return serial.valueOr(QString());
}

bool PostingSPT(const Platform::Period &period, Forms::Form &frmCaller, qint16 iTransaksi)
{
    QPointer<QProgressBar> bar =
        frmCaller.me() ? frmCaller.me()->findChild<QProgressBar *>(QStringLiteral("pbStatus")) : nullptr;
    if (bar) {
        bar->setMaximum(100);
        bar->setMinimum(0);
    }
    const Platform::Messages told =
        Core::posting::post(gCon, *gLib, gNPWP, period, iTransaksi != 0, [bar](int value) {
            if (bar)
                bar->setValue(value);
        });
    Platform::showInTurn(told);
    return told.empty();
}

}  // namespace mdlLIRNQEL
