#include "UI/interchange/Package.h"

#include "core/interchange/Package.h"
#include "UI/mdlLIRNQEL.h"
#include "UI/shell/frmMenuDASK.h"

namespace mdlLIRNQEL {

void BuatPaketSPT(qint16 iMsPjk, qint16 iThPjk, qint16 iCorrSeq, const QString &szFileName)
{
    // The stamp is the last eight characters of the first status panel; the
    // panel's design text while the main window is not made.
    QString panel = frmMenuDASK::instance().panelText(1);
    if (panel.isEmpty())
        panel = frmMenuDASK::kBuildPanel;
    const Platform::Outcome written =
        Core::package::write(gCon, *gLib, gNPWP, {iMsPjk, iThPjk, iCorrSeq}, szFileName, panel.right(8));
    if (written.ok())
        Core::package::doneBox(szFileName).show();
    else
        written.show();
}

QString KataSandiPaket(const QString &szFileName) { return Core::package::password(szFileName); }

}  // namespace mdlLIRNQEL
