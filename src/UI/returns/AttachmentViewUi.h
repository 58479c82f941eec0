#pragma once

// What the two attachment views (frmLIRNQEL1, frmLIRNQEL2) are made of: the
// row of totals, the paged invoice list with its page buttons and page-size
// box, the window both are, with the header of the open return and the
// command buttons, and the paged view both are declared as (PagedView: its
// lists, page buttons and total boxes). The rules, statements and row texts are
// Core::attachmentViews' (core/returns/AttachmentViews.h).

#include "core/returns/AttachmentViews.h"
#include "UI/forms/Forms.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace AttachmentViewUi {

// Both views' outer width, and the width of their body (the tabs or the
// frame of the list), in twips.
constexpr double kWindowWidth = 13500;
constexpr double kBodyWidth = 13260;

// The views' plain font (Tahoma 8.25).
QFont plainFont();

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
    // The page button that takes the step `s`.
    QToolButton *button(Core::PageStep s) const { return buttons_[static_cast<std::size_t>(s)]; }

    // Runs the list's query for the return and shows page 1 (bare labels and
    // the box back to "25" without rows).
    void open(const QString &npwp, const Platform::Period &p);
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
    // "Tanggal Faktur" centred (left on tab B of attachment 1); set before
    // build.
    bool dateCentred = true;

private:
    static constexpr std::size_t kColumnCount = 11;
    // How each column's caption and texts are aligned.
    std::array<Qt::Alignment, kColumnCount> alignments() const;
    // The rows' texts aligned as their columns.
    void align();

    Core::attachmentViews::Listing which_;
    QString npwp_;
    Platform::Period period_;
    Core::attachmentViews::InvoicePages pages_;
    std::array<QPointer<QToolButton>, 4> buttons_;
};

// What both views are: a child window of fixed size with the header of the
// open return, the totals of its sheet and the buttons "&Cetak" (the printed
// attachment of the return the window shows), "&Help" and "&Keluar".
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
    const QString &npwp() const { return npwp_; }
    const Platform::Period &period() const { return period_; }

    virtual void cmdCetak_Click() = 0;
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

    QString npwp_;
    Platform::Period period_;
};

// A view of `Lists` paged lists (on tabs or in a frame) and `Boxes` total
// boxes of the return's sheet. Its page buttons are numbered as the window
// names them (cmdFirstLast: the first and last pages; cmdNextPrevPg: the
// previous and next ones), each a button of one list; Enter in a list's
// page-size box opens that list again with the size entered.
template <std::size_t Lists, std::size_t Boxes>
class PagedView : public View {
public:
    std::array<QPointer<QToolButton>, 2 * Lists> cmdFirstLast;
    std::array<QPointer<QToolButton>, 2 * Lists> cmdNextPrevPg;

    // The totals of the return's sheet in the boxes; without a sheet the
    // boxes keep their text.
    void LoadTotals() { showTotals({totals_.begin(), totals_.end()}, sheet_); }
    // The help context number on the window, the lists, the page-size boxes,
    // the total boxes, the page buttons and the command buttons.
    void SetHelpContext()
    {
        std::vector<QWidget *> controls;
        for (const ListPart &p : parts_)
            controls.push_back(p.list);
        for (const ListPart &p : parts_)
            controls.push_back(p.size);
        controls.insert(controls.end(), totals_.begin(), totals_.end());
        controls.insert(controls.end(), cmdFirstLast.begin(), cmdFirstLast.end());
        controls.insert(controls.end(), cmdNextPrevPg.begin(), cmdNextPrevPg.end());
        setHelpContext(controls, helpContext_);
    }
    void cmdFirstLast_Click(int index) { step(firstLast_, index); }
    void cmdNextPrevPg_Click(int index) { step(nextPrev_, index); }

protected:
    // A page button: the list it belongs to and the step it takes.
    using PageButton = std::pair<std::size_t, Core::PageStep>;
    using PageButtons = std::array<PageButton, 2 * Lists>;

    // `firstLast` and `nextPrev`: what each of cmdFirstLast and cmdNextPrevPg
    // is, by its index.
    PagedView(const QString &name, const QString &caption, double height,
              const std::array<Core::attachmentViews::Listing, Lists> &lists, const PageButtons &firstLast,
              const PageButtons &nextPrev, Core::attachmentViews::Sheet sheet, long helpContext)
        : View(name, caption, height), parts_(makeParts(lists, std::make_index_sequence<Lists>())),
          firstLast_(firstLast), nextPrev_(nextPrev), sheet_(sheet), helpContext_(helpContext)
    {
    }

    // After the lists are built: takes their page buttons into cmdFirstLast
    // and cmdNextPrevPg and wires them and the page-size boxes.
    void wirePaging()
    {
        for (std::size_t i = 0; i < 2 * Lists; ++i) {
            cmdFirstLast[i] = parts_[firstLast_[i].first].button(firstLast_[i].second);
            cmdNextPrevPg[i] = parts_[nextPrev_[i].first].button(nextPrev_[i].second);
        }
        for (std::size_t i = 0; i < 2 * Lists; ++i) {
            const int index = static_cast<int>(i);
            onClick(cmdFirstLast[i], [this, index] { cmdFirstLast_Click(index); });
            onClick(cmdNextPrevPg[i], [this, index] { cmdNextPrevPg_Click(index); });
        }
        for (std::size_t i = 0; i < Lists; ++i)
            onKeyPress(parts_[i].size, [this, i](int &key) { pageSizeKeyPress(i, key); });
    }
    // A key in the page-size box of list `list`: Enter opens it again.
    void pageSizeKeyPress(std::size_t list, int &keyAscii)
    {
        if (keyAscii != 13)
            return;
        keyAscii = 0;
        parts_[list].pageSizeEntered(*this);
    }
    void Form_Unload(bool &) override
    {
        for (ListPart &p : parts_)
            p.close();
    }

    std::array<ListPart, Lists> parts_;
    // The total boxes, by the FormRecord field each shows
    // (Core::attachmentViews::totalFields).
    std::array<QPointer<QLineEdit>, Boxes> totals_;

private:
    template <std::size_t... I>
    static std::array<ListPart, Lists> makeParts(const std::array<Core::attachmentViews::Listing, Lists> &lists,
                                                 std::index_sequence<I...>)
    {
        return {ListPart(lists[I])...};
    }
    void step(const PageButtons &buttons, int index)
    {
        if (index >= 0 && index < static_cast<int>(buttons.size()))
            parts_[buttons[static_cast<std::size_t>(index)].first].step(buttons[static_cast<std::size_t>(index)].second);
    }

    PageButtons firstLast_;
    PageButtons nextPrev_;
    Core::attachmentViews::Sheet sheet_;
    long helpContext_;
};

}  // namespace AttachmentViewUi
