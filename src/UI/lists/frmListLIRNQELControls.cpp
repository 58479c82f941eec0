// The invoice list's controls as designed, in four tables (the header band
// and the taxpayer, the criteria, the list with its pages and commands, the
// deletion's progress), and their behaviour.

#include "UI/lists/frmListLIRNQEL.h"

#include "core/Paging.h"
#include "UI/forms/ControlTable.h"
#include "UI/forms/ListView.h"
#include "UI/forms/Pictures.h"

#include <QHeaderView>

namespace il = Core::invoiceList;

namespace {

// kBand is the dark band colour behind the header. kBlue is the text colour of the page-size box
// and the page label.
const QColor kBand(0, 0, 128);
const QColor kBlue(0, 0, 255);

// The information-background colour that disabled value fields show when
// the window opens.
QColor infoBackground(const QWidget *w) { return w->palette().color(QPalette::ToolTipBase); }

using namespace Forms;  // the control table's row, kinds and styles

// The header band and the taxpayer.
const ControlRow kHeader[] = {
    {"Label1", -1, Kind::Label, 0, 0, 11610, 810, 0, "", Plain},
    {"Label6", -1, Kind::Label, 9120, 0, 2490, 810, 0, "", Plain},
    {"Label13", -1, Kind::Label, 0, 810, 11610, 45, 0, "", Plain},
    {"imgPjk", -1, Kind::Picture, 120, 60, 690, 690, 0, "", Plain},
    {"Label4", -1, Kind::Label, 930, 255, 8070, 300, 0, "", Centred},
    {"Label5", -1, Kind::Label, 9360, 180, 2130, 450, 0, "KOVA QEL", Plain},
    {"", -1, Kind::Label, 120, 990, 900, 255, 0, "N.P.W.P", Plain},
    {"txtNPWP", -1, Kind::Locked, 1080, 960, 2400, 315, 0, "", Plain},
    {"", -1, Kind::Label, 3720, 990, 900, 255, 0, "Nama PKP", Plain},
    {"txtNmWP", -1, Kind::Locked, 4620, 960, 6870, 315, 0, "", Plain},
    {"fraDASKA", -1, Kind::Group, 120, 1350, 11370, 1500, 0, "KRITERIA PENCARIAN", Bold},
};

// The criteria, in fraDASKA.
const ControlRow kCriteria[] = {
    {"chkFind", frmListLIRNQEL::FindPeriod, Kind::Check, 150, 300, 1500, 255, 0, "Masa Pajak", Suffixed},
    {"chkFind", frmListLIRNQEL::FindKind, Kind::Check, 3750, 300, 1500, 255, 0, "Jenis Dokumen", Suffixed},
    {"chkFind", frmListLIRNQEL::FindDate, Kind::Check, 7680, 300, 1500, 255, 0, "Tanggal Faktur", Suffixed},
    {"chkFind", frmListLIRNQEL::FindName, Kind::Check, 3750, 1080, 1500, 255, 0, "Nama WP", Suffixed},
    {"chkFind", frmListLIRNQEL::FindSerial, Kind::Check, 150, 690, 1500, 255, 0, "Nomor Seri", Suffixed},
    {"chkFind", frmListLIRNQEL::FindCode, Kind::Check, 3750, 690, 1500, 255, 0, "Jenis Faktur", Suffixed},
    {"chkFind", frmListLIRNQEL::FindAttachment, Kind::Check, 150, 1080, 1500, 255, 0, "Jenis lampiran", Suffixed},
    {"dtThPjk", -1, Kind::Date, 1680, 270, 1200, 315, 0, " MM - yyyy", Plain},
    {"", -1, Kind::Label, 2900, 300, 150, 255, 0, "/", Centred},
    {"txtCorrSeq", -1, Kind::Box, 3060, 270, 450, 315, 2, "0", Centred},
    {"cboJnsFktr", -1, Kind::Combo, 5280, 270, 2160, 315, 0, "", Plain},
    {"dtTglFaktur", -1, Kind::Date, 9210, 270, 1500, 315, 0, "", Plain},
    {"txtNoSeri", -1, Kind::Box, 1680, 660, 1830, 315, 0, "", Plain},
    {"cboMsPjk", -1, Kind::Combo, 5280, 660, 4200, 315, 0, "", Plain},
    {"cmbJenisLampiran", -1, Kind::Combo, 1680, 1050, 1830, 315, 0, "", Plain},
    {"txtWP", -1, Kind::Box, 5280, 1050, 4200, 315, 0, "", Plain},
    {"cmdView", -1, Kind::Button, 9690, 990, 1530, 375, 0, "&Tampilkan Data", Plain},
};

// The list, its pages and the commands.
const ControlRow kListArea[] = {
    {"lblJmlRec", -1, Kind::Label, 120, 2940, 4000, 255, 0, "", Plain},
    {"lvListDASK", -1, Kind::List, 120, 3210, 11370, 3690, 0, "", Plain},
    {"fraDel", -1, Kind::Group, 1800, 4500, 8010, 900, 0, "", Hidden},
    {"", -1, Kind::Label, 120, 7020, 1500, 255, 0, "Data Per Halaman :", Plain},  // Label9
    {"txtJmlData", -1, Kind::Box, 1680, 6990, 600, 315, 0, "", Centred},
    {"cmdFirstLast", 0, Kind::PageFirst, 7710, 6975, 360, 330, 0, "", Suffixed | ParentFont},
    {"cmdNextPrevPg", 0, Kind::PagePrevious, 8100, 6975, 360, 330, 0, "", Suffixed | ParentFont},
    {"Label3", -1, Kind::Label, 8490, 6990, 2190, 315, 0, "", Plain},
    {"lblPg", -1, Kind::Label, 8520, 7020, 2130, 255, 0, "", Centred},
    {"cmdNextPrevPg", 1, Kind::PageNext, 10710, 6975, 360, 330, 0, "", Suffixed | ParentFont},
    {"cmdFirstLast", 1, Kind::PageLast, 11100, 6975, 360, 330, 0, "", Suffixed | ParentFont},
    {"Frame1", -1, Kind::Line, 120, 7380, 11370, 45, 0, "", Plain},
    {"chkSelAll", -1, Kind::Check, 120, 7530, 2700, 285, 0, "Pilih Semua ( Per Halaman )", Plain},
    {"cmdNew", -1, Kind::Button, 4650, 7500, 1050, 375, 0, "&Baru", Plain},
    {"cmdEdit", -1, Kind::Button, 5760, 7500, 1050, 375, 0, "&Ubah", Inactive},
    {"cmdDel", -1, Kind::Button, 6870, 7500, 1050, 375, 0, "&Hapus ", Inactive},
    {"cmdGenSPT", -1, Kind::Button, 7980, 7500, 1200, 375, 0, "Posting &SPT", Plain},
    {"cmdClose", -1, Kind::Button, 9240, 7500, 1050, 375, 0, "&Keluar", Plain},
    {"cmdHelp", -1, Kind::Button, 10350, 7500, 1050, 375, 0, "&Help", Plain},
};
// Label9 has no name in its table row, so it is bound by its position in the vector that
// makeControls returns. Adding or moving rows above it in kListArea means changing this index.
constexpr std::size_t kPageSizeCaption = 3;  // the row of Label9

// The deletion's progress, in fraDel: Label10, Label7, the bar, lblDelete.
const ControlRow kProgress[] = {
    {"", -1, Kind::Label, 120, 120, 7770, 255, 0, "", Plain},
    {"", -1, Kind::Label, 120, 480, 900, 255, 0, "Progress :", Plain},
    {"pbDelete", -1, Kind::Progress, 1080, 465, 6120, 285, 0, "", Plain},
    {"", -1, Kind::Label, 7260, 480, 630, 255, 0, "", Plain},
};

}  // namespace

// The header controls are made on the window and bound by name first. fraDASKA has to be bound
// before buildCriteria, which places the criteria controls inside it.
void frmListLIRNQEL::build(Forms::FormWindow *me)
{
    // This font is the default makeControls gives each control in the table. Label4, Label5 and
    // Label7 get their own font afterwards.
    const QFont plain = Forms::font(QStringLiteral("Tahoma"), 8.25);
    Forms::makeControls(kHeader, me, &plain);
    FORMS_BIND(me, Label1), FORMS_BIND(me, Label4), FORMS_BIND(me, Label5), FORMS_BIND(me, Label6);
    FORMS_BIND(me, Label13), FORMS_BIND(me, imgPjk), FORMS_BIND(me, txtNPWP), FORMS_BIND(me, txtNmWP);
    FORMS_BIND(me, fraDASKA);
    Forms::setBackColor(Label1, kBand);
    Forms::setBackColor(Label6, QColor(0, 0, 160));
    Forms::setBackColor(Label13, QColor(255, 204, 0));
    // The icon is drawn at 48 by 48 pixels inside the 690 by 690 picture box of the table.
    imgPjk->setPicture(Pictures::icon(Pictures::Icon::Input).pixmap(48, 48));
    Label4->setText(il::kCaption);
    Label4->setFont(Forms::font(QStringLiteral("Tahoma"), 9.75, true));
    Label5->setFont(Forms::font(QStringLiteral("Tahoma"), 15.75, true));
    // White text on the dark band that Label1 and Label6 form behind these labels.
    for (QLabel *l : {Label4.data(), Label5.data()})
        Forms::setForeColor(l, Qt::white);
    buildCriteria();
    buildListArea(me);
}

void frmListLIRNQEL::buildCriteria()
{
    const QFont plain = Forms::font(QStringLiteral("Tahoma"), 8.25);
    Forms::makeControls(kCriteria, fraDASKA, &plain);
    QWidget *f = fraDASKA;
    // The seven check boxes are named chkFind0 to chkFind6 by the index column of their rows, so
    // chkFind[i] matches the Criterion enum.
    for (int i = 0; i < 7; ++i)
        Forms::bind(f, chkFind[static_cast<std::size_t>(i)], QStringLiteral("chkFind%1").arg(i));
    FORMS_BIND(f, dtThPjk), FORMS_BIND(f, txtCorrSeq), FORMS_BIND(f, cboJnsFktr), FORMS_BIND(f, dtTglFaktur);
    FORMS_BIND(f, txtNoSeri), FORMS_BIND(f, cboMsPjk), FORMS_BIND(f, cmbJenisLampiran), FORMS_BIND(f, txtWP);
    FORMS_BIND(f, cmdView);
    // The period criterion starts ticked, with its date and correction boxes enabled. The six
    // other value controls start disabled, on the information background. This tick comes before
    // the connects below, so chkFind_Click does not run for it during the build.
    chkFind[FindPeriod]->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{cboJnsFktr, dtTglFaktur, txtNoSeri, cboMsPjk,
                                                       cmbJenisLampiran, txtWP}) {
        w->setEnabled(false);
        Forms::setBackColor(w, infoBackground(w));
    }
    box(txtCorrSeq, Forms::SelectAllOnEntry);
    // Only digits and Backspace (8) pass. Any other key is set to 0 and dropped, so "-" or a
    // letter never reaches the box.
    onKeyPress(txtCorrSeq, [](int &key) {
        if (!((key >= '0' && key <= '9') || key == 8))
            key = 0;
    });
    box(txtWP, Forms::FreeText);
    box(txtNoSeri, Forms::FreeText);
    // toggled fires for ticks set from code as well as for clicks, so any later setChecked on
    // these boxes runs chkFind_Click.
    for (int i = 0; i < 7; ++i)
        connect(chkFind[static_cast<std::size_t>(i)], &QCheckBox::toggled, this, [this, i] { chkFind_Click(i); });
    // Every change of the period date or the correction text, typed or set from code, goes to
    // periodChanged or corrChanged.
    connect(dtThPjk, &QDateEdit::dateChanged, this, [this] { periodChanged(); });
    connect(txtCorrSeq, &QLineEdit::textChanged, this, [this] { corrChanged(); });
    onClick(cmdView, [this] { cmdView_Click(); });
}

void frmListLIRNQEL::buildListArea(Forms::FormWindow *me)
{
    const QFont plain = Forms::font(QStringLiteral("Tahoma"), 8.25);
    const std::vector<QWidget *> made = Forms::makeControls(kListArea, me, &plain);
    FORMS_BIND(me, lblJmlRec), FORMS_BIND(me, lvListDASK), FORMS_BIND(me, fraDel), FORMS_BIND(me, txtJmlData);
    FORMS_BIND(me, Label3), FORMS_BIND(me, lblPg), FORMS_BIND(me, Frame1), FORMS_BIND(me, chkSelAll);
    FORMS_BIND(me, cmdNew), FORMS_BIND(me, cmdEdit), FORMS_BIND(me, cmdDel), FORMS_BIND(me, cmdGenSPT);
    FORMS_BIND(me, cmdClose), FORMS_BIND(me, cmdHelp);
    FORMS_BIND_ARRAY(me, cmdFirstLast);
    FORMS_BIND_ARRAY(me, cmdNextPrevPg);
    Forms::bind(made[kPageSizeCaption], Label9);
    // The progress controls are made inside fraDel. The unnamed labels are bound by position (0 is
    // Label10, 1 is Label7, 3 is lblDelete), and the bar is bound by name.
    const std::vector<QWidget *> progress = Forms::makeControls(kProgress, fraDel, &plain);
    Forms::bind(progress[0], Label10), Forms::bind(progress[1], Label7), Forms::bind(progress[3], lblDelete);
    FORMS_BIND(fraDel, pbDelete);
    Label7->setFont(Forms::font(QStringLiteral("Tahoma"), 8.25, true, true));
    lblJmlRec->setText(il::kCountLabelBase);
    // The label grows with the window behind the list: its text stays at its
    // top, above the list.
    lblJmlRec->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Captions and widths come from the invoice list's column table, so it decides both the order
    // and the width of the columns.
    std::vector<Forms::ListColumn> columns;
    for (const il::ColumnRow &c : il::kColumns)
        columns.push_back({c.caption, static_cast<double>(c.width)});
    Forms::setColumns(lvListDASK, columns);
    // Table column numbers start at 1 and tree columns at 0, so table column 1 is tree column 0.
    for (const il::ColumnRow &c : il::kColumns) {
        if (c.hidden)
            lvListDASK->setColumnHidden(c.column - 1, true);
        if (c.captionAlignment)
            lvListDASK->headerItem()->setTextAlignment(c.column - 1, c.captionAlignment);
    }
    // Header sections count from 0, while lvListDASK_ColumnClick counts from 1, so section 0
    // arrives as column 1.
    connect(lvListDASK->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { lvListDASK_ColumnClick(section + 1); });
    // itemChanged fires for any change in any column, including rows filled from code. Only column
    // 0, which holds the ticks that cmdDel_Click reads, goes on to ticksChanged.
    connect(lvListDASK, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int column) {
        if (column == 0)
            ticksChanged();
    });

    // The box opens with the default page size, matching pageSize_'s starting value.
    txtJmlData->setText(QString::number(Core::kDefaultPageSize));
    Forms::setForeColor(txtJmlData, kBlue);
    box(txtJmlData, Forms::SelectAllOnEntry);
    // Enter (13) is dropped and acts as txtJmlData_Enter. All other keys pass to the box.
    onKeyPress(txtJmlData, [this](int &key) {
        if (key == 13) {
            key = 0;
            txtJmlData_Enter();
        }
    });

    // Label3's outline is drawn around lblPg, which sits inside it: 8520 to 10650 across within
    // 8490 to 10680.
    Label3->setFrameShape(QFrame::Box);
    lblPg->setText(il::kPageLabelBase);
    Forms::setForeColor(lblPg, kBlue);
    // Index 0 is the first-page and previous-page button, and index 1 the next-page and last-page
    // button, as in the table rows.
    for (int i = 0; i < 2; ++i) {
        onClick(cmdFirstLast[static_cast<std::size_t>(i)], [this, i] { cmdFirstLast_Click(i); });
        onClick(cmdNextPrevPg[static_cast<std::size_t>(i)], [this, i] { cmdNextPrevPg_Click(i); });
    }

    // Like the criteria boxes, toggled also fires when chkSelAll is set from code.
    connect(chkSelAll, &QCheckBox::toggled, this, [this] { chkSelAll_Click(); });

    cmdGenSPT->setToolTip(QStringLiteral("Posting Seluruh data pada masa tersebut."));
    onClick(cmdNew, [this] { cmdNew_Click(); });
    onClick(cmdEdit, [this] { cmdEdit_Click(); });
    onClick(cmdDel, [this] { cmdDel_Click(); });
    onClick(cmdGenSPT, [this] { cmdGenSPT_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
}
