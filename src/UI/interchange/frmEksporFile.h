#pragma once

// The export window: the user chooses month, year and correction, sees how
// many of the signed-in taxpayer's invoices of each attachment the export
// would write, chooses a file and exports them (mdlLIRNQEL::EksporFaktur,
// which drives this window's progress bar). The export is offered while
// there is something to export and the correction is not above the latest
// correction of the period's return (0 when it has none). Every change of
// the three inputs recounts at once. The rules are in
// core/interchange/FakturExport.h.

#include "core/interchange/FakturExport.h"
#include "UI/forms/PeriodInputsUi.h"

#include <functional>

class QFileDialog;

class frmEksporFile : public PeriodInputsUi::CountForm {
    Q_OBJECT
public:
    frmEksporFile();
    static frmEksporFile &instance() { return Forms::instance<frmEksporFile>(); }

    // Shows the save dialog cdgEkspor, set up, and gives the chosen file
    // name, or an empty text after Cancel. The program shows it modally;
    // tests answer in its place.
    using SaveDialogRunner = std::function<QString(QFileDialog &cdgEkspor)>;
    SaveDialogRunner runSaveDialog;

    // The filter of the save dialog as it is shown: its text and the files it lists.
    static inline const QString kDialogNameFilter = QStringLiteral("*.csv;*.txt (*.csv *.txt)");

    QPointer<QProgressBar> pbEkspor;

    // Recounts for the three inputs, sets the count captions and whether the
    // export is offered. A failed count keeps what was shown.
    void HitungFaktur();

    void SetHelpContext();
    void IsiMasaPajak();
    void cmdEkspor_Click();

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
    void recount() override { HitungFaktur(); }
};
