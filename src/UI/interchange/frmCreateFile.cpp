#include "UI/interchange/frmCreateFile.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "Platform/Text.h"
#include "UI/interchange/Package.h"
#include "UI/mdlLIRNQEL.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTimer>

#include <algorithm>

namespace mb = Platform::mb;
namespace package = Core::package;
using namespace mdlLIRNQEL;

// ---------------------------------------------------------------- folder list

FolderList::FolderList(QWidget *parent) : QTreeView(parent), model_(new QFileSystemModel(this))
{
    // Each folder is read once, when it is first shown, and not followed on
    // disk afterwards: a folder that appears or goes beside the ones shown (made
    // by another program, or while a package is written) would insert or take
    // rows above the pointer and move every folder under it.
    model_->setOption(QFileSystemModel::DontWatchForChanges);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QDir::rootPath());
    setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column)
        hideColumn(column);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The folders are read in the background: rows that arrive (or are
    // sorted) in a folder on the way to one chosen by setPath push it out of
    // view, so it is brought back into view once the view has laid them out.
    // This lasts until the user takes the list in hand: from then on the
    // list stays where the user puts it (the sort that follows the reading
    // of a folder the user opens would otherwise pull it back).
    const auto onTheWay = [this](const QModelIndex &folder) {
        for (QModelIndex up = currentIndex(); up.isValid(); up = up.parent()) {
            if (up == folder)
                return true;
        }
        return !folder.isValid();
    };
    const auto keepInView = [this] {
        if (!bringingIntoView_)
            return;
        QTimer::singleShot(0, this, [this] {
            if (bringingIntoView_ && currentIndex().isValid())
                scrollTo(currentIndex());
        });
    };
    connect(model_, &QAbstractItemModel::rowsInserted, this, [=](const QModelIndex &folder) {
        if (onTheWay(folder))
            keepInView();
    });
    connect(model_, &QAbstractItemModel::layoutChanged, this, [=](const QList<QPersistentModelIndex> &folders) {
        if (folders.isEmpty() || std::any_of(folders.begin(), folders.end(), onTheWay))
            keepInView();
    });
    for (QScrollBar *bar : {verticalScrollBar(), horizontalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] { bringingIntoView_ = false; });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        const QString chosen = model_->filePath(current);
        if (!chosen.isEmpty() && chosen != path_) {
            path_ = chosen;
            emit pathChanged(path_);
        }
    });
}

bool FolderList::setPath(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    const QModelIndex index = model_->index(info.absoluteFilePath());
    if (!index.isValid())
        return false;
    bringingIntoView_ = true;
    setCurrentIndex(index);  // changes the path through currentChanged
    scrollTo(index);
    return true;
}

void FolderList::mousePressEvent(QMouseEvent *event)
{
    bringingIntoView_ = false;
    QTreeView::mousePressEvent(event);
}

void FolderList::wheelEvent(QWheelEvent *event)
{
    bringingIntoView_ = false;
    QTreeView::wheelEvent(event);
}

void FolderList::keyPressEvent(QKeyEvent *event)
{
    bringingIntoView_ = false;
    QTreeView::keyPressEvent(event);
}

// ---------------------------------------------------------------- window

frmCreateFile::frmCreateFile() : Form(QStringLiteral("frmCreateFile"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::FixedSingle;
    design_.minButton = false;
    design_.maxButton = false;
    design_.showInTaskbar = false;
    design_.caption = package::kCaption;
    design_.width = 4680;
    design_.height = 6330;
    setDesignFont(Forms::font(QStringLiteral("Tahoma"), 8.25));
}

void frmCreateFile::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::font(QStringLiteral("Tahoma"), 8.25);
    const auto label = [&](QWidget *parent, const QString &caption, double left, double top, double width) {
        auto *l = new QLabel(caption, parent);
        l->setFont(plain);
        Forms::place(l, left, top, width, 255);
        return l;
    };

    lblHeading = Forms::headingBand(me, package::kCaption, 4590);
    lblHeading->setFont(Forms::font(QStringLiteral("Verdana"), 9, true));

    fraInput = new QFrame(me);
    fraInput->setFrameShape(QFrame::Box);
    fraInput->setFrameShadow(QFrame::Sunken);
    Forms::place(fraInput, 120, 600, 4350, 1200);
    const struct {
        const char *caption;
        double top;
    } rows[] = {{"Masa Pajak", 150}, {"Tahun Pajak", 480}, {"Pembetulan Ke", 810}};
    for (const auto &r : rows) {
        label(fraInput, QString::fromLatin1(r.caption), 120, r.top + 30, 1530);
        label(fraInput, QStringLiteral(":"), 1680, r.top + 30, 120);
    }
    cboMsPjk = new QComboBox(fraInput);
    cboMsPjk->setObjectName(QStringLiteral("cboMsPjk"));
    cboMsPjk->setFont(plain);
    cboMsPjk->setEditable(false);
    Forms::place(cboMsPjk, 1860, 150, 1800, 315);

    DTMasaPajak = new QDateEdit(fraInput);
    DTMasaPajak->setObjectName(QStringLiteral("DTMasaPajak"));
    DTMasaPajak->setFont(plain);
    DTMasaPajak->setDisplayFormat(QStringLiteral(" yyyy"));
    DTMasaPajak->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    Forms::place(DTMasaPajak, 1860, 480, 1035, 315);

    txtCorrSeq = new QLineEdit(QStringLiteral("0"), fraInput);
    txtCorrSeq->setObjectName(QStringLiteral("txtCorrSeq"));
    txtCorrSeq->setFont(plain);
    txtCorrSeq->setAlignment(Qt::AlignCenter);
    txtCorrSeq->setMaxLength(1);
    // One digit only, also when pasted or dropped.
    txtCorrSeq->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?")), txtCorrSeq));
    Forms::place(txtCorrSeq, 1860, 810, 495, 315);

    lblLokasiFile = label(me, QStringLiteral("Lokasi File :"), 120, 1920, 1500);
    Drive1 = new QComboBox(me);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setFont(plain);
    Drive1->setEditable(false);
    Forms::place(Drive1, 120, 2190, 4350, 315);
    Dir1 = new FolderList(me);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setFont(plain);
    Forms::place(Dir1, 120, 2580, 4350, 2250);

    LblLokasi = new QLabel(me);
    LblLokasi->setObjectName(QStringLiteral("LblLokasi"));
    LblLokasi->setFont(Forms::font(QStringLiteral("Tahoma"), 6.75, false, true));
    Forms::setForeColor(LblLokasi, Forms::rgb(128, 0, 0));
    LblLokasi->setToolTip(package::kLocationTip);
    Forms::place(LblLokasi, 120, 4890, 4350, 255);

    fraLine = new QFrame(me);
    fraLine->setFrameShape(QFrame::HLine);
    fraLine->setFrameShadow(QFrame::Sunken);
    Forms::place(fraLine, 120, 5220, 4350, 30);

    cmdEkspor = new QPushButton(QStringLiteral("&Create File"), me);
    cmdEkspor->setObjectName(QStringLiteral("cmdEkspor"));
    cmdEkspor->setFont(plain);
    Forms::place(cmdEkspor, 2040, 5340, 1200, 375);
    cmdClose = new QPushButton(QStringLiteral("&Keluar"), me);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setFont(plain);
    Forms::place(cmdClose, 3270, 5340, 1200, 375);

    QWidget::setTabOrder(cboMsPjk, DTMasaPajak);
    QWidget::setTabOrder(DTMasaPajak, txtCorrSeq);
    QWidget::setTabOrder(txtCorrSeq, Drive1);
    QWidget::setTabOrder(Drive1, Dir1);
    QWidget::setTabOrder(Dir1, cmdEkspor);
    QWidget::setTabOrder(cmdEkspor, cmdClose);

    box(txtCorrSeq, Forms::RuledBox);
    onKeyPress(txtCorrSeq, [this](int &key) { txtCorrSeq_KeyPress(key); });
    connect(txtCorrSeq, &QLineEdit::textChanged, this, [this] { txtCorrSeq_Change(); });
    connect(cboMsPjk, &QComboBox::currentIndexChanged, this, [this] { CekSPT(); });
    connect(DTMasaPajak, &QDateEdit::dateChanged, this, [this] { CekSPT(); });
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(Dir1, &FolderList::pathChanged, this, [this] { Dir1_Change(); });
    onClick(cmdEkspor, [this] { cmdEkspor_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
    setCancelButton(cmdClose);
}

void frmCreateFile::SetHelpContext()
{
    HelpContextID = package::kHelp;
    for (QWidget *w : {static_cast<QWidget *>(cboMsPjk), static_cast<QWidget *>(DTMasaPajak),
                       static_cast<QWidget *>(txtCorrSeq), static_cast<QWidget *>(Drive1), static_cast<QWidget *>(Dir1),
                       static_cast<QWidget *>(cmdClose)})
        Forms::setHelpContext(w, package::kHelp);
    Forms::setHelpContext(cmdEkspor, package::kHelpCreate);
}

void frmCreateFile::IsiMasaPajak()
{
    for (int month = 1; month <= 12; ++month)
        cboMsPjk->addItem(Platform::Regional::monthName(month));
    cboMsPjk->setCurrentIndex(0);
}

// Opens only for a taxpayer on file: what it stores belongs to one.
bool frmCreateFile::mayOpen() { return mdlLIRNQEL::TaxpayerOnFile(); }

void frmCreateFile::Form_Load()
{
    SetHelpContext();
    CenterForm(*this);
    {
        // Filled quietly: one check follows below.
        const QSignalBlocker month(cboMsPjk);
        const QSignalBlocker year(DTMasaPajak);
        const QSignalBlocker drive(Drive1);
        IsiMasaPajak();
        DTMasaPajak->setDate(Platform::Regional::today());
        for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
            if (volume.isValid() && Drive1->findText(volume.rootPath()) < 0)
                Drive1->addItem(volume.rootPath());
        }
    }
    Dir1->setPath(QDir::currentPath());
    const int drive = Drive1->findText(QStorageInfo(QDir::currentPath()).rootPath());
    {
        const QSignalBlocker quiet(Drive1);
        Drive1->setCurrentIndex(drive);
    }
    LblLokasi->setText(Dir1->path());
    CekSPT();
}

Platform::Period frmCreateFile::period() const
{
    return {cboMsPjk->currentIndex() + 1, DTMasaPajak->date().year(), txtCorrSeq->text().toInt()};
}

void frmCreateFile::CekSPT()
{
    if (!isLoaded() || !Platform::isDigits(txtCorrSeq->text()))
        return;
    const Platform::Result<bool> exists = package::returnExists(gCon, *gLib, gNPWP, period());
    if (!exists.ok())
        exists.show();
    else if (isLoaded())
        cmdEkspor->setEnabled(*exists);
}

void frmCreateFile::cmdEkspor_Click()
{
    if (!isLoaded())
        return;
    if (LblLokasi->text().isEmpty()) {
        Platform::MsgBox(package::kNoFolder, mb::Information, package::kNoFolderTitle);
        SetFocus(Drive1);
        return;
    }
    if (Platform::MsgBox(package::kAsk, mb::Question | mb::YesNo, package::kAskTitle) != mb::Yes)
        return;
    const QString correction = txtCorrSeq->text();
    if (!Platform::isDigits(correction))
        return;
    const Platform::Period p = period();
    const QString name = package::fullFileName(LblLokasi->text(), package::fileName(gNPWP, p.month, p.year, correction));
    BuatPaketSPT(static_cast<qint16>(p.month), static_cast<qint16>(p.year), static_cast<qint16>(p.corr), name);
}

void frmCreateFile::cmdClose_Click() { Unload(); }

void frmCreateFile::txtCorrSeq_KeyPress(int &keyAscii)
{
    if (keyAscii == 13)
        return;  // moves on
    if (keyAscii != 8 && (keyAscii < '0' || keyAscii > '9'))
        keyAscii = 0;
    // The key typed replaces the whole text.
    txtCorrSeq->selectAll();
}

void frmCreateFile::txtCorrSeq_Change()
{
    if (!isLoaded())
        return;
    if (txtCorrSeq->text().isEmpty()) {
        txtCorrSeq->setText(QStringLiteral("0"));  // its own change checks
        return;
    }
    CekSPT();
    if (isLoaded())
        txtCorrSeq->selectAll();
}

void frmCreateFile::Drive1_Change()
{
    if (isLoaded())
        Dir1->setPath(Drive1->currentText());  // a drive that cannot be read keeps the folder
}

void frmCreateFile::Dir1_Change()
{
    if (isLoaded())
        LblLokasi->setText(Dir1->path());
}
