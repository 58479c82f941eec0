#pragma once

// The package writer of the main program's module: the tax-office package of
// a return of the signed-in taxpayer (Core::package), on gCon and gLib.

#include <QString>
#include <QtGlobal>

namespace mdlLIRNQEL {

// Writes the package of the return (iMsPjk, iThPjk, iCorrSeq) of gNPWP to
// szFileName, the full name of the package file, with the program's build
// stamp (kBuildPanel, which the main window's first status panel shows).
// Tells the user the outcome; a failure writes nothing and leaves an older
// file of that name as it was.
void BuatPaketSPT(qint16 iMsPjk, qint16 iThPjk, qint16 iCorrSeq, const QString &szFileName);

// The password of the package file szFileName (full name); the empty text
// when a step fails. Shows nothing.
QString KataSandiPaket(const QString &szFileName);

}  // namespace mdlLIRNQEL
