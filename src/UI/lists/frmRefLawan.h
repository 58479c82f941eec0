#pragma once

// The counterparty reference window ("REFERENSI LAWAN TRANSAKSI"): keeps
// the counterparties of PARTNER_INFO, all of them, whatever taxpayer is
// signed in. The upper area enters one counterparty, the lower area lists
// all of them a page of 14 at a time, with a search by name, check marks
// and "Pilih Semua"; the commands follow the number of ticked rows.
//
// Modes: idle (the list in use, the entry empty and locked), adding
// (Tambah; "&Batal" ends it) and editing (Ubah with one ticked row; "&Batal"
// ends it). Simpan checks the entry and inserts or updates the row; a
// success is said, and the mode changes, only when the statement really
// stored the change: a refused statement keeps the window in its mode with
// the values typed. Hapus deletes the ticked rows of the shown page.
//
// The rules and statements are Core::counterparty's (core/lists/Counterparty.h).
// The window's parts:
//   frmRefLawan.cpp          loading, the list, the entry, the commands
//   frmRefLawanControls.cpp  the control tables, their behaviour, help numbers

#include "Platform/DataAccess.h"
#include "core/lists/Counterparty.h"
#include "UI/forms/Forms.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <array>

class frmRefLawan : public Forms::Form {
    Q_OBJECT
public:
    frmRefLawan();
    static frmRefLawan &instance() { return Forms::instance<frmRefLawan>(); }

    enum class Mode { Idle, Adding, Editing };

    QPointer<QGroupBox> Frame1;
    QPointer<Forms::MaskedBox> mskNPWP;
    // 0 name, 1 address, 2 postal code, 3 telephone, 4 invoice code letters,
    // 5 tax office code.
    std::array<QPointer<QLineEdit>, 6> txtRef;
    QPointer<QGroupBox> fraListWP;
    QPointer<QLineEdit> txtNama;
    QPointer<QTreeWidget> lvRef;
    QPointer<QCheckBox> chkSellAll;
    // 0 first page, 1 last page; 0 previous page, 1 next page.
    std::array<QPointer<QToolButton>, 2> cmdFirstLast;
    std::array<QPointer<QToolButton>, 2> cmdNextPrevPg;
    QPointer<QLabel> lblPg;
    QPointer<QLineEdit> txtJmlData;  // hidden: the page size
    QPointer<QPushButton> cmdAdd;
    QPointer<QPushButton> cmdEdit;
    QPointer<QPushButton> cmdDelete;
    QPointer<QPushButton> cmdSave;
    QPointer<QPushButton> cmdClose;

    Mode mode() const { return mode_; }
    long currentPage() const { return page_; }
    int sortColumn() const { return sortColumn_; }
    bool descending() const { return descending_; }
    int tickedCount() const { return ticked_; }
    // The number of the row loaded for editing, as loaded.
    QString editedNumber() const { return editedNumber_; }
    // While set, leaving the number box runs no check.
    bool skipsNumberCheck() const { return skip_; }

    void SetHelpContext();
    // All counterparties in the chosen order, page 1.
    void BukaData();
    // The current page of the listed rows into the list.
    void TampilHalaman();
    // The commands by the number of ticked rows.
    void AturTombolPilih(int count);
    void AturModeIsi(bool enabled, const QColor &colour);
    void AktifkanIsian(bool enabled);
    void KosongkanIsian();
    // Loads one counterparty into the entry.
    void TampilLawan(const QString &number);
    // Checks the number box for a save; true when it is refused (after its message).
    bool CekNPWP();

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    // The four page buttons.
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    // Enter in the search box.
    void search();
    // A click on a column header (0 to 3).
    void headerClicked(int column);

    static inline const QString kCaption = QStringLiteral("REFERENSI LAWAN TRANSAKSI");
    // The mask of the number box.
    static constexpr const char *kNumberMask = "##.###.###.#-###.###";

protected:
    void build(Forms::FormWindow *me) override;
    bool mayOpen() override;
    void Form_Load() override;
    void Form_Unload(bool &cancel) override;

private:
    // The refill of a page button, a search or a header click.
    void afterRefill();
    // Lists the query from its page 1: counts its rows; a count that fails
    // leaves the list as it is and its pages with no command.
    void showList(const Core::counterparty::ListQuery &query);
    long pagesListed() const;
    void toPage(long page);
    void backToIdle(bool resetTicks);
    void startAdding();
    void ticksChanged();
    void chkSellAll_Click();
    void numberLeft(bool &cancel);
    void numberFocusLost();
    Core::counterparty::Draft draft() const;
    // The field of an index the refusals name (counterparty::EntryField).
    QWidget *control(int index) const override;

    Core::counterparty::ListQuery query_;
    bool listed_ = false;  // the last listing's count was read
    long records_ = 0;     // its rows
    long page_ = 1;
    int sortColumn_ = Core::counterparty::ByNumber;
    bool descending_ = false;
    int ticked_ = 0;
    Mode mode_ = Mode::Idle;
    QString editedNumber_;
    bool skip_ = false;
};
