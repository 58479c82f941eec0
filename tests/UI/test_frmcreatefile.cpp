// The package window: as designed, the create command following the chosen
// return, the correction box's typing and pasting, the folder lists and the
// location label, and the create command with its question and the package
// it writes.

#include "SheetRow.h"
#include "UITestSupport.h"

#include "Platform/GuiMessageService.h"
#include "Platform/crypto/EncryptedData.h"
#include "UI/interchange/Package.h"
#include "UI/interchange/frmCreateFile.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;

namespace {

const QString kNpwp = QStringLiteral("012345678901234");
const QString kAsk = QStringLiteral("Apakah Anda Akan Membuat Paket Data SPT ?");
const QString kDone = QStringLiteral("Paket data pelaporan SPT berhasil dibuat.");

// Message boxes on screen, each in its own event loop, as the program shows
// them: each box is recorded, `onShown` runs while it is up, and its default
// button is clicked.
class BoxesOnScreen {
public:
    explicit BoxesOnScreen(std::function<void(QMessageBox &)> onShown = {})
        : onShown_(std::move(onShown)),
          previous_(Platform::setMessageService(std::make_shared<Platform::GuiMessageService>()))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(10);
    }
    ~BoxesOnScreen() { Platform::setMessageService(previous_); }
    QStringList texts;

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == answered_)
            return;
        answered_ = box;
        texts << box->text();
        if (onShown_)
            onShown_(*box);
        QTest::mouseClick(box->defaultButton(), Qt::LeftButton);
    }
    std::function<void(QMessageBox &)> onShown_;
    std::shared_ptr<Platform::MessageService> previous_;
    QTimer timer_;
    QPointer<QMessageBox> answered_;
};

// A folder tree deeper and longer than the folder list: kantor/pajak holds
// forty folders, the last with three of its own.
struct FolderTree {
    FolderTree()
    {
        for (int i = 0; i < 40; ++i)
            EXPECT_TRUE(QDir().mkpath(masa(i)));
        for (const char *month : {"januari", "februari", "maret"})
            EXPECT_TRUE(QDir().mkpath(masa(39) + QLatin1Char('/') + QLatin1String(month)));
    }
    QString pajak() const { return root.filePath(QStringLiteral("kantor/pajak")); }
    QString masa(int i) const { return pajak() + QStringLiteral("/masa%1").arg(i, 2, 10, QLatin1Char('0')); }
    QTemporaryDir root;
};

// With ZEMBRA_GRAB_DIR set, what `w` shows is written there as `name`.
void keepPicture(QWidget &w, const char *name)
{
    if (const QString folder = qEnvironmentVariable("ZEMBRA_GRAB_DIR"); !folder.isEmpty())
        w.grab().save(QDir(folder).filePath(QLatin1String(name)));
}

// Where the folder list stands: its scroll, its current and selected folder,
// and the folder shown on each line of its viewport, with whether it is open.
struct ListPlace {
    int vertical = 0;
    int horizontal = 0;
    QString current;
    QStringList selected;
    QStringList lines;
    bool operator==(const ListPlace &o) const
    {
        return vertical == o.vertical && horizontal == o.horizontal && current == o.current &&
               selected == o.selected && lines == o.lines;
    }
};
std::ostream &operator<<(std::ostream &out, const ListPlace &p)
{
    out << "scroll " << p.vertical << "/" << p.horizontal << ", current " << p.current.toStdString() << ", selected "
        << p.selected.join(QLatin1Char(',')).toStdString() << ", lines:";
    for (const QString &line : p.lines)
        out << "\n  " << line.toStdString();
    return out;
}
ListPlace placeOf(const FolderList &list)
{
    const auto *model = static_cast<const QFileSystemModel *>(list.model());
    ListPlace p;
    p.vertical = list.verticalScrollBar()->value();
    p.horizontal = list.horizontalScrollBar()->value();
    p.current = model->filePath(list.currentIndex());
    for (const QModelIndex &i : list.selectionModel()->selectedRows())
        p.selected << model->filePath(i);
    QModelIndex last;
    for (int y = 0; y < list.viewport()->height(); ++y) {
        const QModelIndex at = list.indexAt(QPoint(list.viewport()->width() / 2, y));
        if (at != last && at.isValid())
            p.lines << model->filePath(at) + (list.isExpanded(at) ? QStringLiteral(" (open)") : QString());
        last = at;
    }
    return p;
}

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
        // Before any event is delivered: every folder the list reads.
        loaded.clear();
        QObject::connect(static_cast<QFileSystemModel *>(f.Dir1->model()), &QFileSystemModel::directoryLoaded,
                         f.Dir1, [this](const QString &folder) { loaded.insert(folder); });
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
    // Whether the folder has been read whole (in the background).
    bool wholeRead(const frmCreateFile &f, const QModelIndex &folder) const
    {
        const auto *model = static_cast<const QFileSystemModel *>(f.Dir1->model());
        return !model->canFetchMore(folder) && loaded.contains(model->filePath(folder));
    }
    // Waits until the list's model has handed over all it had read when
    // called: its reader answers in turn, so once it has read one more
    // folder (`empty`: empty, listed but never read, not open in the list),
    // everything asked of it before has arrived; then delivers what follows.
    void readingsArrived(frmCreateFile &f, const QString &empty)
    {
        auto *model = static_cast<QFileSystemModel *>(f.Dir1->model());
        const QModelIndex folder = model->index(empty);
        ASSERT_TRUE(folder.isValid()) << empty.toStdString();
        ASSERT_TRUE(model->canFetchMore(folder)) << empty.toStdString();
        bool read = false;
        const QMetaObject::Connection watch =
            QObject::connect(model, &QFileSystemModel::directoryLoaded, f.Dir1,
                             [&](const QString &path) { read = read || path == empty; });
        model->fetchMore(folder);
        QTRY_VERIFY_WITH_TIMEOUT(read, 20000);
        QObject::disconnect(watch);
        pump();
    }
    // Shows the folder in the list, once every folder on the way there has
    // been read whole.
    void showFolder(frmCreateFile &f, const QString &folder)
    {
        ASSERT_TRUE(f.Dir1->setPath(folder));
        const auto read = [&] {
            for (QModelIndex up = f.Dir1->currentIndex().parent(); up.isValid(); up = up.parent()) {
                if (!wholeRead(f, up))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(read(), 20000);
        pump();
        ASSERT_TRUE(f.Dir1->viewport()->rect().contains(f.Dir1->visualRect(f.Dir1->currentIndex())));
    }
    QSet<QString> loaded;  // the folders the list has read
    QString folderAt(const frmCreateFile &f, const QPoint &global) const
    {
        const auto *model = static_cast<const QFileSystemModel *>(f.Dir1->model());
        return model->filePath(f.Dir1->indexAt(f.Dir1->viewport()->mapFromGlobal(global)));
    }
    void clickAt(frmCreateFile &f, const QPoint &global)
    {
        QTest::mouseClick(f.Dir1->viewport(), Qt::LeftButton, {}, f.Dir1->viewport()->mapFromGlobal(global));
        pump();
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
    EXPECT_EQ(scripted().texts(), QStringList({QStringLiteral("Apakah Anda Akan Membuat Paket Data SPT ?"),
                                               QStringLiteral("Paket data pelaporan SPT berhasil dibuat.\n") + file}));
    EXPECT_TRUE(f.isLoaded());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString plain = Platform::crypto::decrypt(written.readAll(), KataSandiPaket(file));
    EXPECT_TRUE(plain.startsWith(QStringLiteral("132;00;3.0;08032007;012345678901234;PT Maju Jaya;")))
        << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("\r\n132;01;1;2;3;\r\n"))) << plain.toStdString();
}

// The clerk chooses a folder with a click and creates the package: the list
// stays as it was under the pointer, with its folder chosen, also while
// folders come and go around it on disk (here one made beside the chosen
// folder while the question is up), and a second click at the same point
// chooses the same folder. The closing message names the file written.
TEST_F(CreateFileTest, TheFolderListKeepsItsPlaceAndChoiceWhenAPackageIsWritten)
{
    FolderTree tree;
    sheet(1, 2007, 0);
    frmCreateFile &f = open();
    showFolder(f, tree.masa(20));
    const QPoint point = f.Dir1->viewport()->mapToGlobal(f.Dir1->viewport()->rect().center());
    clickAt(f, point);
    const QString chosen = folderAt(f, point);
    ASSERT_TRUE(chosen.startsWith(tree.pajak() + QStringLiteral("/masa"))) << chosen.toStdString();
    ASSERT_EQ(f.LblLokasi->text().toStdString(), chosen.toStdString());
    const ListPlace before = placeOf(*f.Dir1);
    ASSERT_EQ(before.current.toStdString(), chosen.toStdString());
    ASSERT_EQ(before.selected.join(QLatin1Char('|')).toStdString(), chosen.toStdString());
    keepPicture(*f.frame(), "create-file-before.png");

    // Another view of the same folder, which follows the disk, tells when
    // the new folder has been seen.
    QFileSystemModel follower;
    follower.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    follower.setRootPath(tree.pajak());
    QTRY_COMPARE_WITH_TIMEOUT(follower.rowCount(follower.index(tree.pajak())), 40, 20000);
    {
        BoxesOnScreen boxes([&](QMessageBox &box) {
            if (box.text() == kAsk)
                ASSERT_TRUE(QDir().mkdir(tree.pajak() + QStringLiteral("/arsip")));
            else
                keepPicture(box, "create-file-done.png");
        });
        QTest::mouseClick(f.cmdEkspor, Qt::LeftButton);
        pump();
        const QString file = chosen + QStringLiteral("/012345678901234010120070F907105.csv");
        EXPECT_EQ(boxes.texts.join(QStringLiteral(" | ")).toStdString(),
                  (kAsk + QStringLiteral(" | ") + kDone + QStringLiteral("\n") + file).toStdString());
        EXPECT_TRUE(QFile::exists(file));
    }
    QTRY_COMPARE_WITH_TIMEOUT(follower.rowCount(follower.index(tree.pajak())), 41, 20000);
    // The list's own model has seen it too, and all its reading has arrived.
    const auto *listed = static_cast<const QFileSystemModel *>(f.Dir1->model());
    QTRY_COMPARE_WITH_TIMEOUT(listed->rowCount(listed->index(tree.pajak())), 41, 20000);
    readingsArrived(f, tree.pajak() + QStringLiteral("/arsip"));
    keepPicture(*f.frame(), "create-file-after.png");
    EXPECT_EQ(placeOf(*f.Dir1), before);
    EXPECT_EQ(f.LblLokasi->text().toStdString(), chosen.toStdString());
    EXPECT_EQ(folderAt(f, point).toStdString(), chosen.toStdString());
    clickAt(f, point);
    EXPECT_EQ(f.LblLokasi->text().toStdString(), chosen.toStdString());
    EXPECT_EQ(placeOf(*f.Dir1), before);
}

// The clerk scrolls away from the chosen folder and opens another one: the
// list stays where the clerk put it once that folder has been read.
TEST_F(CreateFileTest, OpeningAFolderLeavesTheListWhereTheClerkPutIt)
{
    FolderTree tree;
    frmCreateFile &f = open();
    showFolder(f, tree.masa(0));
    const auto *model = static_cast<const QFileSystemModel *>(f.Dir1->model());
    const QModelIndex last = model->index(tree.masa(39));
    for (int i = 0; i < 40 && !f.Dir1->viewport()->rect().contains(f.Dir1->visualRect(last)); ++i) {
        const QPoint at = f.Dir1->viewport()->rect().center();
        QWheelEvent wheel(at, f.Dir1->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.Dir1->viewport(), &wheel);
        pump();
    }
    const QRect row = f.Dir1->visualRect(last);
    ASSERT_TRUE(f.Dir1->viewport()->rect().contains(row));
    ASSERT_FALSE(f.Dir1->viewport()->rect().intersects(f.Dir1->visualRect(model->index(tree.masa(0)))));
    const int scrolled = f.Dir1->verticalScrollBar()->value();

    // A click on its arrow opens it without choosing it.
    QTest::mouseClick(f.Dir1->viewport(), Qt::LeftButton, {},
                      QPoint(row.left() - f.Dir1->indentation() / 2, row.center().y()));
    pump();
    ASSERT_TRUE(f.Dir1->isExpanded(last));
    QTRY_VERIFY_WITH_TIMEOUT(wholeRead(f, last), 20000);
    ASSERT_EQ(model->rowCount(last), 3);
    readingsArrived(f, tree.masa(39) + QStringLiteral("/januari"));
    EXPECT_EQ(f.Dir1->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(f.Dir1->visualRect(last), row);
    EXPECT_EQ(f.LblLokasi->text().toStdString(), tree.masa(0).toStdString());
}

}  // namespace

