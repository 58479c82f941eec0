/*
 * Builds the export window on the shared count form, fills the month list and the year, counts
 * once on load and, on the export command, asks for a file through the replaceable runSaveDialog
 * and hands the chosen period to EksporFaktur while the progress bar is shown. Each step that may
 * fail runs through Platform::resumeNext, so its error is either ignored or shown by
 * showStepError, and the later steps still run. isLoaded is checked again after each step that
 * waits on the user or the database, so the later steps are skipped once the window has been
 * closed.
 */
#include "UI/interchange/frmEksporFile.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DialogFolders.h"
#include "Platform/Regional.h"
#include "Platform/ResumeNext.h"
#include "UI/forms/DialogDesign.h"
#include "UI/interchange/Interchange.h"
#include "UI/mdlLIRNQEL.h"

#include <QFileDialog>
#include <QSignalBlocker>

namespace ex = Core::fakturExport;
using namespace mdlLIRNQEL;

namespace {

// An accepted dialog gives its first selected file. Cancel, or an accepted dialog with no
// selection, gives an empty text, which the command treats as no choice.
QString showSaveDialog(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace

frmEksporFile::frmEksporFile() : CountForm(QStringLiteral("frmEksporFile")), runSaveDialog(showSaveDialog)
{
    Forms::dialog::fixed(design_, ex::kCaption, 5430, 4110);
}

void frmEksporFile::build(Forms::FormWindow *me)
{
    pbEkspor = buildCountForm(
        me, {ex::kHeading,
             5100,
             2910,
             {QStringLiteral("Faktur KOVA QEL 1 Non FP Pengganti"), QStringLiteral("Faktur KOVA QEL 2 Non FP Pengganti")},
             QStringLiteral("pbEkspor"),
             QStringLiteral("&Ekspor Data")});
    pbEkspor->setVisible(false);  // while an export runs
    box(cboMsPjk, Forms::EnterMovesOn);
    box(dtThPjk, Forms::EnterMovesOn);
    onClick(cmdEkspor, [this] { cmdEkspor_Click(); });
}

void frmEksporFile::SetHelpContext()
{
    HelpContextID = ex::kWindowHelp;
    for (QWidget *w : {static_cast<QWidget *>(cboMsPjk), static_cast<QWidget *>(dtThPjk),
                       static_cast<QWidget *>(txtCorrSeq), static_cast<QWidget *>(cmdClose)})
        Forms::setHelpContext(w, ex::kWindowHelp);
    Forms::setHelpContext(cmdEkspor, ex::kExportHelp);
}

void frmEksporFile::IsiMasaPajak()
{
    // Index 0 holds month 1, so index plus one is the month: the third entry is month 3.
    for (int month = 1; month <= 12; ++month)
        cboMsPjk->addItem(Platform::Regional::monthName(month));
    cboMsPjk->setCurrentIndex(0);
}

void frmEksporFile::Form_Load()
{
    // Errors of these steps are ignored.
    Platform::resumeNext([this] { SetHelpContext(); });
    Platform::resumeNext([this] { CenterForm(*this); });
    {
        // Filled quietly: one count follows below.
        const QSignalBlocker month(cboMsPjk);
        const QSignalBlocker year(dtThPjk);
        Platform::resumeNext([this] { IsiMasaPajak(); });
        // Only the year of today's date matters to the year input.
        Platform::resumeNext([this] { dtThPjk->setDate(Platform::Regional::today()); });
    }
    Platform::resumeNext([this] { HitungFaktur(); });
}

void frmEksporFile::HitungFaktur()
{
    if (!isLoaded())
        return;
    // The offer is computed from the connection, the library, the signed-in taxpayer and the three
    // inputs. When it fails, only its message is shown.
    const Platform::Result<ex::Offer> offer = ex::exportOffer(gCon, *gLib, gNPWP, period());
    if (!offer.ok()) {
        offer.show();
        return;  // what was shown stays
    }
    offer->told.show();
    // The window is checked again after the count's message step and before the captions and the
    // enabled state are set.
    if (!isLoaded())
        return;
    showOffer(offer->shown, offer->enabled);
}

void frmEksporFile::cmdEkspor_Click()
{
    if (!isLoaded())
        return;
    // chosen stays empty when the dialog step fails, after showStepError has shown the error.
    QString chosen;
    Platform::resumeNext(
        [this, &chosen] {
            QFileDialog cdgEkspor(frame(), ex::kDialogTitle);
            cdgEkspor.setAcceptMode(QFileDialog::AcceptSave);
            cdgEkspor.setFileMode(QFileDialog::AnyFile);
            cdgEkspor.setNameFilter(kDialogNameFilter);
            cdgEkspor.setOption(QFileDialog::DontConfirmOverwrite);
            cdgEkspor.selectFile(QString());
            cdgEkspor.setDirectory(DialogFolder());
            chosen = runSaveDialog(cdgEkspor);
            Platform::noteDialogChoice(chosen);
        },
        Platform::showStepError);
    const QString name = ex::exportFileName(chosen);
    // The command ends when the name derived from the choice is empty or the window was closed
    // while the dialog was open.
    if (name.isEmpty() || !isLoaded())
        return;
    // The period is read once, before the bar appears, so the export uses the inputs as they were
    // when the file was chosen.
    const Platform::Period p = period();
    pbEkspor->setVisible(true);
    Platform::resumeNext(
        [&] {
            // The period's parts are narrowed to qint16 for EksporFaktur, and this window is
            // passed so that the export drives pbEkspor.
            EksporFaktur(static_cast<qint16>(p.month), static_cast<qint16>(p.year), static_cast<qint16>(p.corr),
                         *this, name);
        },
        Platform::showStepError);
    // Because resumeNext catches a failed export, the bar is hidden after one too, but only while
    // the window is still loaded.
    if (isLoaded())
        pbEkspor->setVisible(false);
}
