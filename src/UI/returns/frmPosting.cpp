#include "UI/returns/frmPosting.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "UI/core/returns/PostingDialogs.h"
#include "UI/forms/DialogDesign.h"
#include "UI/mdlLIRNQEL.h"
#include "UI/returns/PeriodInputsUi.h"

#include <QSignalBlocker>

namespace mb = Platform::mb;
namespace dialogs = Core::postingDialogs;
using namespace mdlLIRNQEL;

frmPosting::frmPosting() : Form(QStringLiteral("frmPosting"))
{
    Forms::dialog::fixed(design_, dialogs::kPostingCaption, 4680, 4110);
}

void frmPosting::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::dialog::plainFont();

    lblHeading = Forms::headingBand(me, dialogs::kPostingHeading, 4590);
    lblHeading->setFont(Forms::font(QStringLiteral("Verdana"), 9, true));

    fraInput = new QFrame(me);
    fraInput->setFrameShape(QFrame::Box);
    fraInput->setFrameShadow(QFrame::Sunken);
    Forms::place(fraInput, 120, 600, 4350, 1860);

    // One row of the frame: its caption and ":" (the count rows carry their
    // ":" in the value's caption).
    auto row = [&](const QString &caption, double top, bool colon) {
        auto *label = new QLabel(caption, fraInput);
        label->setFont(plain);
        Forms::place(label, 120, top + 30, 1530, 255);
        if (colon) {
            auto *c = new QLabel(QStringLiteral(":"), fraInput);
            c->setFont(plain);
            Forms::place(c, 1680, top + 30, 120, 255);
        }
    };
    row(QStringLiteral("Masa Pajak"), 150, true);
    row(QStringLiteral("Tahun Pajak"), 480, true);
    row(QStringLiteral("Pembetulan Ke"), 810, true);
    const PeriodInputsUi::Inputs inputs = PeriodInputsUi::make(fraInput, plain, 1860, {150, 480, 810});
    cboMsPjk = inputs.month;
    dtThPjk = inputs.year;
    txtCorrSeq = inputs.corr;

    row(QStringLiteral("Faktur KOVA QEL 1"), 1140, false);
    lblPK = new QLabel(dialogs::kCountTag, fraInput);
    lblPK->setObjectName(QStringLiteral("lblPK"));
    lblPK->setFont(plain);
    Forms::place(lblPK, 1680, 1170, 120, 255);
    row(QStringLiteral("Faktur KOVA QEL 2"), 1470, false);
    lblPM = new QLabel(dialogs::kCountTag, fraInput);
    lblPM->setObjectName(QStringLiteral("lblPM"));
    lblPM->setFont(plain);
    Forms::place(lblPM, 1680, 1500, 120, 255);

    const PeriodInputsUi::Progress progress = PeriodInputsUi::progress(me, 120, 2550, 4350);
    lblProgress = progress.caption;
    pbStatus = progress.bar;

    fraLine = new QFrame(me);
    fraLine->setFrameShape(QFrame::HLine);
    fraLine->setFrameShadow(QFrame::Sunken);
    Forms::place(fraLine, 120, 3150, 4350, 30);

    const auto button = [me](const QString &caption, const QString &name, double left) {
        return Forms::dialog::button(me, caption, name, left, 3240, 1200);
    };
    cmdEkspor = button(QStringLiteral("&Posting SPT"), QStringLiteral("cmdEkspor"), 2040);
    cmdClose = button(QStringLiteral("&Keluar"), QStringLiteral("cmdClose"), 3270);

    Forms::dialog::tabOrder({cboMsPjk, dtThPjk, txtCorrSeq, cmdEkspor, cmdClose});

    box(txtCorrSeq, Forms::RuledBox);
    onKeyPress(txtCorrSeq, [this](int &key) { txtCorrSeq_KeyPress(key); });
    connect(txtCorrSeq, &QLineEdit::textChanged, this, [this] { txtCorrSeq_Change(); });
    connect(cboMsPjk, &QComboBox::currentIndexChanged, this, [this] { RefreshForm(); });
    connect(dtThPjk, &QDateEdit::dateChanged, this, [this] { RefreshForm(); });
    onClick(cmdEkspor, [this] { cmdEkspor_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
    setCancelButton(cmdClose);
}

void frmPosting::SetHelpContext()
{
    HelpContextID = dialogs::kPostingHelp;
    for (QWidget *w : {static_cast<QWidget *>(cboMsPjk), static_cast<QWidget *>(dtThPjk),
                       static_cast<QWidget *>(txtCorrSeq), static_cast<QWidget *>(cmdEkspor),
                       static_cast<QWidget *>(cmdClose)})
        Forms::setHelpContext(w, dialogs::kPostingHelp);
}

void frmPosting::IsiMasaPajak()
{
    for (int month = 1; month <= 12; ++month)
        cboMsPjk->addItem(Platform::Regional::monthName(month));
    cboMsPjk->setCurrentIndex(Platform::Regional::today().month() - 1);
}

void frmPosting::Form_Load()
{
    SetHelpContext();
    CenterForm(*this);
    {
        // Filled quietly: one count follows below.
        const QSignalBlocker month(cboMsPjk);
        const QSignalBlocker year(dtThPjk);
        IsiMasaPajak();
        dtThPjk->setDate(Platform::Regional::today());
    }
    RefreshForm();
}

Core::posting::Period frmPosting::period() const
{
    return {cboMsPjk->currentIndex() + 1, dtThPjk->date().year(), dialogs::correctionOf(txtCorrSeq->text())};
}

void frmPosting::RefreshForm()
{
    if (!isLoaded())
        return;
    const std::optional<dialogs::PostingOffer> offer = dialogs::postingOffer(gCon, *gLib, gNPWP, period());
    if (!offer || !isLoaded())
        return;  // what was shown stays
    lblPK->setText(dialogs::countCaption(dialogs::kCountTag, offer->shown.attachment1));
    lblPK->adjustSize();
    lblPM->setText(dialogs::countCaption(dialogs::kCountTag, offer->shown.attachment2));
    lblPM->adjustSize();
    cmdEkspor->setEnabled(offer->canPost);
}

void frmPosting::cmdEkspor_Click()
{
    if (!isLoaded())
        return;
    const Core::posting::Period p = period();
    const QString message = dialogs::postedMessage(cboMsPjk->currentText(), p.year, txtCorrSeq->text());
    const bool posted = PostingSPT(static_cast<qint16>(p.month), static_cast<qint16>(p.year),
                                   static_cast<qint16>(p.corr), *this, 1);
    if (posted)
        Platform::MsgBox(message, mb::Information, dialogs::kInfoTitle);
    if (isLoaded())
        pbStatus->setValue(0);
}

void frmPosting::cmdClose_Click() { Unload(); }

void frmPosting::txtCorrSeq_KeyPress(int &keyAscii)
{
    if (keyAscii == 13)
        return;  // moves on
    if (keyAscii != 8 && (keyAscii < '0' || keyAscii > '9'))
        keyAscii = 0;
    // The key typed replaces the whole text.
    txtCorrSeq->selectAll();
}

void frmPosting::txtCorrSeq_Change()
{
    if (!isLoaded())
        return;
    if (txtCorrSeq->text().isEmpty()) {
        txtCorrSeq->setText(QStringLiteral("0"));  // its own change recounts
        return;
    }
    RefreshForm();
    if (isLoaded())
        txtCorrSeq->selectAll();
}
