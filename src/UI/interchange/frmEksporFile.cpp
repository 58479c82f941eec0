#include "UI/interchange/frmEksporFile.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/Regional.h"
#include "Platform/ResumeNext.h"
#include "UI/forms/DialogDesign.h"
#include "UI/interchange/Interchange.h"
#include "UI/mdlLIRNQEL.h"
#include "UI/returns/PeriodInputsUi.h"

#include <QFileDialog>
#include <QSignalBlocker>

namespace ex = Core::fakturExport;
using namespace mdlLIRNQEL;

namespace {

QString showSaveDialog(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace

frmEksporFile::frmEksporFile() : Form(QStringLiteral("frmEksporFile")), runSaveDialog(showSaveDialog)
{
    Forms::dialog::fixed(design_, ex::kCaption, 5430, 4110);
}

void frmEksporFile::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::dialog::plainFont();

    lblHeading = Forms::headingBand(me, ex::kHeading, 5340);
    lblHeading->setFont(Forms::font(QStringLiteral("Verdana"), 9, true));

    fraInput = new QFrame(me);
    fraInput->setFrameShape(QFrame::Box);
    fraInput->setFrameShadow(QFrame::Sunken);
    Forms::place(fraInput, 120, 600, 5100, 1860);

    // One row of the frame: its caption and ":" (the count rows carry their
    // ":" in the value's caption).
    auto row = [&](const QString &caption, double top, bool colon) {
        auto *label = new QLabel(caption, fraInput);
        label->setFont(plain);
        Forms::place(label, 120, top + 30, 2700, 255);
        if (colon) {
            auto *c = new QLabel(QStringLiteral(":"), fraInput);
            c->setFont(plain);
            Forms::place(c, 2850, top + 30, 120, 255);
        }
    };
    auto count = [&](const QString &name, double top) {
        auto *label = new QLabel(ex::kCountTag, fraInput);
        label->setObjectName(name);
        label->setFont(plain);
        Forms::place(label, 2850, top + 30, 120, 255);
        return label;
    };
    row(QStringLiteral("Masa Pajak"), 150, true);
    row(QStringLiteral("Tahun Pajak"), 480, true);
    row(QStringLiteral("Pembetulan Ke"), 810, true);
    const PeriodInputsUi::Inputs inputs = PeriodInputsUi::make(fraInput, plain, 3030, {150, 480, 810});
    cboMsPjk = inputs.month;
    dtThPjk = inputs.year;
    txtCorrSeq = inputs.corr;

    row(QStringLiteral("Faktur KOVA QEL 1 Non FP Pengganti"), 1140, false);
    lblPK = count(QStringLiteral("lblPK"), 1140);
    row(QStringLiteral("Faktur KOVA QEL 2 Non FP Pengganti"), 1470, false);
    lblPM = count(QStringLiteral("lblPM"), 1470);

    const PeriodInputsUi::Progress progress =
        PeriodInputsUi::progress(me, 120, 2550, 5100, QStringLiteral("pbEkspor"));
    lblProgress = progress.caption;
    pbEkspor = progress.bar;
    pbEkspor->setVisible(false);  // while an export runs

    fraLine = new QFrame(me);
    fraLine->setFrameShape(QFrame::HLine);
    fraLine->setFrameShadow(QFrame::Sunken);
    Forms::place(fraLine, 120, 3150, 5100, 30);

    const auto button = [me](const QString &caption, const QString &name, double left) {
        return Forms::dialog::button(me, caption, name, left, 3240, 1200);
    };
    cmdEkspor = button(QStringLiteral("&Ekspor Data"), QStringLiteral("cmdEkspor"), 2790);
    cmdClose = button(QStringLiteral("&Keluar"), QStringLiteral("cmdClose"), 4020);

    Forms::dialog::tabOrder({cboMsPjk, dtThPjk, txtCorrSeq, cmdEkspor, cmdClose});

    box(cboMsPjk, Forms::EnterMovesOn);
    box(dtThPjk, Forms::EnterMovesOn);
    box(txtCorrSeq, Forms::RuledBox);
    onKeyPress(txtCorrSeq, [this](int &key) { txtCorrSeq_KeyPress(key); });
    connect(txtCorrSeq, &QLineEdit::textChanged, this, [this] { txtCorrSeq_Change(); });
    connect(cboMsPjk, &QComboBox::currentIndexChanged, this, [this] { HitungFaktur(); });
    connect(dtThPjk, &QDateEdit::dateChanged, this, [this] { HitungFaktur(); });
    onClick(cmdEkspor, [this] { cmdEkspor_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
    setCancelButton(cmdClose);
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
        Platform::resumeNext([this] { dtThPjk->setDate(Platform::Regional::today()); });
    }
    Platform::resumeNext([this] { HitungFaktur(); });
}

Core::fakturExport::Period frmEksporFile::period() const
{
    return {cboMsPjk->currentIndex() + 1, dtThPjk->date().year(),
            Core::postingDialogs::correctionOf(txtCorrSeq->text())};
}

void frmEksporFile::HitungFaktur()
{
    if (!isLoaded())
        return;
    const std::optional<ex::ExportOffer> offer = ex::exportOffer(gCon, *gLib, gNPWP, period());
    if (!offer || !isLoaded())
        return;  // what was shown stays
    lblPK->setText(Core::postingDialogs::countCaption(ex::kCountTag, offer->shown.attachment1));
    lblPK->adjustSize();
    lblPM->setText(Core::postingDialogs::countCaption(ex::kCountTag, offer->shown.attachment2));
    lblPM->adjustSize();
    cmdEkspor->setEnabled(offer->canExport);
}

void frmEksporFile::cmdEkspor_Click()
{
    if (!isLoaded())
        return;
    QString chosen;
    Platform::resumeNext(
        [this, &chosen] {
            QFileDialog cdgEkspor(frame(), ex::kDialogTitle);
            cdgEkspor.setAcceptMode(QFileDialog::AcceptSave);
            cdgEkspor.setFileMode(QFileDialog::AnyFile);
            cdgEkspor.setNameFilter(kDialogNameFilter);
            cdgEkspor.setOption(QFileDialog::DontConfirmOverwrite);
            cdgEkspor.selectFile(QString());
            chosen = runSaveDialog(cdgEkspor);
        },
        Platform::showStepError);
    const QString name = ex::exportFileName(chosen);
    if (name.isEmpty() || !isLoaded())
        return;
    const Core::fakturExport::Period p = period();
    pbEkspor->setVisible(true);
    Platform::resumeNext(
        [&] {
            EksporFaktur(static_cast<qint16>(p.month), static_cast<qint16>(p.year), static_cast<qint16>(p.corr),
                         *this, name);
        },
        Platform::showStepError);
    if (isLoaded())
        pbEkspor->setVisible(false);
}

void frmEksporFile::cmdClose_Click() { Unload(); }

void frmEksporFile::txtCorrSeq_KeyPress(int &keyAscii)
{
    if (keyAscii == 13)
        return;  // moves on
    if (keyAscii != 8 && (keyAscii < '0' || keyAscii > '9'))
        keyAscii = 0;
    // The key typed replaces the whole text.
    txtCorrSeq->selectAll();
}

void frmEksporFile::txtCorrSeq_Change()
{
    if (!isLoaded())
        return;
    if (txtCorrSeq->text().isEmpty()) {
        txtCorrSeq->setText(QStringLiteral("0"));  // its own change recounts
        return;
    }
    HitungFaktur();
    if (isLoaded())
        txtCorrSeq->selectAll();
}
