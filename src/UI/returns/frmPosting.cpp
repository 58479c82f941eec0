#include "UI/returns/frmPosting.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "UI/core/returns/PostingDialogs.h"
#include "UI/mdlLIRNQEL.h"

#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace mb = Platform::mb;
namespace dialogs = Core::postingDialogs;
using namespace mdlLIRNQEL;

frmPosting::frmPosting() : Form(QStringLiteral("frmPosting"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::FixedSingle;
    design_.minButton = false;
    design_.maxButton = false;
    design_.showInTaskbar = false;
    design_.caption = dialogs::kPostingCaption;
    design_.width = 4680;
    design_.height = 4110;
    setDesignFont(Forms::font(QStringLiteral("Tahoma"), 8.25));
}

void frmPosting::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::font(QStringLiteral("Tahoma"), 8.25);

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
    cboMsPjk = new QComboBox(fraInput);
    cboMsPjk->setObjectName(QStringLiteral("cboMsPjk"));
    cboMsPjk->setFont(plain);
    cboMsPjk->setEditable(false);
    Forms::place(cboMsPjk, 1860, 150, 1800, 315);

    row(QStringLiteral("Tahun Pajak"), 480, true);
    dtThPjk = new QDateEdit(fraInput);
    dtThPjk->setObjectName(QStringLiteral("dtThPjk"));
    dtThPjk->setFont(plain);
    dtThPjk->setDisplayFormat(QStringLiteral(" yyyy"));
    dtThPjk->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    Forms::place(dtThPjk, 1860, 480, 1035, 315);

    row(QStringLiteral("Pembetulan Ke"), 810, true);
    txtCorrSeq = new QLineEdit(QStringLiteral("0"), fraInput);
    txtCorrSeq->setObjectName(QStringLiteral("txtCorrSeq"));
    txtCorrSeq->setFont(plain);
    txtCorrSeq->setAlignment(Qt::AlignCenter);
    txtCorrSeq->setMaxLength(2);
    // Digits only, also when pasted or dropped.
    txtCorrSeq->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtCorrSeq));
    Forms::place(txtCorrSeq, 1860, 810, 495, 315);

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

    lblProgress = new QLabel(QStringLiteral("Progress :"), me);
    lblProgress->setFont(Forms::font(QStringLiteral("Tahoma"), 8.25, true, true));
    Forms::place(lblProgress, 120, 2550, 1500, 255);
    pbStatus = new QProgressBar(me);
    pbStatus->setObjectName(QStringLiteral("pbStatus"));
    pbStatus->setRange(0, 100);
    pbStatus->setValue(0);
    pbStatus->setTextVisible(false);
    Forms::place(pbStatus, 120, 2820, 4350, 255);

    fraLine = new QFrame(me);
    fraLine->setFrameShape(QFrame::HLine);
    fraLine->setFrameShadow(QFrame::Sunken);
    Forms::place(fraLine, 120, 3150, 4350, 30);

    cmdEkspor = new QPushButton(QStringLiteral("&Posting SPT"), me);
    cmdEkspor->setObjectName(QStringLiteral("cmdEkspor"));
    cmdEkspor->setFont(plain);
    Forms::place(cmdEkspor, 2040, 3240, 1200, 375);
    cmdClose = new QPushButton(QStringLiteral("&Keluar"), me);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setFont(plain);
    Forms::place(cmdClose, 3270, 3240, 1200, 375);

    QWidget::setTabOrder(cboMsPjk, dtThPjk);
    QWidget::setTabOrder(dtThPjk, txtCorrSeq);
    QWidget::setTabOrder(txtCorrSeq, cmdEkspor);
    QWidget::setTabOrder(cmdEkspor, cmdClose);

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
