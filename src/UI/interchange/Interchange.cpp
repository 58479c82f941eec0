/*
 * Runs the invoice export for a calling window and feeds its progress to that window's bar.
 */
#include "UI/interchange/Interchange.h"

#include "core/interchange/FakturExport.h"
#include "UI/forms/Forms.h"
#include "UI/mdlLIRNQEL.h"

#include <QPointer>
#include <QProgressBar>

#include <climits>

namespace mdlLIRNQEL {

bool EksporFaktur(qint16 iMsPjk, qint16 iThPjk, qint16 iCorrSeq, Forms::Form &frmCaller, const QString &szFile)
{
    // The QPointer goes null if the bar is destroyed during the export, and the callback then does
    // nothing.
    QPointer<QProgressBar> bar =
        frmCaller.me() ? frmCaller.me()->findChild<QProgressBar *>(QStringLiteral("pbEkspor")) : nullptr;
    const auto progress = [bar](qint64 done, qint64 total) {
        if (!bar)
            return;
        // QProgressBar takes an int, so larger counts are clamped to INT_MAX.
        bar->setMaximum(static_cast<int>(qMin<qint64>(total, INT_MAX)));
        bar->setValue(static_cast<int>(qMin<qint64>(done, INT_MAX)));
    };
    namespace ex = Core::fakturExport;
    const Platform::Result<ex::Exported> done =
        ex::exportInvoices(gCon, *gLib, gNPWP, {iMsPjk, iThPjk, iCorrSeq}, szFile, progress);
    if (!done.ok()) {
        done.show();
        return false;
    }
    ex::doneBox(done->leftOut).show();
    return true;
}

}  // namespace mdlLIRNQEL
