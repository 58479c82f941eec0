#include "UI/lists/frmRefLawan.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/ComError.h"
#include "Platform/MessageService.h"
#include "UI/forms/ListView.h"
#include "UI/lists/CounterpartySupport.h"
#include "UI/mdlLIRNQEL.h"

#include <QHeaderView>

#include <set>

namespace mb = Platform::mb;
namespace cp = Core::counterparty;
using namespace mdlLIRNQEL;

namespace {

constexpr long kHelpList = 1055;
constexpr long kHelpAdd = 1056;
constexpr long kHelpEdit = 1057;
const QString kNumberMask = QStringLiteral("##.###.###.#-###.###");

// The longest text each txtRef box takes (0: no limit of its own).
constexpr int kMaxLength[6] = {0, 0, 5, 15, 5, 3};

void show(const Core::Refusal &r) { Platform::MsgBox(r.text, r.style, r.title); }

}  // namespace

frmRefLawan::frmRefLawan() : Form(QStringLiteral("frmRefLawan"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::FixedSingle;
    design_.minButton = false;
    design_.maxButton = false;
    design_.caption = kCaption;
    design_.width = 9870;
    design_.height = 8520;
    setDesignFont(Forms::font(QStringLiteral("Tahoma"), 8.25));
}

void frmRefLawan::build(Forms::FormWindow *me)
{
    const QFont plain = Forms::font(QStringLiteral("Tahoma"), 8.25);
    const QFont bold = Forms::font(QStringLiteral("Tahoma"), 8.25, true);
    const QColor red(255, 0, 0);

    Forms::headingBand(me, QStringLiteral("REFERENSI LAWAN TRANSAKSI WAJIB PAJAK"), 9780);

    auto label = [&](QWidget *parent, const QString &text, double left, double top, bool required) {
        auto *l = new QLabel(text, parent);
        l->setFont(plain);
        Forms::place(l, left, top + 30, 1200, 255);
        if (required) {
            l->adjustSize();
            auto *star = new QLabel(QStringLiteral("*"), parent);
            star->setFont(bold);
            Forms::setForeColor(star, red);
            Forms::place(star, left + Forms::widthOf(l) + 30, top + 30, 150, 255);
        }
        return l;
    };

    // The entry area.
    Frame1 = new QGroupBox(me);
    Frame1->setFont(bold);
    Forms::place(Frame1, 120, 570, 9510, 2100);
    QWidget *f = Frame1;
    const double L = 150, B = 1500;
    label(f, QStringLiteral("N.P.W.P"), L, 240, true);
    mskNPWP = new Forms::MaskedBox(f);
    mskNPWP->setObjectName(QStringLiteral("mskNPWP"));
    mskNPWP->setFont(plain);
    mskNPWP->setMask(kNumberMask);
    mskNPWP->setPromptChar(QLatin1Char('_'));
    Forms::place(mskNPWP, B, 240, 2100, 315);
    for (int i = 0; i < 6; ++i) {
        auto *b = new QLineEdit(f);
        b->setObjectName(QStringLiteral("txtRef%1").arg(i));
        b->setFont(plain);
        if (kMaxLength[i] > 0)
            b->setMaxLength(kMaxLength[i]);
        txtRef[static_cast<std::size_t>(i)] = b;
    }
    label(f, QStringLiteral("Nama"), L, 600, true);
    Forms::place(txtRef[0], B, 600, 7800, 315);
    label(f, QStringLiteral("Alamat"), L, 960, false);
    Forms::place(txtRef[1], B, 960, 7800, 315);
    label(f, QStringLiteral("Kode Pos"), L, 1320, false);
    Forms::place(txtRef[2], B, 1320, 900, 315);
    label(f, QStringLiteral("Telepon"), 3000, 1320, false);
    Forms::place(txtRef[3], 3900, 1320, 2100, 315);
    label(f, QStringLiteral("Kode Faktur"), L, 1680, false);
    Forms::place(txtRef[4], B, 1680, 900, 315);
    auto *dash = new QLabel(QStringLiteral("-"), f);
    dash->setFont(bold);
    dash->setAlignment(Qt::AlignCenter);
    Forms::place(dash, B + 930, 1710, 180, 255);
    Forms::place(txtRef[5], B + 1140, 1680, 600, 315);

    // The legend.
    auto *note = new QLabel(QStringLiteral("Keterangan :"), me);
    note->setFont(plain);
    Forms::place(note, 120, 2730, 1000, 255);
    auto *star = new QLabel(QStringLiteral("*"), me);
    star->setFont(bold);
    Forms::setForeColor(star, red);
    Forms::place(star, 1140, 2730, 150, 255);
    auto *legend = new QLabel(QStringLiteral("Kolom Wajib Diisi"), me);
    legend->setFont(plain);
    Forms::place(legend, 1320, 2730, 2400, 255);

    // The list.
    fraListWP = new QGroupBox(QStringLiteral("DAFTAR LAWAN TRANSAKSI"), me);
    fraListWP->setFont(bold);
    Forms::place(fraListWP, 120, 3000, 9510, 4500);
    QWidget *g = fraListWP;
    auto *searchLabel = new QLabel(QStringLiteral("Pencarian Berdasarkan Nama :"), g);
    searchLabel->setFont(plain);
    Forms::place(searchLabel, L, 300, 2400, 255);
    txtNama = new QLineEdit(g);
    txtNama->setObjectName(QStringLiteral("txtNama"));
    txtNama->setFont(plain);
    txtNama->setMaxLength(50);
    Forms::place(txtNama, 2580, 270, 4200, 315);
    txtJmlData = new QLineEdit(QString::number(cp::kListPageSize), g);
    txtJmlData->setObjectName(QStringLiteral("txtJmlData"));
    Forms::place(txtJmlData, 8700, 270, 600, 315);
    txtJmlData->hide();

    lvRef = new QTreeWidget(g);
    lvRef->setObjectName(QStringLiteral("lvRef"));
    lvRef->setFont(plain);
    lvRef->setRootIsDecorated(false);
    lvRef->setUniformRowHeights(true);
    lvRef->setAllColumnsShowFocus(true);
    lvRef->setSelectionMode(QAbstractItemView::SingleSelection);
    lvRef->setSortingEnabled(false);
    Forms::setColumns(lvRef, {{"No. Urut", 800}, {"NPWP", 2000}, {"Nama Wajib Pajak", 5200}, {"Kode Faktur", 1440}});
    lvRef->header()->setSectionsClickable(true);
    lvRef->header()->setSectionsMovable(false);
    Forms::place(lvRef, L, 660, 9210, 3360);

    chkSellAll = new QCheckBox(QStringLiteral("Pilih Semua"), g);
    chkSellAll->setObjectName(QStringLiteral("chkSellAll"));
    chkSellAll->setFont(plain);
    Forms::place(chkSellAll, L, 4080, 1500, 285);

    // The page buttons, with the page label between previous and next.
    using CounterpartyUi::PageButton;
    cmdFirstLast[0] = CounterpartyUi::pageButton(g, PageButton::First, QStringLiteral("cmdFirstLast0"), 5160, 4050);
    cmdNextPrevPg[0] = CounterpartyUi::pageButton(g, PageButton::Previous, QStringLiteral("cmdNextPrevPg0"), 5550, 4050);
    lblPg = new QLabel(Core::kPageLabelBase, g);
    lblPg->setObjectName(QStringLiteral("lblPg"));
    lblPg->setFont(plain);
    lblPg->setAlignment(Qt::AlignCenter);
    Forms::place(lblPg, 5940, 4080, 2460, 285);
    cmdNextPrevPg[1] = CounterpartyUi::pageButton(g, PageButton::Next, QStringLiteral("cmdNextPrevPg1"), 8430, 4050);
    cmdFirstLast[1] = CounterpartyUi::pageButton(g, PageButton::Last, QStringLiteral("cmdFirstLast1"), 8820, 4050);

    // The commands; at opening only Tambah and Keluar are enabled.
    auto button = [&](const QString &caption, const QString &name, double left, bool enabled) {
        auto *b = new QPushButton(caption, me);
        b->setObjectName(name);
        b->setEnabled(enabled);
        Forms::place(b, left, 7590, 1140, 375);
        return b;
    };
    cmdAdd = button(QStringLiteral("&Tambah"), QStringLiteral("cmdAdd"), 3630, true);
    cmdEdit = button(QStringLiteral("&Ubah"), QStringLiteral("cmdEdit"), 4830, false);
    cmdDelete = button(QStringLiteral("&Hapus"), QStringLiteral("cmdDelete"), 6030, false);
    cmdSave = button(QStringLiteral("&Simpan"), QStringLiteral("cmdSave"), 7230, false);
    cmdClose = button(QStringLiteral("&Keluar"), QStringLiteral("cmdClose"), 8430, true);

    // Tab order: the entry top to bottom, Simpan after its last box, the
    // other commands, then the list.
    const std::vector<QWidget *> order = {mskNPWP,   txtRef[0], txtRef[1], txtRef[2], txtRef[3],  txtRef[4],
                                          txtRef[5], cmdSave,   cmdAdd,    cmdEdit,   cmdDelete,  cmdClose,
                                          txtNama,   lvRef,     chkSellAll};
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Typing rules.
    box(mskNPWP, Forms::RuledBox);
    onKeyPress(mskNPWP, [this](int &) { skip_ = false; });
    onValidate(mskNPWP, [this](bool &cancel) { numberLeft(cancel); });
    connect(mskNPWP, &QLineEdit::editingFinished, this, [this] { numberFocusLost(); });
    box(txtRef[0], Forms::FreeText);
    box(txtRef[1], Forms::FreeText);
    for (int i : {2, 3, 4, 5}) {
        const cp::KeyRule rule = i == 4 ? cp::KeyRule::Capitals : cp::KeyRule::Digits;
        box(txtRef[static_cast<std::size_t>(i)], Forms::RuledBox);
        onKeyPress(txtRef[static_cast<std::size_t>(i)], [rule](int &key) { key = cp::filterKey(rule, key); });
    }
    box(txtNama, Forms::SelectAllOnEntry);
    onKeyPress(txtNama, [this](int &key) {
        if (key == 13) {
            key = 0;
            search();
        }
    });

    connect(lvRef->header(), &QHeaderView::sectionClicked, this, [this](int column) { headerClicked(column); });
    new CounterpartyUi::RowClickTicks(lvRef);
    connect(lvRef, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int column) {
        if (column == 0)
            ticksChanged();
    });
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
    HelpContextID = kHelpList;
    std::vector<QWidget *> list = {mskNPWP, txtJmlData, txtNama, lvRef, chkSellAll, cmdFirstLast[0], cmdFirstLast[1],
                                   cmdNextPrevPg[0], cmdNextPrevPg[1], cmdClose, cmdDelete, cmdSave};
    for (QLineEdit *b : txtRef)
        list.push_back(b);
    for (QWidget *w : list)
        Forms::setHelpContext(w, kHelpList);
    Forms::setHelpContext(cmdAdd, kHelpAdd);
    Forms::setHelpContext(cmdEdit, kHelpEdit);
}

// Opens only for a taxpayer on file: what it stores belongs to one.
bool frmRefLawan::mayOpen() { return mdlLIRNQEL::TaxpayerOnFile(); }

void frmRefLawan::Form_Load()
{
    rs_.reset();
    page_ = 1;
    ticked_ = 0;
    mode_ = Mode::Idle;
    editedNumber_.clear();
    skip_ = false;
    SetHelpContext();
    CenterForm(*this);
    sortColumn_ = cp::ByNumber;
    descending_ = false;
    BukaData();
    ticked_ = 0;
    AturModeIsi(false, Forms::kReadOnlyColour);
}

void frmRefLawan::Form_Unload(bool &)
{
    rs_.reset();
    mode_ = Mode::Idle;
}

// ------------------------------------------------------------------ the list

void frmRefLawan::showRecordset(const Platform::RecordsetPtr &rs)
{
    rs_ = rs;
    if (!rs_ || !rs_->isOpen())
        return;  // the library has said why; the list keeps its rows
    if (rs_->RecordCount() <= 0) {
        lblPg->setText(Core::kPageLabelBase);
            lvRef->clear();
        return;
    }
    page_ = 1;
    TampilHalaman();
}

void frmRefLawan::BukaData()
{
    if (!isLoaded())
        return;
    showRecordset(cp::queryAll(gCon, *gLib, sortColumn_, descending_));
}

void frmRefLawan::TampilHalaman()
{
    if (!isLoaded())
        return;
    lvRef->clear();
    if (!rs_ || !rs_->isOpen() || rs_->RecordCount() <= 0)
        return;
    try {
        const std::vector<Core::ListRow> rows = cp::listPage(*rs_, page_);
        lblPg->setText(Core::pageLabel(Core::kPageLabelBase, page_,
                                       Core::pageCount(rs_->RecordCount(), cp::kListPageSize)));
        Forms::fillList(lvRef, rows, true);
    } catch (const std::exception &e) {
        Platform::MsgBox(Platform::errorDescription(e), mb::OKOnly);
    }
}

void frmRefLawan::afterRefill()
{
    if (mode_ != Mode::Idle)
        return;  // while adding or editing the count and the commands stay as they are
    ticked_ = 0;
    AturTombolPilih(0);
}

void frmRefLawan::toPage(long page)
{
    if (page <= 0)
        return;
    page_ = page;
    TampilHalaman();
    afterRefill();
}

namespace {

long pagesOf(const Platform::RecordsetPtr &rs)
{
    if (!rs || !rs->isOpen())
        return 0;
    return Core::pageCount(rs->RecordCount(), cp::kListPageSize);
}

}  // namespace

void frmRefLawan::firstPage() { toPage(Core::pageAfter(Core::PageStep::First, page_, pagesOf(rs_))); }

void frmRefLawan::previousPage() { toPage(Core::pageAfter(Core::PageStep::Previous, page_, pagesOf(rs_))); }

void frmRefLawan::nextPage() { toPage(Core::pageAfter(Core::PageStep::Next, page_, pagesOf(rs_))); }

void frmRefLawan::lastPage() { toPage(Core::pageAfter(Core::PageStep::Last, page_, pagesOf(rs_))); }

void frmRefLawan::search()
{
    if (!isLoaded())
        return;
    try {
        showRecordset(cp::searchByName(gCon, *gLib, txtNama->text(), cp::SearchOrder::Unordered));
        if (rs_ && rs_->isOpen())
            afterRefill();
    } catch (...) {
        // a search that fails ends without a message of its own
    }
}

void frmRefLawan::headerClicked(int column)
{
    switch (column) {
    case 0: break;
    case 1:
        sortColumn_ = cp::ByNumber;
        descending_ = !descending_;
        break;
    case 2:
        sortColumn_ = cp::ByName;
        descending_ = !descending_;
        break;
    default: return;  // "Kode Faktur": nothing
    }
    BukaData();
    if (rs_ && rs_->isOpen())
        afterRefill();
}

void frmRefLawan::ticksChanged()
{
    ticked_ = Forms::tickedCount(lvRef);
    AturTombolPilih(ticked_);
}

void frmRefLawan::chkSellAll_Click()
{
    if (!isLoaded())
        return;
    const bool all = chkSellAll->isChecked();
    Forms::tickAll(lvRef, all);
    ticked_ = all ? lvRef->topLevelItemCount() : 0;
    AturTombolPilih(ticked_);
}

void frmRefLawan::AturTombolPilih(int count)
{
    if (!isLoaded() || count < 0)
        return;
    if (count == 0) {
        cmdAdd->setEnabled(true);
        cmdEdit->setEnabled(false);
        cmdDelete->setEnabled(false);
        if (chkSellAll->isChecked())
            chkSellAll->setChecked(false);
    } else if (count == 1) {
        cmdAdd->setEnabled(false);
        cmdEdit->setEnabled(true);
        cmdDelete->setEnabled(true);
    } else {
        cmdAdd->setEnabled(false);
        cmdEdit->setEnabled(false);
        cmdDelete->setEnabled(true);
    }
}

// ------------------------------------------------------------------ the entry

void frmRefLawan::AturModeIsi(bool enabled, const QColor &colour)
{
    std::vector<QWidget *> fields = {mskNPWP};
    for (QLineEdit *b : txtRef)
        fields.push_back(b);
    for (QWidget *w : fields) {
        w->setEnabled(enabled);
        Forms::setBackColor(w, colour);
    }
    txtNama->clear();
    txtNama->setEnabled(!enabled);
    Forms::setBackColor(txtNama, colour == Forms::kReadOnlyColour ? QColor() : Forms::kReadOnlyColour);
}

void frmRefLawan::AktifkanIsian(bool enabled)
{
    mskNPWP->setEnabled(enabled);
    for (QLineEdit *b : txtRef)
        b->setEnabled(enabled);
}

void frmRefLawan::KosongkanIsian()
{
    for (QLineEdit *b : txtRef)
        b->clear();
    mskNPWP->setMask(QString());
    mskNPWP->clear();
    mskNPWP->setMask(kNumberMask);
}

void frmRefLawan::TampilLawan(const QString &number)
{
    try {
        const std::optional<cp::Stored> s = cp::load(gCon, *gLib, number);
        if (!s)
            return;
        mskNPWP->setText(s->number);
        editedNumber_ = s->number;
        txtRef[0]->setText(s->name);
        if (s->address)
            txtRef[1]->setText(*s->address);
        if (s->postalCode)
            txtRef[2]->setText(*s->postalCode);
        if (s->telephone)
            txtRef[3]->setText(*s->telephone);
        if (s->invoiceCode) {
            txtRef[4]->setText(s->invoiceCode->left(5));
            txtRef[5]->setText(s->invoiceCode->mid(6, 3));
        }
        AktifkanIsian(true);
        SetFocus(mskNPWP);
    } catch (...) {
        // a counterparty that cannot be read leaves the entry as it is
    }
}

QWidget *frmRefLawan::field(int index) const
{
    if (index == cp::Number)
        return mskNPWP;
    if (index >= cp::Name && index <= cp::OfficeCode)
        return txtRef[static_cast<std::size_t>(index - 1)];
    return nullptr;
}

void frmRefLawan::refuse(const Core::Refusal &r)
{
    show(r);
    if (isLoaded())
        SetFocus(field(r.focus));
}

cp::Draft frmRefLawan::draft() const
{
    cp::Draft d;
    d.number = mskNPWP->ClipText();
    d.name = txtRef[0]->text();
    d.address = txtRef[1]->text();
    d.postalCode = txtRef[2]->text();
    d.telephone = txtRef[3]->text();
    d.letters = txtRef[4]->text();
    d.officeCode = txtRef[5]->text();
    return d;
}

bool frmRefLawan::CekNPWP()
{
    if (const Core::Verdict refused = cp::checkNumberForSave(mskNPWP->ClipText())) {
        refuse(*refused);
        return true;
    }
    return false;
}

void frmRefLawan::numberLeft(bool &cancel)
{
    if (skip_)
        return;
    const QString digits = mskNPWP->ClipText();
    if (const Core::Verdict refused = cp::checkNumberOnLeave(digits)) {
        show(*refused);
        cancel = true;
        return;
    }
    txtRef[5]->setText(cp::officeCodeOf(digits));
}

void frmRefLawan::numberFocusLost()
{
    const QString digits = mskNPWP->ClipText();
    if (digits.size() == 15)
        txtRef[5]->setText(cp::officeCodeOf(digits));
}

// ------------------------------------------------------------------ the commands

void frmRefLawan::backToIdle(bool resetTicks)
{
    mode_ = Mode::Idle;
    editedNumber_.clear();
    AturModeIsi(false, Forms::kReadOnlyColour);
    KosongkanIsian();
    lvRef->setEnabled(true);
    cmdSave->setText(QStringLiteral("&Simpan"));
    cmdSave->setEnabled(false);
    cmdAdd->setText(QStringLiteral("&Tambah"));
    cmdEdit->setText(QStringLiteral("&Ubah"));
    if (resetTicks) {
        ticked_ = 0;
        AturTombolPilih(0);
    }
}

void frmRefLawan::startAdding()
{
    cmdSave->setText(QStringLiteral("&Simpan"));
    cmdSave->setEnabled(true);
    AktifkanIsian(true);
    SetFocus(mskNPWP);
    cmdAdd->setText(QStringLiteral("&Batal"));
    AturModeIsi(true, QColor());
    skip_ = true;
    lvRef->setEnabled(false);
    mode_ = Mode::Adding;
}

void frmRefLawan::cmdAdd_Click()
{
    if (!isLoaded())
        return;
    if (mode_ == Mode::Adding)
        backToIdle(false);  // "&Batal": the list is not queried again
    else
        startAdding();
}

void frmRefLawan::cmdEdit_Click()
{
    if (!isLoaded())
        return;
    if (mode_ == Mode::Editing) {  // "&Batal"
        backToIdle(false);
        BukaData();
        ticked_ = 0;
        AturTombolPilih(0);
        return;
    }
    const std::vector<QTreeWidgetItem *> ticked = Forms::tickedRows(lvRef);
    if (ticked.empty())
        return;
    AturModeIsi(true, QColor());
    cmdSave->setText(QStringLiteral("&Update"));
    cmdSave->setEnabled(true);
    const QString key = Forms::rowKey(ticked.front());
    editedNumber_ = key;
    mode_ = Mode::Editing;
    TampilLawan(key);
    cmdEdit->setText(QStringLiteral("&Batal"));
    cmdDelete->setEnabled(false);
    lvRef->setEnabled(false);
}

void frmRefLawan::cmdDelete_Click()
{
    if (!isLoaded())
        return;
    if (Platform::MsgBox(cp::kAskDelete, mb::YesNo + mb::Information, cp::kKonfirmasi) == mb::Yes) {
        // Each number once, in list order: one statement deletes all its rows.
        std::vector<QString> keys;
        std::set<QString> seen;
        for (QTreeWidgetItem *item : Forms::tickedRows(lvRef)) {
            const QString key = Forms::rowKey(item);
            if (seen.insert(key).second)
                keys.push_back(key);
        }
        int deleted = 0, notDeleted = 0;
        for (const QString &key : keys) {
            const cp::Change c = cp::remove(gCon, key);
            if (c.stored()) {
                ++deleted;
                continue;
            }
            ++notDeleted;
            if (c.result == cp::Change::Failed && c.report)
                show(*c.report);
        }
        if (!isLoaded())
            return;
        if (notDeleted == 0)
            Platform::MsgBox(cp::kDeleted, mb::Information, cp::kKonfirmasi);
        else
            Platform::MsgBox(cp::deletedCount(deleted, notDeleted), mb::Exclamation, cp::kKonfirmasi);
    }
    if (!isLoaded())
        return;
    BukaData();
    ticked_ = 0;
    AturTombolPilih(0);
}

void frmRefLawan::cmdSave_Click()
{
    if (!isLoaded() || mode_ == Mode::Idle)
        return;
    try {
        const cp::Draft d = draft();
        if (const Core::Verdict refused = cp::validate(d)) {
            refuse(*refused);
            return;
        }
        const bool editing = mode_ == Mode::Editing;
        if (const Core::Verdict refused =
                cp::checkDuplicate(gCon, *gLib, d.number, editing ? std::optional<QString>(editedNumber_) : std::nullopt)) {
            refuse(*refused);
            return;
        }
        const cp::Values values = cp::valuesOf(d);
        const cp::Change change = editing ? cp::update(gCon, values, editedNumber_) : cp::insert(gCon, values);
        if (!change.stored()) {
            // Nothing stored: the window stays in its mode with what was typed.
            if (change.report)
                show(*change.report);
            return;
        }
        if (!isLoaded())
            return;
        BukaData();
        if (editing) {
            Platform::MsgBox(cp::kUpdated, mb::Information, cp::kKonfirmasi);
            if (isLoaded())
                backToIdle(true);
            return;
        }
        const int answer = Platform::MsgBox(cp::kSavedAskNext, mb::YesNo + mb::Question, cp::kKonfirmasi);
        if (!isLoaded())
            return;
        if (answer == mb::Yes) {
            KosongkanIsian();
            SetFocus(mskNPWP);
            skip_ = true;
        } else {
            backToIdle(true);
        }
    } catch (const std::exception &e) {
        Platform::MsgBox(Platform::errorDescription(e), mb::OKOnly);
    }
}

void frmRefLawan::cmdClose_Click() { Unload(); }
