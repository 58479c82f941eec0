// The print dialog: as designed, the list of the taxpayer's sheets newest
// first, the filters by month and main sheet, the ticks, and the print of
// the ticked rows in list order through the report server into PDF, with
// the commands disabled while it prints.

#include "SheetRow.h"
#include "UITestSupport.h"

#include "Platform/report/ReportPreview.h"
#include "UI/forms/ListView.h"
#include "UI/returns/frmCetak.h"

#include <QFileInfo>
#include <QTemporaryDir>

using namespace mdlLIRNQEL;
using UITest::pump;

namespace {

const QString kNpwp = QStringLiteral("012345678901234");
const QString kInduk = QStringLiteral("SPT KOVA QEL Induk");
const QString kLamp1 = QStringLiteral("SPT KOVA QEL Lampiran 1");
const QString kLamp2 = QStringLiteral("SPT KOVA QEL Lampiran 2");

class CetakTest : public UITest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        insertProfile(kNpwp, QStringLiteral("PT Pemungut Contoh"), 0);
        for (const char *kind : {"01", "02", "03"}) {
            sheet(kNpwp, kind, 3, 0);
            sheet(kNpwp, kind, 3, 1);
        }
        sheet(kNpwp, "01", 4, 0);
        sheet(QStringLiteral("098765432109876"), "01", 4, 1);  // never listed
        sheet(kNpwp, "01", 4, 0, "131");                        // another tax kind: never listed
    }
    void sheet(const QString &npwp, const char *kind, int month, int corr, const char *taxKind = "132")
    {
        TestSupport::SheetRow()
            .NPWP(npwp).JENIS_DOKUMEN(QString::fromLatin1(kind)).period(month, 2008, corr)
            .KD_JENIS_PAJAK(QString::fromLatin1(taxKind))
            .insert(con);
    }
    frmCetak &open()
    {
        Platform::Regional::setClock(QDateTime(QDate(2008, 4, 20), QTime(9, 0)));
        EXPECT_TRUE(logIn());
        gNPWP = kNpwp;
        frmCetak &f = frmCetak::instance();
        f.Show();
        pump();
        EXPECT_TRUE(f.isLoaded());
        return f;
    }
    // The list as "sheet|period|correction" (and "*" when ticked), top to bottom.
    static QStringList listed(const frmCetak &f)
    {
        QStringList out;
        for (int i = 0; i < f.lvReport->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = f.lvReport->topLevelItem(i);
            out << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2) +
                       (item->checkState(0) == Qt::Checked ? QStringLiteral("*") : QString());
        }
        return out;
    }
};

const QStringList kAll{kInduk + "|4 - 2008|0", kInduk + "|3 - 2008|1", kLamp1 + "|3 - 2008|1",
                       kLamp2 + "|3 - 2008|1", kInduk + "|3 - 2008|0", kLamp1 + "|3 - 2008|0",
                       kLamp2 + "|3 - 2008|0"};

TEST_F(CetakTest, OpensWithTheTaxpayersSheetsNewestFirst)
{
    frmCetak &f = open();
    EXPECT_EQ(f.Caption(), QStringLiteral(" CETAK SPT"));
    EXPECT_EQ(f.lblHeading->text(), QStringLiteral("CETAK SPT PAJAK PERTAMBAHAN NILAI KOVA QEL"));
    EXPECT_EQ(listed(f), kAll);
    EXPECT_FALSE(f.cmdPrint->isEnabled());
    EXPECT_FALSE(f.chkFilter[0]->isEnabled());
    EXPECT_FALSE(f.chkFilter[1]->isEnabled());
    EXPECT_EQ(f.lvReport->toolTip(), QStringLiteral("Daftar SPT yang bisa dicetak"));
}

TEST_F(CetakTest, FiltersByMonthAndMainSheet)
{
    frmCetak &f = open();
    f.chkMode->setChecked(true);
    EXPECT_TRUE(f.chkFilter[0]->isEnabled());
    EXPECT_TRUE(f.chkFilter[1]->isEnabled());
    f.chkFilter[1]->setChecked(true);
    EXPECT_EQ(listed(f), (QStringList{kAll[0], kAll[1], kAll[4]}));
    f.chkFilter[0]->setChecked(true);  // the current month: April
    EXPECT_TRUE(f.dtMsPjk->isEnabled());
    EXPECT_EQ(listed(f), QStringList{kAll[0]});
    f.dtMsPjk->setDate(QDate(2008, 3, 15));
    EXPECT_EQ(f.dtMsPjk->date(), QDate(2008, 3, 1));
    EXPECT_EQ(listed(f), (QStringList{kAll[1], kAll[4]}));
    f.chkFilter[1]->setChecked(false);
    EXPECT_EQ(listed(f), kAll.mid(1));
    // Unticking "Filter Data" unticks and disables both boxes: all sheets again.
    f.chkMode->setChecked(false);
    EXPECT_FALSE(f.chkFilter[0]->isChecked());
    EXPECT_FALSE(f.chkFilter[0]->isEnabled());
    EXPECT_FALSE(f.dtMsPjk->isEnabled());
    EXPECT_EQ(listed(f), kAll);
    // With "Masa Pajak :" unticked the picker changes nothing.
    f.dtMsPjk->setDate(QDate(2007, 1, 1));
    EXPECT_EQ(listed(f), kAll);
}

TEST_F(CetakTest, TicksDecideThePrintCommand)
{
    frmCetak &f = open();
    f.chkSelAll->setChecked(true);
    EXPECT_EQ(Forms::tickedCount(f.lvReport), kAll.size());
    EXPECT_TRUE(f.cmdPrint->isEnabled());
    f.lvReport->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Forms::tickedCount(f.lvReport), kAll.size() - 1);
    f.chkSelAll->setChecked(false);
    EXPECT_EQ(Forms::tickedCount(f.lvReport), 0);
    EXPECT_FALSE(f.cmdPrint->isEnabled());

    // A click on a row turns its tick over; "Select All" stays as it is.
    f.lvReport_ItemClick(f.lvReport->topLevelItem(1));
    EXPECT_EQ(listed(f)[1], kAll[1] + "*");
    EXPECT_TRUE(f.cmdPrint->isEnabled());
    f.chkSelAll->setChecked(true);
    for (int i = 0; i < f.lvReport->topLevelItemCount(); ++i)
        f.lvReport->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(f.chkSelAll->isChecked());  // the last box unticked takes "Select All" with it
    EXPECT_FALSE(f.cmdPrint->isEnabled());

    // Every load leaves no row ticked; an empty list ticks nothing.
    f.chkSelAll->setChecked(true);
    f.chkMode->setChecked(true);
    f.chkFilter[1]->setChecked(true);
    EXPECT_EQ(Forms::tickedCount(f.lvReport), 0);
    EXPECT_FALSE(f.cmdPrint->isEnabled());
    con->Execute(QStringLiteral("DELETE FROM DS_FORM_INDUK"));
    f.chkFilter[1]->setChecked(false);
    f.chkSelAll->setChecked(false);
    f.chkSelAll->setChecked(true);
    EXPECT_EQ(f.lvReport->topLevelItemCount(), 0);
    EXPECT_FALSE(f.cmdPrint->isEnabled());
}

// The ticked rows print in list order, each through its operation, into
// documents that the engine writes as PDF; meanwhile the commands, the
// filters and the list are disabled, and the dialog does not close.
TEST_F(CetakTest, PrintsTheTickedRowsInListOrderWithItsCommandsDisabled)
{
    frmCetak &f = open();
    for (int row : {0, 1, 2, 3})
        f.lvReport->topLevelItem(row)->setCheckState(0, Qt::Checked);
    std::vector<std::shared_ptr<const Platform::report::Document>> docs;
    std::vector<bool> enabled;
    const auto previous = Platform::report::setPreviewHook([&](std::shared_ptr<const Platform::report::Document> d) {
        docs.push_back(d);
        for (QWidget *w : std::initializer_list<QWidget *>{f.cmdPrint, f.cmdClose, f.chkSelAll, f.chkMode, f.lvReport})
            enabled.push_back(w->isEnabled());
        f.cmdClose_Click();  // refused while printing
        enabled.push_back(!f.isLoaded());
    });
    f.cmdPrint_Click();
    Platform::report::setPreviewHook(previous);

    QStringList titles;
    for (const auto &d : docs)
        titles << d->title();
    EXPECT_EQ(titles, (QStringList{"Formulir KOVA QEL", "Formulir KOVA QEL", "PPN KOVA QEL Lampiran 1",
                                   "PPN KOVA QEL Lampiran 2"}));
    ASSERT_EQ(docs.size(), 4u);
    EXPECT_EQ(docs[0]->allTexts().value("Y2"), QStringList{"4"});
    EXPECT_EQ(docs[2]->allTexts().value("Y4"), QStringList{"3"});
    EXPECT_EQ(docs[3]->allTexts().value("lblPembetulan"), QStringList{"Pembetulan Ke-  1 ( Satu )"});
    EXPECT_EQ(std::count(enabled.begin(), enabled.end(), true), 0);
    QTemporaryDir dir;
    for (size_t i = 0; i < docs.size(); ++i) {
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(i));
        EXPECT_TRUE(docs[i]->exportPdf(pdf));
        EXPECT_GT(QFileInfo(pdf).size(), 0);
    }
    // Afterwards: the commands back, the ticks as they were.
    EXPECT_TRUE(f.isLoaded());
    EXPECT_FALSE(f.printing());
    EXPECT_TRUE(f.cmdPrint->isEnabled());
    EXPECT_TRUE(f.cmdClose->isEnabled());
    EXPECT_EQ(Forms::tickedCount(f.lvReport), 4);
}

}  // namespace
