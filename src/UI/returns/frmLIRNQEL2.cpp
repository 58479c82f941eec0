#include "UI/returns/frmLIRNQEL2.h"

#include "CReportKOVAQEL/clsReportSPT.h"
#include "UI/mdlLIRNQEL.h"

namespace av = Core::attachmentViews;
using namespace mdlLIRNQEL;

namespace {

constexpr long kHelpContext = 1300;

}  // namespace

frmLIRNQEL2::frmLIRNQEL2() : View(QStringLiteral("frmLIRNQEL2"), av::kCaption2, 7800) {}

void frmLIRNQEL2::build(Forms::FormWindow *me)
{
    buildHeader(me, QStringLiteral("LAMPIRAN 2"),
                QStringLiteral("DAFTAR PPN Dan PPn BM YANG DIPUNGUT OLEH SELAIN BENDAHARAWAN PEMERINTAH"),
                QStringLiteral("QEL 2"));

    Frame1 = new QGroupBox(me);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Forms::place(Frame1, 120, 1800, AttachmentViewUi::kBodyWidth, 3960);
    part_.build(Frame1, AttachmentViewUi::kBodyWidth, 150,
                {"cmdFirstLast0", "cmdNextPrevPg0", "cmdNextPrevPg1", "cmdFirstLast1"});
    cmdFirstLast = {part_.buttons()[0], part_.buttons()[3]};
    cmdNextPrevPg = {part_.buttons()[1], part_.buttons()[2]};
    lvLIRN2->setObjectName(QStringLiteral("lvLIRN2"));
    txtJmlData->setObjectName(QStringLiteral("txtJmlData"));
    lblJmlRec->setObjectName(QStringLiteral("lblJmlRec"));
    lblPg->setObjectName(QStringLiteral("lblPg"));

    const auto row = AttachmentViewUi::totalsRow(me, QStringLiteral(" Jumlah "), 5880);
    txtKOVALamp2 = {row[2], row[1], row[0]};
    for (std::size_t i = 0; i < txtKOVALamp2.size(); ++i)
        txtKOVALamp2[i]->setObjectName(QStringLiteral("txtKOVALamp2_%1").arg(i));

    buildCommands(me, 6780);

    for (int i = 0; i < 2; ++i) {
        onClick(cmdFirstLast[static_cast<std::size_t>(i)], [this, i] { cmdFirstLast_Click(i); });
        onClick(cmdNextPrevPg[static_cast<std::size_t>(i)], [this, i] { cmdNextPrevPg_Click(i); });
    }
    onKeyPress(txtJmlData, [this](int &key) { txtJmlData_KeyPress(key); });
}

void frmLIRNQEL2::Form_Load()
{
    CenterForm(*this);
    SetHelpContext();
    takeReturn();
    OpenFaktur();
    LoadTotals();
}

void frmLIRNQEL2::Form_Unload(bool &) { part_.close(); }

void frmLIRNQEL2::LoadTotals()
{
    showTotals({txtKOVALamp2.begin(), txtKOVALamp2.end()}, av::Sheet::Lamp2);
}

void frmLIRNQEL2::SetHelpContext()
{
    std::vector<QWidget *> controls = {lvLIRN2, txtJmlData};
    controls.insert(controls.end(), txtKOVALamp2.begin(), txtKOVALamp2.end());
    controls.insert(controls.end(), cmdFirstLast.begin(), cmdFirstLast.end());
    controls.insert(controls.end(), cmdNextPrevPg.begin(), cmdNextPrevPg.end());
    setHelpContext(controls, kHelpContext);
}

void frmLIRNQEL2::cmdFirstLast_Click(int index)
{
    part_.step(index == 0 ? Core::PageStep::First : Core::PageStep::Last);
}

void frmLIRNQEL2::cmdNextPrevPg_Click(int index)
{
    part_.step(index == 0 ? Core::PageStep::Previous : Core::PageStep::Next);
}

void frmLIRNQEL2::txtJmlData_KeyPress(int &keyAscii)
{
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    part_.pageSizeEntered(*this);
}

// The printed attachment of the return the window shows: the report reads
// the sheet and the invoices itself.
void frmLIRNQEL2::cmdCetak_Click()
{
    clsReportSPT server;
    server.printRIXEQELLamp2(gCon, npwp_, static_cast<qint16>(period_.month), static_cast<qint16>(period_.year),
              static_cast<qint16>(period_.corr));
}

void frmLIRNQEL2::cmdHelp_Click() { ShowHelpContext(1, kHelpContext); }
