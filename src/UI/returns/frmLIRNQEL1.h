#pragma once

// The attachment 1 view ("SPT KOVA QEL 1 - D.9.0.71.06") of the return open
// for work: on tab A the invoices of transaction kind 1, on tab B those of
// kind 2, each a paged list with its totals as the last posting stored them,
// and below the tabs the totals of A and B together. The window only reads.
//
// The period, correction and taxpayer are taken when the window loads; each
// list is opened at load and on Enter in its page-size box, and every page
// fill reads its query again. The rules, statements and row texts are
// Core::attachmentViews' (UI/core/returns/AttachmentViews.h).
//
// The attachment 2 view (frmLIRNQEL2) is one such list with its totals: the
// pieces both views are made of are AttachmentViewUi's, below.

#include "UI/core/returns/AttachmentViews.h"
#include "UI/forms/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <array>
#include <vector>

namespace AttachmentViewUi {

// Both views' outer width, and the width of their body (the tabs or the
// frame of the list), in twips.
constexpr double kWindowWidth = 13500;
constexpr double kBodyWidth = 13260;

// A row of three total boxes (DPP, PPN, PPn BM, left to right) with its
// caption at the left and the column captions above the boxes; the boxes
// are locked, right-aligned, blue on pale yellow, "0" at first.
std::array<QLineEdit *, 3> totalsRow(QWidget *parent, const QString &caption, double top);

// One paged invoice list of a view: the list, its row-count label, its
// page-size box, its page label and its four page buttons, and the rows it
// shows.
class ListPart {
public:
    explicit ListPart(Core::attachmentViews::Listing which) : which_(which) {}

    // Makes the controls in `parent` (a tab page or a frame `width` twips
    // wide), the list from `top`; the paging row under the list, from left to
    // right: first, previous, the page label, next, last. The buttons are
    // named as given, in that order.
    void build(QWidget *parent, double width, double top, const std::array<QString, 4> &buttonNames);
    // The page buttons, left to right: first, previous, next, last.
    const std::array<QPointer<QToolButton>, 4> &buttons() const { return buttons_; }

    // Runs the list's query for the return and shows page 1 (bare labels and
    // the box back to "25" without rows).
    void open(const Core::attachmentViews::Period &p);
    // Fills the shown page again.
    void showPage();
    // A page button.
    void step(Core::PageStep s);
    // Enter in the page-size box: its rules, then the list opened again and
    // the focus back in the box.
    void pageSizeEntered(Forms::Form &form);
    // The window closes: the record set goes.
    void close() { pages_.close(); }

    const Core::attachmentViews::InvoicePages &pages() const { return pages_; }

    QPointer<QTreeWidget> list;
    QPointer<QLabel> records;
    QPointer<QLineEdit> size;
    QPointer<QLabel> page;
    // "Tanggal Faktur" centred (left on tab B of attachment 1).
    bool dateCentred = true;

private:
    void align();

    Core::attachmentViews::Listing which_;
    Core::attachmentViews::Period period_;
    Core::attachmentViews::InvoicePages pages_;
    std::array<QPointer<QToolButton>, 4> buttons_;
};

// What both views are: a child window of fixed size with the header of the
// open return, the totals of its sheet and the buttons "&Cetak" (shown
// disabled: printing is not part of the program yet), "&Help" and "&Keluar".
class View : public Forms::Form {
    Q_OBJECT
public:
    View(const QString &name, const QString &caption, double height);

    QPointer<QLabel> lblMasa;
    QPointer<QLabel> lblPembetulan;
    QPointer<QLabel> lblNama;
    QPointer<QLabel> lblNPWP;
    QPointer<QPushButton> cmdCetak;
    QPointer<QPushButton> cmdHelp;
    QPointer<QPushButton> cmdClose;

    // The return the window shows (taken at load).
    const Core::attachmentViews::Period &period() const { return period_; }

    virtual void cmdHelp_Click() = 0;
    void cmdClose_Click() { Unload(); }

protected:
    // The emblem, the two titles, the box "KOVA" over "QEL <n>" and the
    // four labels of the return.
    void buildHeader(QWidget *me, const QString &title, const QString &heading, const QString &qel);
    // The three buttons at `top`.
    void buildCommands(QWidget *me, double top);
    // Takes the chosen return from the session and shows it in the header.
    void takeReturn();
    // The totals of the return's sheet in its boxes, by box index; without a
    // sheet the boxes keep their text.
    void showTotals(const std::vector<QLineEdit *> &boxes, Core::attachmentViews::Sheet sheet);
    // The help context number on the window, the controls and the buttons.
    void setHelpContext(std::vector<QWidget *> controls, long context);

    Core::attachmentViews::Period period_;
};

}  // namespace AttachmentViewUi

class frmLIRNQEL1 : public AttachmentViewUi::View {
    Q_OBJECT

    AttachmentViewUi::ListPart partA_{Core::attachmentViews::Listing::Lamp1A};
    AttachmentViewUi::ListPart partB_{Core::attachmentViews::Listing::Lamp1B};

public:
    frmLIRNQEL1();
    static frmLIRNQEL1 &instance() { return Forms::instance<frmLIRNQEL1>(); }

    QPointer<QTabWidget> SSTabLIRN1;
    QPointer<QTreeWidget> &lvLIRN1a = partA_.list;
    QPointer<QTreeWidget> &lvLIRN1b = partB_.list;
    QPointer<QLabel> &lblJmlReca = partA_.records;
    QPointer<QLabel> &lblJmlRecb = partB_.records;
    QPointer<QLineEdit> &txtJmlDataa = partA_.size;
    QPointer<QLineEdit> &txtJmlDatab = partB_.size;
    QPointer<QLabel> &lblPga = partA_.page;
    QPointer<QLabel> &lblPgb = partB_.page;
    // Tab A: 0 first, 1 last; tab B: 2 last, 3 first.
    std::array<QPointer<QToolButton>, 4> cmdFirstLast;
    // Tab A: 0 previous, 1 next; tab B: 2 next, 3 previous.
    std::array<QPointer<QToolButton>, 4> cmdNextPrevPg;
    // The nine totals, by the FormRecord field each shows
    // (Core::attachmentViews::totalFields).
    std::array<QPointer<QLineEdit>, 9> txtKOVALamp1;
    const AttachmentViewUi::ListPart &partA() const { return partA_; }
    const AttachmentViewUi::ListPart &partB() const { return partB_; }

    void LoadTotals();
    void OpenFakturA() { partA_.open(period_); }
    void OpenFakturB() { partB_.open(period_); }
    void ShowPageA() { partA_.showPage(); }
    void ShowPageB() { partB_.showPage(); }
    void SetHelpContext();

    void cmdFirstLast_Click(int index);
    void cmdNextPrevPg_Click(int index);
    void txtJmlDataa_KeyPress(int &keyAscii);
    void txtJmlDatab_KeyPress(int &keyAscii);
    void cmdHelp_Click() override;

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
    void Form_Unload(bool &cancel) override;
};
