#include "UI/returns/frmSPTNonTrans.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "UI/core/returns/PostingDialogs.h"
#include "UI/mdlLIRNQEL.h"

#include <QRegularExpressionValidator>

namespace mb = Platform::mb;
namespace dialogs = Core::postingDialogs;
using namespace mdlLIRNQEL;

frmSPTNonTrans::frmSPTNonTrans() : Form(QStringLiteral("frmSPTNonTrans"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::FixedSingle;
    design_.minButton = false;
    design_.maxButton = false;
    design_.showInTaskbar = false;
    design_.caption = dialogs::kNonTransCaption;
    design_.width = 4680;
    design_.height = 3570;
    setDesignFont(Forms::font(QStringLiteral("Tahoma"), 8.25));
}

void frmSPTNonTrans::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::font(QStringLiteral("Tahoma"), 8.25);

    lblHeading = Forms::headingBand(me, dialogs::kNonTransHeading, 4590);

    auto row = [&](const QString &caption, double top) {
        auto *label = new QLabel(caption, me);
        label->setFont(plain);
        Forms::place(label, 240, top + 30, 1410, 255);
        auto *colon = new QLabel(QStringLiteral(":"), me);
        colon->setFont(plain);
        Forms::place(colon, 1680, top + 30, 120, 255);
    };
    row(QStringLiteral("Masa Pajak"), 720);
    cboMsPjk = new QComboBox(me);
    cboMsPjk->setObjectName(QStringLiteral("cboMsPjk"));
    cboMsPjk->setFont(plain);
    cboMsPjk->setEditable(false);
    Forms::place(cboMsPjk, 1860, 720, 1800, 315);

    row(QStringLiteral("Tahun Pajak"), 1080);
    dtThPjk = new QDateEdit(me);
    dtThPjk->setObjectName(QStringLiteral("dtThPjk"));
    dtThPjk->setFont(plain);
    dtThPjk->setDisplayFormat(QStringLiteral(" yyyy"));
    dtThPjk->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    Forms::place(dtThPjk, 1860, 1080, 1035, 315);

    row(QStringLiteral("Pembetulan Ke"), 1440);
    txtCorrSeq = new QLineEdit(QStringLiteral("0"), me);
    txtCorrSeq->setObjectName(QStringLiteral("txtCorrSeq"));
    txtCorrSeq->setFont(plain);
    txtCorrSeq->setAlignment(Qt::AlignCenter);
    txtCorrSeq->setMaxLength(2);
    txtCorrSeq->setReadOnly(true);
    txtCorrSeq->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtCorrSeq));
    Forms::setReadOnlyLook(txtCorrSeq, true);
    Forms::place(txtCorrSeq, 1860, 1440, 495, 315);

    lblProgress = new QLabel(QStringLiteral("Progress :"), me);
    lblProgress->setFont(Forms::font(QStringLiteral("Tahoma"), 8.25, true, true));
    Forms::place(lblProgress, 240, 1890, 1500, 255);
    pbStatus = new QProgressBar(me);
    pbStatus->setObjectName(QStringLiteral("pbStatus"));
    pbStatus->setRange(0, 100);
    pbStatus->setValue(0);
    pbStatus->setTextVisible(false);
    Forms::place(pbStatus, 240, 2160, 4170, 255);

    auto button = [&](const QString &caption, const QString &name, double left) {
        auto *b = new QPushButton(caption, me);
        b->setObjectName(name);
        b->setFont(plain);
        Forms::place(b, left, 2610, 1140, 375);
        return b;
    };
    cmdCreate = button(QStringLiteral("&Buat SPT"), QStringLiteral("cmdCreate"), 240);
    cmdClose = button(QStringLiteral("&Keluar"), QStringLiteral("cmdClose"), 2070);
    cmdHelp = button(QStringLiteral("&Help"), QStringLiteral("cmdHelp"), 3270);

    const std::vector<QWidget *> order = {cboMsPjk, dtThPjk, txtCorrSeq, cmdCreate, cmdClose, cmdHelp};
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    for (QWidget *w : {static_cast<QWidget *>(cboMsPjk), static_cast<QWidget *>(dtThPjk),
                       static_cast<QWidget *>(txtCorrSeq)})
        box(w, Forms::EnterMovesOn);
    onClick(cmdCreate, [this] { cmdCreate_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
}

void frmSPTNonTrans::SetHelpContext()
{
    HelpContextID = dialogs::kNonTransHelp;
    for (QWidget *w : {static_cast<QWidget *>(dtThPjk), static_cast<QWidget *>(cboMsPjk),
                       static_cast<QWidget *>(txtCorrSeq), static_cast<QWidget *>(cmdCreate),
                       static_cast<QWidget *>(cmdClose), static_cast<QWidget *>(cmdHelp)})
        Forms::setHelpContext(w, dialogs::kNonTransHelp);
}

void frmSPTNonTrans::IsiMasaPajak()
{
    for (int month = 1; month <= 12; ++month)
        cboMsPjk->addItem(Platform::Regional::monthName(month));
    cboMsPjk->setCurrentIndex(Platform::Regional::today().month() - 1);
}

void frmSPTNonTrans::Form_Load()
{
    SetHelpContext();
    CenterForm(*this);
    IsiMasaPajak();
    dtThPjk->setDate(Platform::Regional::today());
}

Core::posting::Period frmSPTNonTrans::period() const
{
    return {cboMsPjk->currentIndex() + 1, dtThPjk->date().year(), dialogs::correctionOf(txtCorrSeq->text())};
}

void frmSPTNonTrans::cmdCreate_Click()
{
    if (!isLoaded())
        return;
    const Core::posting::Period p = period();
    const QString month = cboMsPjk->currentText();
    const QString corr = txtCorrSeq->text();
    if (!dialogs::isPeriodEmpty(gCon, *gLib, p)) {
        Platform::MsgBox(dialogs::nonTransRefusedMessage(month, p.year, corr), mb::Exclamation, dialogs::kInfoTitle);
        return;
    }
    const bool posted = PostingSPT(static_cast<qint16>(p.month), static_cast<qint16>(p.year),
                                   static_cast<qint16>(p.corr), *this, 0);
    if (posted)
        Platform::MsgBox(dialogs::nonTransDoneMessage(month, p.year, corr), mb::Information, dialogs::kInfoTitle);
    if (isLoaded())
        pbStatus->setValue(0);
}

void frmSPTNonTrans::cmdClose_Click() { Unload(); }

void frmSPTNonTrans::cmdHelp_Click() { ShowHelpContext(1, static_cast<qint32>(dialogs::kNonTransHelp)); }
