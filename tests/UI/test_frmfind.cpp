// The counterparty pick dialog: shown modally through its entry point, its
// list with pages and search, the check marks and Pilih, and what it hands
// back to its caller.

#include "UITestSupport.h"

#include "core/lists/Counterparty.h"
#include "UI/forms/ListView.h"
#include "UI/lists/frmFind.h"

#include <QScreen>
#include <QTimer>

using namespace mdlLIRNQEL;
using UITest::pump;
namespace cp = Core::counterparty;

namespace {

QString number(int i) { return QStringLiteral("01") + QStringLiteral("%1").arg(i, 13, 10, QLatin1Char('0')); }

class FindTest : public UITest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(logIn());
    }
    // Counterparties i = first .. first + n - 1, inserted in that order.
    void seed(int n, const QString &prefix, int first = 1)
    {
        con->BeginTrans();
        for (int i = first; i < first + n; ++i)
            con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER) VALUES (?, ?)"),
                         {number(i), QStringLiteral("%1 %2").arg(prefix).arg(i, 2, 10, QLatin1Char('0'))});
        con->CommitTrans();
    }
    // Shows the dialog through its entry point, runs `body` while it is
    // open, then closes it through its close box unless the body has.
    std::optional<QString> pick(const std::function<void(frmFind &)> &body)
    {
        frmFind &f = frmFind::instance();
        QTimer::singleShot(0, [&] {
            UITest::activate(f.frame());
            body(f);
            if (f.isLoaded()) {
                f.frame()->close();
                pump();
            }
        });
        return frmFind::Pick();
    }
    QStringList column(frmFind &f, int c)
    {
        QStringList out;
        for (int i = 0; i < f.lvFind->topLevelItemCount(); ++i)
            out << f.lvFind->topLevelItem(i)->text(c);
        return out;
    }
    void select(frmFind &f, int row)
    {
        const QPoint at = f.lvFind->visualItemRect(f.lvFind->topLevelItem(row)).center();
        QTest::mouseClick(f.lvFind->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        pump();
    }
    void search(frmFind &f, const QString &text)
    {
        f.txtNmWP->setText(text);
        QTest::keyClick(f.txtNmWP, Qt::Key_Return);
        pump();
    }
};

TEST_F(FindTest, AModalDialogThatPagesAndSearches)
{
    seed(12, QStringLiteral("PT Zeta"));
    seed(13, QStringLiteral("CV Alfa"), 20);
    const std::optional<QString> closed = pick([&](frmFind &f) {
        EXPECT_TRUE(f.isModal());
        EXPECT_FALSE(f.isMdiChild());
        EXPECT_EQ(f.Caption(), QStringLiteral("DAFTAR LAWAN TRANSAKSI"));
        EXPECT_NEAR(f.Width(), 4785, 15);
        EXPECT_NEAR(f.Height(), 5055, 15);
        const QRect free = f.frame()->screen()->availableGeometry();  // centred on the screen
        EXPECT_NEAR(f.Left(), Forms::twipsOf(free.x()) + (Forms::twipsOf(free.width()) - f.Width()) / 2, 15);
        EXPECT_NEAR(f.Top(), Forms::twipsOf(free.y()) + (Forms::twipsOf(free.height()) - f.Height()) / 2, 15);
        EXPECT_FALSE(f.frame()->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_EQ(f.HelpContextID, 2000);
        for (QWidget *w : {static_cast<QWidget *>(f.txtNmWP), static_cast<QWidget *>(f.lvFind),
                           static_cast<QWidget *>(f.cmdPilih), static_cast<QWidget *>(f.cmdFind),
                           static_cast<QWidget *>(f.cmdFirstLast[1])})
            EXPECT_EQ(Forms::helpContextOf(w), 2000);
        EXPECT_TRUE(f.cmdPilih->isEnabled());
        EXPECT_FALSE(f.cmdFind->isVisible());
        EXPECT_EQ(f.cmdFind->text(), QStringLiteral("&Cari"));
        EXPECT_EQ(f.txtJmlData->text(), QStringLiteral("10"));
        const QStringList headers = {"No. Urut", "N.P.W.P", "Nama Lawan Transaksi"};
        const int widths[] = {800, 1850, 2500};
        ASSERT_EQ(f.lvFind->columnCount(), 3);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(f.lvFind->headerItem()->text(c), headers[c]);
            EXPECT_EQ(f.lvFind->columnWidth(c), Platform::twipsToPixels(widths[c]));
        }
        // The first ten in the database's own order.
        EXPECT_EQ(f.lblPg->text(), QStringLiteral("Halaman :      1  dari  3"));
        ASSERT_EQ(f.lvFind->topLevelItemCount(), 10);
        EXPECT_EQ(column(f, 0).front(), QStringLiteral("1"));
        EXPECT_EQ(column(f, 1).front(), Core::FormatNPWP(number(1)));
        EXPECT_EQ(column(f, 2).back(), QStringLiteral("PT Zeta 10"));
        // The page buttons reach the rows after the tenth.
        click(f.cmdNextPrevPg[1]);
        EXPECT_EQ(f.lblPg->text(), QStringLiteral("Halaman :      2  dari  3"));
        EXPECT_EQ(column(f, 0).front(), QStringLiteral("11"));
        EXPECT_EQ(column(f, 2).front(), QStringLiteral("PT Zeta 11"));
        click(f.cmdFirstLast[1]);
        EXPECT_EQ(f.lvFind->topLevelItemCount(), 5);
        click(f.cmdNextPrevPg[1]);
        EXPECT_EQ(f.currentPage(), 3);
        click(f.cmdFirstLast[0]);
        EXPECT_EQ(f.currentPage(), 1);

        // A search, ordered by name, pages through its own result.
        search(f, QStringLiteral("alfa"));
        EXPECT_EQ(f.lblPg->text(), QStringLiteral("Halaman :      1  dari  2"));
        EXPECT_EQ(column(f, 2).front(), QStringLiteral("CV Alfa 20"));
        click(f.cmdNextPrevPg[1]);
        EXPECT_EQ(column(f, 2), (QStringList{"CV Alfa 30", "CV Alfa 31", "CV Alfa 32"}));
        EXPECT_EQ(column(f, 0).front(), QStringLiteral("11"));
        // Found nowhere: an empty list, the label's base text.
        search(f, QStringLiteral("a_f"));
        EXPECT_EQ(f.lvFind->topLevelItemCount(), 0);
        EXPECT_EQ(f.lblPg->text(), QStringLiteral("Halaman :      "));
        EXPECT_EQ(f.lvFind->columnCount(), 3);
        // An empty search lists everyone by name.
        search(f, QString());
        EXPECT_EQ(column(f, 2).front(), QStringLiteral("CV Alfa 20"));
        EXPECT_EQ(f.lblPg->text(), QStringLiteral("Halaman :      1  dari  3"));
    });
    EXPECT_FALSE(closed);  // the close box hands nothing back
    EXPECT_FALSE(frmFind::instance().isLoaded());
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(FindTest, PilihHandsBackTheSelectedRow)
{
    seed(3, QStringLiteral("PT Biasa"));
    // A name with ";" (and an apostrophe), stored by the program's own statement.
    ASSERT_TRUE(cp::insert(con, *gLib,
                           {number(9), QStringLiteral("PT A; B'C; D"), QStringLiteral("-"), QString(), QString(),
                            QString()})
                    .stored());

    // Pilih before any row is selected: nothing happens, the dialog stays.
    std::optional<QString> chosen = pick([&](frmFind &f) {
        click(f.cmdPilih);
        EXPECT_TRUE(f.isLoaded());
        // One row ticked, another selected: Pilih hands back the selected one.
        f.lvFind->topLevelItem(0)->setCheckState(0, Qt::Checked);
        pump();
        EXPECT_EQ(f.tickedCount(), 1);
        EXPECT_TRUE(f.cmdPilih->isEnabled());
        select(f, 3);
        EXPECT_EQ(f.tickedCount(), 1);  // selecting a row does not tick it
        EXPECT_EQ(column(f, 2).at(3), QStringLiteral("PT A; B'C; D"));
        click(f.cmdPilih);
        EXPECT_FALSE(f.isLoaded());
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, number(9) + QStringLiteral(";PT A; B'C; D"));
    const cp::Choice c = cp::splitHandBack(*chosen);
    EXPECT_EQ(c.number, number(9));
    EXPECT_EQ(c.name, QStringLiteral("PT A; B'C; D"));

    // Each showing starts afresh; the check marks decide Pilih's state; a
    // double click picks even while Pilih is disabled.
    chosen = pick([&](frmFind &f) {
        EXPECT_TRUE(f.txtNmWP->text().isEmpty());
        EXPECT_EQ(f.tickedCount(), 0);
        EXPECT_EQ(f.lvFind->topLevelItemCount(), 4);
        f.lvFind->topLevelItem(0)->setCheckState(0, Qt::Checked);
        f.lvFind->topLevelItem(1)->setCheckState(0, Qt::Checked);
        pump();
        EXPECT_FALSE(f.cmdPilih->isEnabled());
        // A ticked row, then a search: no row ticked, so one tick enables Pilih.
        search(f, QStringLiteral("Biasa"));
        EXPECT_EQ(f.tickedCount(), 0);
        EXPECT_EQ(Forms::tickedCount(f.lvFind), 0);
        f.lvFind->topLevelItem(2)->setCheckState(0, Qt::Checked);
        pump();
        EXPECT_TRUE(f.cmdPilih->isEnabled());
        f.lvFind->topLevelItem(0)->setCheckState(0, Qt::Checked);
        pump();
        EXPECT_FALSE(f.cmdPilih->isEnabled());
        // A click on a selected row toggles its mark.
        select(f, 1);
        select(f, 1);
        EXPECT_EQ(f.lvFind->topLevelItem(1)->checkState(0), Qt::Checked);
        EXPECT_EQ(f.tickedCount(), 3);
        const QPoint at = f.lvFind->visualItemRect(f.lvFind->topLevelItem(1)).center();
        QTest::mouseDClick(f.lvFind->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        pump();
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, number(2) + QStringLiteral(";PT Biasa 02"));
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(FindTest, AFailedQueryIsShown)
{
    con->Execute(QStringLiteral("DROP TABLE PARTNER_INFO"));
    const std::optional<QString> chosen = pick([&](frmFind &f) {
        EXPECT_EQ(f.lvFind->topLevelItemCount(), 0);
    });
    EXPECT_FALSE(chosen);
    // The library's message, then the description of reading its unopened set.
    ASSERT_EQ(scripted().messages().size(), 2u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(scripted().messages()[1].text, QStringLiteral("Operation is not allowed when the object is closed."));
    EXPECT_EQ(scripted().messages()[1].title, QString());
}

}  // namespace
