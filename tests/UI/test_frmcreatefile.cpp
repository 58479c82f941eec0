// The package window: as designed, the create command following the chosen
// return, the correction box's typing and pasting, the folder lists and the
// location label, and the create command with its question and the package
// it writes.

#include "SheetRow.h"
#include "UITestSupport.h"

#include "Platform/crypto/EncryptedData.h"
#include "UI/interchange/Package.h"
#include "UI/interchange/frmCreateFile.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QTemporaryDir>

using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;

namespace {

const QString kNpwp = QStringLiteral("012345678901234");

class CreateFileTest : public UITest::ShellTest {
protected:
    frmCreateFile &open()
    {
        Platform::Regional::setClock(QDateTime(QDate(2007, 4, 10), QTime(9, 0)));
        con->Execute(QStringLiteral("DELETE FROM PROFILE"));
        insertProfile(kNpwp, QStringLiteral("PT Maju Jaya"), QStringLiteral("00"));
        EXPECT_TRUE(logIn());
        gNPWP = kNpwp;
        frmCreateFile &f = frmCreateFile::instance();
        f.Show();
        pump();
        EXPECT_TRUE(f.isLoaded());
        return f;
    }
    void sheet(int month, int year, int corr, const QString &kind = QStringLiteral("01"))
    {
        TestSupport::SheetRow()
            .NPWP(kNpwp).KD_FORM(QStringLiteral("K")).JENIS_DOKUMEN(kind).period(month, year, corr)
            .DAT_FORM(QStringLiteral("1;2;3"))
            .insert(con);
    }
    void type(frmCreateFile &f, Qt::Key key)
    {
        f.SetFocus(f.txtCorrSeq);
        pump();
        QTest::keyClick(f.txtCorrSeq, key);
        pump();
    }
};

TEST_F(CreateFileTest, TheWindowAsDesigned)
{
    sheet(1, 2007, 0);
    frmCreateFile &f = open();
    EXPECT_TRUE(f.isMdiChild());
    EXPECT_EQ(f.Caption(), QStringLiteral("LAPOR DATA SPT KE KPP"));
    EXPECT_EQ(f.lblHeading->text(), QStringLiteral("LAPOR DATA SPT KE KPP"));
    EXPECT_EQ(f.HelpContextID, 1074);
    for (QWidget *w : {static_cast<QWidget *>(f.cboMsPjk), static_cast<QWidget *>(f.DTMasaPajak),
                       static_cast<QWidget *>(f.txtCorrSeq), static_cast<QWidget *>(f.Drive1),
                       static_cast<QWidget *>(f.Dir1), static_cast<QWidget *>(f.cmdClose)})
        EXPECT_EQ(Forms::helpContextOf(w), 1074) << w->objectName().toStdString();
    EXPECT_EQ(Forms::helpContextOf(f.cmdEkspor), 1075);
    ASSERT_EQ(f.cboMsPjk->count(), 12);
    EXPECT_EQ(f.cboMsPjk->currentText(), QStringLiteral("Januari"));
    EXPECT_EQ(f.cboMsPjk->itemText(11), QStringLiteral("Desember"));
    EXPECT_FALSE(f.cboMsPjk->isEditable());
    EXPECT_EQ(f.DTMasaPajak->date().year(), 2007);
    EXPECT_EQ(f.DTMasaPajak->displayFormat(), QStringLiteral(" yyyy"));
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("0"));
    EXPECT_EQ(f.txtCorrSeq->maxLength(), 1);
    EXPECT_EQ(f.lblLokasiFile->text(), QStringLiteral("Lokasi File :"));
    EXPECT_EQ(f.Dir1->path(), QDir::currentPath());
    EXPECT_EQ(f.LblLokasi->text(), QDir::currentPath());
    EXPECT_EQ(f.LblLokasi->toolTip(), QStringLiteral("Nama Lokasi Penyimpanan File SPT"));
    EXPECT_TRUE(f.LblLokasi->font().italic());
    EXPECT_GT(f.Drive1->count(), 0);
    EXPECT_EQ(f.cmdEkspor->text(), QStringLiteral("&Create File"));
    EXPECT_EQ(f.cmdClose->text(), QStringLiteral("&Keluar"));
    EXPECT_TRUE(f.cmdEkspor->isEnabled());  // January 2007, correction 0 exists
    EXPECT_TRUE(scripted().messages().empty());

    f.SetFocus(f.cboMsPjk);
    QTest::keyClick(f.cboMsPjk, Qt::Key_Escape);
    pump();
    EXPECT_FALSE(f.isLoaded());
}

TEST_F(CreateFileTest, TheCreateCommandFollowsWhetherTheReturnHasASheet)
{
    sheet(3, 2007, 1, QStringLiteral("03"));  // a sheet of any kind will do
    sheet(3, 2006, 0);
    frmCreateFile &f = open();
    EXPECT_FALSE(f.cmdEkspor->isEnabled());
    f.cboMsPjk->setCurrentIndex(2);
    EXPECT_FALSE(f.cmdEkspor->isEnabled());
    type(f, Qt::Key_1);
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("1"));
    EXPECT_TRUE(f.cmdEkspor->isEnabled());
    f.DTMasaPajak->setDate(QDate(2006, 1, 1));
    EXPECT_FALSE(f.cmdEkspor->isEnabled());
    type(f, Qt::Key_Backspace);
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("0"));
    EXPECT_TRUE(f.cmdEkspor->isEnabled());
    gNPWP = QStringLiteral("099999999999999");  // another taxpayer's return
    f.CekSPT();
    EXPECT_FALSE(f.cmdEkspor->isEnabled());
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(CreateFileTest, TheCorrectionBoxTakesOneDigitOnly)
{
    frmCreateFile &f = open();
    type(f, Qt::Key_7);
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("7"));
    type(f, Qt::Key_2);  // replaces the digit shown
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("2"));
    type(f, Qt::Key_A);
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("2"));
    f.txtCorrSeq->clear();
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("0"));
    for (const char *pasted : {"x", "-1", " "}) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(pasted));
        f.txtCorrSeq->selectAll();
        f.txtCorrSeq->paste();
        pump();
        EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("0")) << pasted;
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("34"));
    f.txtCorrSeq->selectAll();
    f.txtCorrSeq->paste();
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("3"));
}

TEST_F(CreateFileTest, TheFolderListsSetTheLocation)
{
    QTemporaryDir chosen;
    frmCreateFile &f = open();
    ASSERT_TRUE(f.Dir1->setPath(chosen.path()));
    pump();
    EXPECT_EQ(f.LblLokasi->text(), chosen.path());
    EXPECT_FALSE(f.Dir1->setPath(chosen.path() + QStringLiteral("/none")));
    EXPECT_EQ(f.LblLokasi->text(), chosen.path());
    // A drive that cannot be read keeps the folder and the label.
    f.Drive1->addItem(QStringLiteral("/no-such-drive"));
    f.Drive1->setCurrentIndex(f.Drive1->count() - 1);
    pump();
    EXPECT_EQ(f.Dir1->path(), chosen.path());
    EXPECT_EQ(f.LblLokasi->text(), chosen.path());
    f.Drive1->setCurrentIndex(0);
    pump();
    EXPECT_EQ(f.LblLokasi->text(), f.Drive1->itemText(0));
}

TEST_F(CreateFileTest, TheFolderTreeOpensAtTheFolderTheLocationShows)
{
    frmCreateFile &f = open();
    // Once the folders on the way there have been read (in the background).
    const auto *model = static_cast<const QFileSystemModel *>(f.Dir1->model());
    const auto read = [&] {
        for (QModelIndex up = f.Dir1->currentIndex().parent(); up.isValid(); up = up.parent()) {
            if (model->canFetchMore(up) || model->rowCount(up) == 0)
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(read(), 20000);
    pump();
    const QModelIndex current = f.Dir1->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(model->filePath(current), f.LblLokasi->text());
    // Shown in the tree: its folders above are open and it lies in view.
    for (QModelIndex up = current.parent(); up.isValid(); up = up.parent())
        EXPECT_TRUE(f.Dir1->isExpanded(up)) << up.data().toString().toStdString();
    const QRect item = f.Dir1->visualRect(current);
    EXPECT_TRUE(f.Dir1->viewport()->rect().contains(item)) << item.y() << " in " << f.Dir1->viewport()->height();
}

TEST_F(CreateFileTest, CreatingAsksFirstAndWritesThePackageIntoTheChosenFolder)
{
    QTemporaryDir chosen;
    sheet(1, 2007, 0);
    frmCreateFile &f = open();
    ASSERT_TRUE(f.Dir1->setPath(chosen.path()));
    const QString file = chosen.filePath(QStringLiteral("012345678901234010120070F907105.csv"));

    // Without a location: told, and the drive list takes the focus.
    f.LblLokasi->clear();
    click(f.cmdEkspor);
    ASSERT_EQ(scripted().messages().size(), 1u);
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Pengisian Belum Lengkap, Silahkan Pilih Lokasi Penyimpanan"));
    EXPECT_EQ(scripted().messages()[0].icon(), mb::Information);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("INFORMASI"));
    EXPECT_EQ(f.ActiveControl(), f.Drive1.data());
    f.LblLokasi->setText(chosen.path());

    // No: nothing is written.
    scripted().clear();
    scripted().answer(mb::No);
    click(f.cmdEkspor);
    ASSERT_EQ(scripted().messages().size(), 1u);
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Apakah Anda Akan Membuat Paket Data SPT ?"));
    EXPECT_EQ(scripted().messages()[0].icon(), mb::Question);
    EXPECT_EQ(scripted().messages()[0].buttons(), mb::YesNo);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("KONFIRMASI"));
    EXPECT_FALSE(QFile::exists(file));

    // Yes: the package of January 2007, correction 0, and the window stays.
    scripted().clear();
    scripted().answer(mb::Yes);
    click(f.cmdEkspor);
    EXPECT_EQ(UITest::messageSummary(scripted()).toStdString(),
              "Apakah Anda Akan Membuat Paket Data SPT ? | Paket data pelaporan SPT berhasil dibuat.");
    EXPECT_TRUE(f.isLoaded());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString plain = Platform::crypto::decrypt(written.readAll(), KataSandiPaket(file));
    EXPECT_TRUE(plain.startsWith(QStringLiteral("132;00;3.0;08032007;012345678901234;PT Maju Jaya;")))
        << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("\r\n132;01;1;2;3;\r\n"))) << plain.toStdString();
}

}  // namespace
