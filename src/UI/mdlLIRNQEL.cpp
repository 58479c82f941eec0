#include "mdlLIRNQEL.h"

#include "ClsKOVAQEL.h"
#include "ComError.h"
#include "Forms.h"
#include "HelpWindow.h"
#include "Installation.h"
#include "MessageService.h"
#include "Regional.h"
#include "cIdCheck.h"

#include <QMainWindow>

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

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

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
    frm.setTop((mainHeight - frm.Height()) / 2 - 700);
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

bool IsValidDate(const QString &sDate)
{
    try {
        const QStringList parts = sDate.split(QLatin1Char('/'));
        if (parts.size() < 2)
            return false;
        const std::optional<double> month = Platform::Regional::parseNumber(parts.at(1));
        if (!month || *month > 12)
            return false;
        return Platform::Regional::parseDate(sDate).has_value();
    } catch (...) {
        return false;
    }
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
        return true;
    } catch (...) {
        return false;
    }
}

bool IsValidNPWP(const QString &sNPWP)
{
    try {
        cIdCheck check;
        if (sNPWP.size() != 15 || !Platform::Regional::isNumeric(sNPWP))
            return false;
        for (QChar c : sNPWP) {
            if (!isDigit(c))
                return false;
        }
        const QString base = sNPWP.left(9);
        if (base.startsWith(QLatin1String("24"))) {
            const int middle = base.mid(4, 4).toInt();
            if (middle >= 0 && middle <= 1520)
                return true;
        }
        return base == check.NPCD(base) || base == QLatin1String("000000000");
    } catch (...) {
        return false;
    }
}

QString FormatAt(const QString &text, const QString &format)
{
    QString out;
    qsizetype next = text.size() - 1;
    for (qsizetype i = format.size() - 1; i >= 0; --i) {
        const QChar f = format.at(i);
        if (f == QLatin1Char('@'))
            out.prepend(next >= 0 ? text.at(next--) : QLatin1Char(' '));
        else
            out.prepend(f);
    }
    if (next >= 0)
        out.prepend(text.left(next + 1));
    return out;
}

QString FormatNPWP(const QString &npwp) { return FormatAt(npwp, kNPWPFormat); }

}  // namespace mdlLIRNQEL
