#pragma once

// A window's controls as a table: one row per control in creation order,
// with its name, index, kind, place and size in twips, maximum length,
// caption, style, help context number and hint text. makeControls() walks a
// table and makes the controls in a parent; the window then binds its
// members by name (bind()) and declares their behaviour. The creation order
// is the tab order: a window whose tab order differs states it with
// Forms::dialog::tabOrder.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstddef>
#include <vector>

class QFont;
class QLabel;

namespace Forms {

enum class Kind {
    Label,
    Box,     // an input box; its caption is its first text
    Locked,  // a read-only box in the read-only look
    Button,
    Masked,  // a masked box; its caption is the mask, "_" the prompt
    Date,    // a date picker; its caption is the display format (the short date when empty)
    Combo,
    Check,
    Option,  // a radio button; the options of one parent exclude each other
    Group,    // a group box; its caption is its title
    Frame,    // a sunken box around other controls (Flat: a plain one)
    Line,     // a sunken horizontal line
    List,     // a report-view list, one row selected, its headers clickable (unless PlainHeader)
    Picture,  // a picture control
    Progress, // a progress bar without text
    PageFirst,
    PagePrevious,
    PageNext,
    PageLast,  // the picture buttons of a paged list
};

enum Style : unsigned {
    Plain = 0,
    Right = 1,     // right-aligned text
    Centred = 2,
    Disabled = 4,  // disabled in the read-only look
    NoTab = 8,     // reached by a click, not by Tab
    Inactive = 16, // disabled with its own look
    Bold = 32,     // the table's font in bold
    Hidden = 64,
    Calendar = 128,  // a date picker with its calendar pop-up
    Required = 256,  // a caption followed by the red star of a required field
    Suffixed = 512,  // the index written after the name ("txtRef0"), not in brackets ("txtInput(0)")
    ParentFont = 1024,  // no font of its own: its parent's, whatever font the table gives
    Flat = 2048,         // a frame in a plain line, not sunken
    PlainHeader = 4096,  // a list whose header keeps the tree view's own: no clicks, its columns movable
};

struct ControlRow {
    const char *name;
    int index;  // of the control array, -1 for a control of its own
    Kind kind;
    double left, top, width, height;  // twips
    int length;                       // maximum length, 0 none
    const char *caption;
    unsigned style;
    long help = 0;  // help context number, 0 none
    const char *tip = nullptr;  // the hint shown over the control, none when null
};

// The object name of a row's control: its name, with its index when it has one.
QString nameOf(const ControlRow &row);

// Makes the controls of `rows` in `parent`, in row order, and gives them
// back in that order. With a font, every control gets it (in bold where the
// row says so).
std::vector<QWidget *> makeControls(const ControlRow *rows, std::size_t count, QWidget *parent,
                                    const QFont *font = nullptr);
template <std::size_t N>
std::vector<QWidget *> makeControls(const ControlRow (&rows)[N], QWidget *parent, const QFont *font = nullptr)
{
    return makeControls(rows, N, parent, font);
}

// The red star of a required field, or of the legend that explains it, in
// the bold of `font`, 150 x 255 twips at `left`, `top`.
QLabel *requiredStar(QWidget *parent, const QFont &font, double left, double top);

// Gives the controls of `rows` under `root` their help context numbers.
void setHelpContexts(const ControlRow *rows, std::size_t count, const QWidget *root);
template <std::size_t N>
void setHelpContexts(const ControlRow (&rows)[N], const QWidget *root)
{
    setHelpContexts(rows, N, root);
}

// Binds a member to the control of that name under `root` (null when there is none).
template <class T>
void bind(const QWidget *root, QPointer<T> &member, const QString &name)
{
    member = root->findChild<T *>(name);
}
// Binds the members of a control array to the controls of its rows under
// `root`: member i to the control `name` with index i, the index written as
// `style` says (after the name by default, in brackets without Suffixed).
template <class T, std::size_t N>
void bind(const QWidget *root, std::array<QPointer<T>, N> &members, const char *name, unsigned style = Suffixed)
{
    for (std::size_t i = 0; i < N; ++i)
        members[i] = root->findChild<T *>(nameOf({name, static_cast<int>(i), Kind::Label, 0, 0, 0, 0, 0, "", style}));
}
// Binds a member to a control made without a name.
template <class T>
void bind(QWidget *made, QPointer<T> &member)
{
    member = qobject_cast<T *>(made);
}

}  // namespace Forms

// Binds a member to the control named as the member is; for a control
// array, each member to the control of the array's name and its index.
#define FORMS_BIND(root, member) Forms::bind(root, member, QStringLiteral(#member))
#define FORMS_BIND_ARRAY(root, member) Forms::bind(root, member, #member)
