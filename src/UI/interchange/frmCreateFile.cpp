#include "UI/interchange/frmCreateFile.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "Platform/Text.h"
#include "UI/forms/ControlTable.h"
#include "UI/forms/DialogDesign.h"
#include "UI/forms/PeriodInputsUi.h"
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

namespace {

using namespace Forms;  // the control table's row, kinds and styles

const ControlRow kFrame[] = {
    {"fraInput", -1, Kind::Frame, 120, 600, 4350, 1200, 0, "", ParentFont},
};

// The period, in fraInput: each caption and its colon 30 twips below its input's top.
const ControlRow kPeriod[] = {
    {"", -1, Kind::Label, 120, 180, 1530, 255, 0, "Masa Pajak", Plain},
    {"", -1, Kind::Label, 1680, 180, 120, 255, 0, ":", Plain},
    {"", -1, Kind::Label, 120, 510, 1530, 255, 0, "Tahun Pajak", Plain},
    {"", -1, Kind::Label, 1680, 510, 120, 255, 0, ":", Plain},
    {"", -1, Kind::Label, 120, 840, 1530, 255, 0, "Pembetulan Ke", Plain},
    {"", -1, Kind::Label, 1680, 840, 120, 255, 0, ":", Plain},
    {"cboMsPjk", -1, Kind::Combo, 1860, 150, 1800, 315, 0, "", Plain, package::kHelp},
    {"DTMasaPajak", -1, Kind::Date, 1860, 480, 1035, 315, 0, " yyyy", Plain, package::kHelp},
    {"txtCorrSeq", -1, Kind::Box, 1860, 810, 495, 315, 1, "0", Centred, package::kHelp},
};

// The place of the file: its caption and the drives (the folders follow them).
const ControlRow kPlace[] = {
    {"lblLokasiFile", -1, Kind::Label, 120, 1920, 1500, 255, 0, "Lokasi File :", Plain},
    {"Drive1", -1, Kind::Combo, 120, 2190, 4350, 315, 0, "", Plain, package::kHelp},
};

// The folder chosen, the line and the commands.
const ControlRow kCommands[] = {
    {"LblLokasi", -1, Kind::Label, 120, 4890, 4350, 255, 0, "", Plain},
    {"fraLine", -1, Kind::Line, 120, 5220, 4350, 30, 0, "", Plain},
    {"cmdEkspor", -1, Kind::Button, 2040, 5340, 1200, 375, 0, "&Create File", Plain, package::kHelpCreate},
    {"cmdClose", -1, Kind::Button, 3270, 5340, 1200, 375, 0, "&Keluar", Plain, package::kHelp},
};

}  // namespace

frmCreateFile::frmCreateFile() : Form(QStringLiteral("frmCreateFile"))
{
    Forms::dialog::fixed(design_, package::kCaption, 4680, 6330);
}

void frmCreateFile::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::dialog::plainFont();
    lblHeading = Forms::headingBand(me, package::kCaption, 4590);
    lblHeading->setFont(Forms::font(QStringLiteral("Verdana"), 9, true));

    Forms::makeControls(kFrame, me, &plain);
    FORMS_BIND(me, fraInput);
    Forms::makeControls(kPeriod, fraInput, &plain);
    Forms::makeControls(kPlace, me, &plain);
    Dir1 = new FolderList(me);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setFont(plain);
    Forms::place(Dir1, 120, 2580, 4350, 2250);
    Forms::makeControls(kCommands, me, &plain);
    FORMS_BIND(me, cboMsPjk);
    FORMS_BIND(me, DTMasaPajak);
    FORMS_BIND(me, txtCorrSeq);
    FORMS_BIND(me, lblLokasiFile);
    FORMS_BIND(me, Drive1);
    FORMS_BIND(me, LblLokasi);
    FORMS_BIND(me, fraLine);
    FORMS_BIND(me, cmdEkspor);
    FORMS_BIND(me, cmdClose);

    DTMasaPajak->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    // One digit only, also when pasted or dropped.
    txtCorrSeq->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?")), txtCorrSeq));
    LblLokasi->setFont(Forms::font(QStringLiteral("Tahoma"), 6.75, false, true));
    Forms::setForeColor(LblLokasi, Forms::rgb(128, 0, 0));
    LblLokasi->setToolTip(package::kLocationTip);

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
    Forms::setHelpContexts(kPeriod, me());
    Forms::setHelpContexts(kPlace, me());
    Forms::setHelpContext(Dir1, package::kHelp);
    Forms::setHelpContexts(kCommands, me());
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
    const QString name =
        package::fullFileName(LblLokasi->text(), package::fileName(gNPWP, p.monthOfYear(), correction));
    BuatPaketSPT(static_cast<qint16>(p.month), static_cast<qint16>(p.year), static_cast<qint16>(p.corr), name);
}

void frmCreateFile::cmdClose_Click() { Unload(); }

void frmCreateFile::txtCorrSeq_KeyPress(int &keyAscii) { PeriodInputsUi::correctionKeyPress(txtCorrSeq, keyAscii); }

void frmCreateFile::txtCorrSeq_Change() { PeriodInputsUi::correctionChanged(*this, txtCorrSeq, [this] { CekSPT(); }); }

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
