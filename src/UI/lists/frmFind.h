#pragma once

// The counterparty pick dialog ("DAFTAR LAWAN TRANSAKSI"): a modal dialog
// in which the user of the invoice entry dialog picks a counterparty by its
// name. It lists every counterparty ten at a time (the page buttons page
// through the list or the search result), searches by name on Enter in the
// search box, and hands back the selected row on "&Pilih" or a double click.
// It has no Cancel button: its close box ends it without a choice.
//
// Entry point for the entry dialog (and the tests):
//
//   std::optional<QString> frmFind::Pick()
//
// shows the dialog modally, each time afresh (the full list, an empty search
// box, no row ticked), and returns when it has closed:
//   - after Pilih: the chosen counterparty as Core::counterparty::handBack
//     gives it: its 15-digit number, ";" and its name as listed. The number
//     holds no ";", so the caller splits the text at its FIRST ";" only
//     (Core::counterparty::splitHandBack): the rest, further ";" included, is
//     the name;
//   - after the close box: nothing, and the caller keeps what it had.
// Pick() must not be called while the dialog is already shown.

#include "Platform/DataAccess.h"
#include "Platform/Outcome.h"
#include "UI/forms/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <array>
#include <optional>

class frmFind : public Forms::Form {
    Q_OBJECT
public:
    frmFind();
    static frmFind &instance() { return Forms::instance<frmFind>(); }

    static std::optional<QString> Pick();

    QPointer<QLineEdit> txtNmWP;
    QPointer<QTreeWidget> lvFind;
    QPointer<QPushButton> cmdPilih;
    QPointer<QPushButton> cmdFind;  // hidden: its action is the search
    QPointer<QLabel> lblPg;
    // 0 first page, 1 last page; 0 previous page, 1 next page.
    std::array<QPointer<QToolButton>, 2> cmdFirstLast;
    std::array<QPointer<QToolButton>, 2> cmdNextPrevPg;
    QPointer<QLineEdit> txtJmlData;  // hidden: the page size

    long currentPage() const { return page_; }
    int tickedCount() const { return ticked_; }
    // What the last showing handed back (see Pick()).
    std::optional<QString> choice() const { return choice_; }

    void SetHelpContext();
    // Rebuilds the list's columns and fills the current page.
    void TampilHalaman();
    void cmdFind_Click();
    void cmdPilih_Click();
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();

    static inline const QString kCaption = QStringLiteral("DAFTAR LAWAN TRANSAKSI");

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool &cancel) override;

private:
    // The steps of the dialog's activation: the help numbers, the caption,
    // the full list.
    void start();
    void showRecordset(const Platform::Result<Platform::RecordsetPtr> &rs);
    void toPage(long page);
    void ticksChanged();
    // Pilih by the number of ticked rows.
    void updatePilih();
    void pick();

    Platform::RecordsetPtr rs_;
    long page_ = 1;
    int ticked_ = 0;
    bool started_ = false;
    std::optional<QString> choice_;
};
