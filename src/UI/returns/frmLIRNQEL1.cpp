/*
 * Shows attachment 1 as two paged invoice lists, each on its own tab, with totals per tab and for
 * both together. The constructor hands PagedView the two listings and maps each first/last and
 * previous/next button index to a part and a step. build makes the header, tabs, list parts and
 * totals boxes, and wires the paging last, once every button exists. Form_Load takes the return
 * before the lists and totals read its taxpayer and period.
 */
#include "UI/returns/frmLIRNQEL1.h"

#include "CReportKOVAQEL/clsReportSPT.h"
#include "UI/mdlLIRNQEL.h"

namespace av = Core::attachmentViews;
using namespace mdlLIRNQEL;
using AttachmentViewUi::plainFont;

namespace {

// Passed to PagedView for the controls' help and used by Help.
constexpr long kHelpContext = 1100;

}  // namespace

// ------------------------------------------------------------------ the window

using Core::PageStep;

frmLIRNQEL1::frmLIRNQEL1()
    : PagedView(QStringLiteral("frmLIRNQEL1"), av::kCaption1, 8940, {av::Listing::Lamp1A, av::Listing::Lamp1B},
                {{{0, PageStep::First}, {0, PageStep::Last}, {1, PageStep::Last}, {1, PageStep::First}}},
                {{{0, PageStep::Previous}, {0, PageStep::Next}, {1, PageStep::Next}, {1, PageStep::Previous}}},
                av::Sheet::Lamp1, kHelpContext)
{
    // Tab B's part is built with dateCentred off, while tab A keeps its value.
    parts_[1].dateCentred = false;
}

void frmLIRNQEL1::build(Forms::FormWindow *me)
{
    buildHeader(me, QStringLiteral("LAMPIRAN 1"),
                QStringLiteral("DAFTAR PPN Dan PPn BM YANG DIPUNGUT OLEH BENDAHARAWAN PEMERINTAH"),
                QStringLiteral("QEL 1"));

    SSTabLIRN1 = new QTabWidget(me);
    SSTabLIRN1->setObjectName(QStringLiteral("SSTabLIRN1"));
    SSTabLIRN1->setFont(plainFont());
    Forms::place(SSTabLIRN1, 120, 1800, AttachmentViewUi::kBodyWidth, 5280);
    auto *tabA = new QWidget;
    auto *tabB = new QWidget;
    SSTabLIRN1->addTab(tabA, QStringLiteral("A. PPN dan PPn BM YANG DIPUNGUT OLEH PENERBIT SPM MELALUI KPPN"));
    SSTabLIRN1->addTab(tabB, QStringLiteral("B. PPN dan PPn BM YANG DIPUNGUT OLEH BENDAHARA PENGELUARAN"));

    // Each tab's paging row, left to right: first, previous, the label, next, last.
    const double page = AttachmentViewUi::kBodyWidth - 120;
    parts_[0].build(tabA, page, 120, {"cmdFirstLast0", "cmdNextPrevPg0", "cmdNextPrevPg1", "cmdFirstLast1"});
    // The names run left to right, so tab B's row reads 3, 3, 2, 2, which matches index 3 as first
    // and 2 as last in the constructor.
    parts_[1].build(tabB, page, 120, {"cmdFirstLast3", "cmdNextPrevPg3", "cmdNextPrevPg2", "cmdFirstLast2"});
    // The reference members point into parts_, whose widgets exist only after build above; naming
    // must come here.
    lvLIRN1a->setObjectName(QStringLiteral("lvLIRN1a"));
    lvLIRN1b->setObjectName(QStringLiteral("lvLIRN1b"));
    txtJmlDataa->setObjectName(QStringLiteral("txtJmlDataa"));
    txtJmlDatab->setObjectName(QStringLiteral("txtJmlDatab"));
    lblJmlReca->setObjectName(QStringLiteral("lblJmlReca"));
    lblJmlRecb->setObjectName(QStringLiteral("lblJmlRecb"));
    lblPga->setObjectName(QStringLiteral("lblPga"));
    lblPgb->setObjectName(QStringLiteral("lblPgb"));

    // The totals: the boxes by the index of the field each shows.
    const auto rowA = AttachmentViewUi::totalsRow(tabA, QStringLiteral("JUMLAH A"), 3900);
    const auto rowB = AttachmentViewUi::totalsRow(tabB, QStringLiteral("JUMLAH B"), 3900);
    const auto rowC = AttachmentViewUi::totalsRow(me, QStringLiteral("C. JUMLAH (A+B)"), 7140);
    // The array is ordered by field: field 0 is rowA[2] and field 4 is rowA[0]. The combined row
    // keeps its order as fields 6 to 8.
    txtKOVALamp1 = {rowA[2], rowA[1], rowB[2], rowB[1], rowA[0], rowB[0], rowC[0], rowC[1], rowC[2]};
    for (std::size_t i = 0; i < txtKOVALamp1.size(); ++i)
        txtKOVALamp1[i]->setObjectName(QStringLiteral("txtKOVALamp1_%1").arg(i));

    buildCommands(me, 7980);
    wirePaging();
}

void frmLIRNQEL1::Form_Load()
{
    CenterForm(*this);
    // The lists and totals below read npwp_ and period_, so the return must be taken first.
    takeReturn();
    // Tab B is the one shown when the window opens.
    SSTabLIRN1->setCurrentIndex(1);
    OpenFakturA();
    OpenFakturB();
    LoadTotals();
    SetHelpContext();
}

// The printed attachment of the return the window shows: the report reads
// the sheet and the invoices itself.
void frmLIRNQEL1::cmdCetak_Click()
{
    clsReportSPT server;
    // The print uses the return taken at load, not the session's current one.
    server.printRIXEQELLamp1(gCon, npwp_, static_cast<qint16>(period_.month), static_cast<qint16>(period_.year),
              static_cast<qint16>(period_.corr));
}

void frmLIRNQEL1::cmdHelp_Click() { ShowHtmlHelp(*this, kHelpContext); }
