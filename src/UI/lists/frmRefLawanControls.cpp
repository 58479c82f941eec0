// The counterparty reference window's controls as designed, in four
// tables (the two frames, the entry, the list, the legend and commands), and
// their behaviour.

#include "UI/lists/frmRefLawan.h"

#include "UI/forms/ControlTable.h"
#include "UI/forms/CounterpartySupport.h"
#include "UI/forms/DialogDesign.h"
#include "UI/forms/ListView.h"

#include <QHeaderView>

namespace cp = Core::counterparty;

namespace {

// These help numbers go to the table rows and the window; kHelpAdd and kHelpEdit are given only to
// the first two commands.
constexpr long kHelpList = 1055;
constexpr long kHelpAdd = 1056;
constexpr long kHelpEdit = 1057;

using namespace Forms;  // the control table's row, kinds and styles

// These are the x positions of the entry's captions and boxes. The first invoice box spans 1500 to
// 2400, the "-" label starts at 1500 + 930 = 2430 and is 180 wide, and the second box starts at
// 1500 + 1140 = 2640.
constexpr double kLeft = 150, kBox = 1500;  // the captions and the boxes of the entry

// The frames of the entry and of the list, in the bold of the window's font.
const ControlRow kFrames[] = {
    {"Frame1", -1, Kind::Group, 120, 570, 9510, 2100, 0, "", Bold},
    {"fraListWP", -1, Kind::Group, 120, 3000, 9510, 4500, 0, "DAFTAR LAWAN TRANSAKSI", Bold},
};

// The entry, in Frame1.
const ControlRow kEntry[] = {
    {"", -1, Kind::Label, kLeft, 270, 1200, 255, 0, "N.P.W.P", Required},
    {"mskNPWP", -1, Kind::Masked, kBox, 240, 2100, 315, 0, frmRefLawan::kNumberMask, Plain, kHelpList},
    {"txtRef", 0, Kind::Box, kBox, 600, 7800, 315, 0, "", Suffixed, kHelpList},
    {"txtRef", 1, Kind::Box, kBox, 960, 7800, 315, 0, "", Suffixed, kHelpList},
    {"txtRef", 2, Kind::Box, kBox, 1320, 900, 315, 5, "", Suffixed, kHelpList},
    {"txtRef", 3, Kind::Box, 3900, 1320, 2100, 315, 15, "", Suffixed, kHelpList},
    {"txtRef", 4, Kind::Box, kBox, 1680, 900, 315, 5, "", Suffixed, kHelpList},
    {"txtRef", 5, Kind::Box, kBox + 1140, 1680, 600, 315, 3, "", Suffixed, kHelpList},
    {"", -1, Kind::Label, kLeft, 630, 1200, 255, 0, "Nama", Required},
    {"", -1, Kind::Label, kLeft, 990, 1200, 255, 0, "Alamat", Plain},
    {"", -1, Kind::Label, kLeft, 1350, 1200, 255, 0, "Kode Pos", Plain},
    {"", -1, Kind::Label, 3000, 1350, 1200, 255, 0, "Telepon", Plain},
    {"", -1, Kind::Label, kLeft, 1710, 1200, 255, 0, "Kode Faktur", Plain},
    {"", -1, Kind::Label, kBox + 930, 1710, 180, 255, 0, "-", Bold | Centred},
};

// The list, in fraListWP.
const ControlRow kList[] = {
    {"", -1, Kind::Label, kLeft, 300, 2400, 255, 0, "Pencarian Berdasarkan Nama :", Plain},
    {"txtNama", -1, Kind::Box, 2580, 270, 4200, 315, 50, "", Plain, kHelpList},
    {"txtJmlData", -1, Kind::Box, 8700, 270, 600, 315, 0, "", Hidden | ParentFont, kHelpList},  // the page size
    {"lvRef", -1, Kind::List, kLeft, 660, 9210, 3360, 0, "", Plain, kHelpList},
    {"chkSellAll", -1, Kind::Check, kLeft, 4080, 1500, 285, 0, "Pilih Semua", Plain, kHelpList},
    {"cmdFirstLast", 0, Kind::PageFirst, 5160, 4050, 360, 330, 0, "", Suffixed | ParentFont, kHelpList},
    {"cmdNextPrevPg", 0, Kind::PagePrevious, 5550, 4050, 360, 330, 0, "", Suffixed | ParentFont, kHelpList},
    {"lblPg", -1, Kind::Label, 5940, 4080, 2460, 285, 0, "", Centred},
    {"cmdNextPrevPg", 1, Kind::PageNext, 8430, 4050, 360, 330, 0, "", Suffixed | ParentFont, kHelpList},
    {"cmdFirstLast", 1, Kind::PageLast, 8820, 4050, 360, 330, 0, "", Suffixed | ParentFont, kHelpList},
};

// The legend and the commands (in the window's font); at opening only Tambah
// and Keluar are enabled.
const ControlRow kWindow[] = {
    {"", -1, Kind::Label, 120, 2730, 1000, 255, 0, "Keterangan :", Plain},
    {"", -1, Kind::Label, 1320, 2730, 2400, 255, 0, "Kolom Wajib Diisi", Plain},
    {"cmdAdd", -1, Kind::Button, 3630, 7590, 1140, 375, 0, "&Tambah", ParentFont, kHelpAdd},
    {"cmdEdit", -1, Kind::Button, 4830, 7590, 1140, 375, 0, "&Ubah", Inactive | ParentFont, kHelpEdit},
    {"cmdDelete", -1, Kind::Button, 6030, 7590, 1140, 375, 0, "&Hapus", Inactive | ParentFont, kHelpList},
    {"cmdSave", -1, Kind::Button, 7230, 7590, 1140, 375, 0, "&Simpan", Inactive | ParentFont, kHelpList},
    {"cmdClose", -1, Kind::Button, 8430, 7590, 1140, 375, 0, "&Keluar", ParentFont, kHelpList},
};

}  // namespace

void frmRefLawan::build(Forms::FormWindow *me)
{
    // This one font is passed to every table.
    const QFont plain = Forms::font(QStringLiteral("Tahoma"), 8.25);

    Forms::headingBand(me, QStringLiteral("REFERENSI LAWAN TRANSAKSI WAJIB PAJAK"), 9780);
    // The frames are made and bound first because the entry and list tables are created with
    // Frame1 and fraListWP as their parents.
    Forms::makeControls(kFrames, me, &plain);
    FORMS_BIND(me, Frame1);
    FORMS_BIND(me, fraListWP);
    Forms::makeControls(kEntry, Frame1, &plain);
    Forms::makeControls(kList, fraListWP, &plain);
    Forms::makeControls(kWindow, me, &plain);
    // The star sits at 1140, between "Keterangan :" (120 to 1120) and "Kolom Wajib Diisi" at 1320.
    Forms::requiredStar(me, plain, 1140, 2730);  // the legend's

    // Binding comes after all four tables have been made.
    FORMS_BIND(me, mskNPWP);
    FORMS_BIND_ARRAY(me, txtRef);
    FORMS_BIND(me, txtNama);
    FORMS_BIND(me, txtJmlData);
    FORMS_BIND(me, lvRef);
    FORMS_BIND(me, chkSellAll);
    FORMS_BIND_ARRAY(me, cmdFirstLast);
    FORMS_BIND_ARRAY(me, cmdNextPrevPg);
    FORMS_BIND(me, lblPg);
    FORMS_BIND(me, cmdAdd);
    FORMS_BIND(me, cmdEdit);
    FORMS_BIND(me, cmdDelete);
    FORMS_BIND(me, cmdSave);
    FORMS_BIND(me, cmdClose);
    // The hidden box holds the list's page size as text.
    txtJmlData->setText(QString::number(cp::kListPageSize));
    lblPg->setText(Core::kPageLabelBase);
    // The four columns come in the order that headerClicked numbers 0 to 3.
    Forms::setColumns(lvRef, {{"No. Urut", 800}, {"NPWP", 2000}, {"Nama Wajib Pajak", 5200}, {"Kode Faktur", 1440}});

    // Tab order: the entry top to bottom, Simpan after its last box, the
    // other commands, then the list.
    Forms::dialog::tabOrder({mskNPWP, txtRef[0], txtRef[1], txtRef[2], txtRef[3], txtRef[4], txtRef[5], cmdSave,
                             cmdAdd, cmdEdit, cmdDelete, cmdClose, txtNama, lvRef, chkSellAll});

    // Typing rules.
    box(mskNPWP, Forms::RuledBox);
    // Any key typed in the number box clears skip_, so checks resume once the user starts typing.
    onKeyPress(mskNPWP, [this](int &) { skip_ = false; });
    // The check on leaving can cancel the move. editingFinished, by contrast, only fills the
    // office code when there are 15 digits.
    onValidate(mskNPWP, [this](bool &cancel) { numberLeft(cancel); });
    connect(mskNPWP, &QLineEdit::editingFinished, this, [this] { numberFocusLost(); });
    box(txtRef[0], Forms::FreeText);
    box(txtRef[1], Forms::FreeText);
    for (int i : {2, 3, 4, 5}) {
        // The postal code, telephone and office code boxes take digits only, and the invoice
        // letters box takes capitals. Each key handler captures its own rule by value.
        const cp::KeyRule rule = i == 4 ? cp::KeyRule::Capitals : cp::KeyRule::Digits;
        box(txtRef[static_cast<std::size_t>(i)], Forms::RuledBox);
        onKeyPress(txtRef[static_cast<std::size_t>(i)], [rule](int &key) { key = cp::filterKey(rule, key); });
    }
    box(txtNama, Forms::SelectAllOnEntry);
    onKeyPress(txtNama, [this](int &key) {
        // Enter (13) in the search box is swallowed by setting the key to 0, and then runs the
        // search.
        if (key == 13) {
            key = 0;
            search();
        }
    });

    connect(lvRef->header(), &QHeaderView::sectionClicked, this, [this](int column) { headerClicked(column); });
    new CounterpartyUi::RowClickTicks(lvRef);
    // Only changes in column 0, where the check marks are, recount the ticks.
    connect(lvRef, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int column) {
        if (column == 0)
            ticksChanged();
    });
    // toggled is emitted on a programmatic setChecked as well, so AturTombolPilih's uncheck also
    // runs this handler.
    connect(chkSellAll, &QCheckBox::toggled, this, [this] { chkSellAll_Click(); });

    onClick(cmdFirstLast[0], [this] { firstPage(); });
    onClick(cmdNextPrevPg[0], [this] { previousPage(); });
    onClick(cmdNextPrevPg[1], [this] { nextPage(); });
    onClick(cmdFirstLast[1], [this] { lastPage(); });
    for (QToolButton *b : {cmdFirstLast[0], cmdFirstLast[1], cmdNextPrevPg[0], cmdNextPrevPg[1]})
        setCausesValidation(b, false);  // they take no focus: leaving a box is not at stake
    onClick(cmdAdd, [this] { cmdAdd_Click(); });
    onClick(cmdEdit, [this] { cmdEdit_Click(); });
    onClick(cmdDelete, [this] { cmdDelete_Click(); });
    onClick(cmdSave, [this] { cmdSave_Click(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
    setCausesValidation(cmdClose, false);  // Keluar leaves without the number's check
}

void frmRefLawan::SetHelpContext()
{
    // The window and the rows of the entry, list and command tables get help numbers; the frames
    // table is not passed here.
    HelpContextID = kHelpList;
    Forms::setHelpContexts(kEntry, me());
    Forms::setHelpContexts(kList, me());
    Forms::setHelpContexts(kWindow, me());
}
