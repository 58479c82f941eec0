#include "UI/interchange/Package.h"

#include "core/interchange/Package.h"
#include "UI/mdlLIRNQEL.h"

namespace mdlLIRNQEL {

void BuatPaketSPT(qint16 iMsPjk, qint16 iThPjk, qint16 iCorrSeq, const QString &szFileName)
{
    // The stamp is the last eight characters of the build stamp that the
    // main window's first status panel shows.
    const Platform::Outcome written =
        Core::package::write(gCon, *gLib, gNPWP, {iMsPjk, iThPjk, iCorrSeq}, szFileName, kBuildPanel.right(8));
    if (written.ok())
        Core::package::doneBox(szFileName).show();
    else
        written.show();
}

QString KataSandiPaket(const QString &szFileName) { return Core::package::password(szFileName); }

}  // namespace mdlLIRNQEL
