#pragma once

// The design the program's small dialogs share: a child window of fixed size
// in Tahoma 8.25, neither in the task bar nor with a minimise or maximise
// box; its command buttons in a row of the same height; its tab order, where
// it is not the order the controls are made in, given as one list. Header only: the forms framework's sources are listed one by
// one, and these few lines need no file of their own there.

#include "UI/forms/Forms.h"

#include <QPushButton>

#include <vector>

namespace Forms::dialog {

// The dialogs' font.
inline QFont plainFont() { return font(QStringLiteral("Tahoma"), 8.25); }

// A form's design as a fixed dialog of `width` x `height` twips; given the
// form's design_ in its constructor.
template <class Design>
void fixed(Design &design, const QString &caption, double width, double height)
{
    design.mdiChild = true;
    design.border = Border::FixedSingle;
    design.minButton = false;
    design.maxButton = false;
    design.showInTaskbar = false;
    design.caption = caption;
    design.width = width;
    design.height = height;
    design.font = plainFont();
    design.hasFont = true;
}

// The same design for a dialog that is only ever shown modally, a window of
// its own rather than a child of the main window.
template <class Design>
void modal(Design &design, const QString &caption, double width, double height)
{
    fixed(design, caption, width, height);
    design.mdiChild = false;
}

// A command button of a dialog, named, in the dialog's font, 375 twips high.
inline QPushButton *button(QWidget *parent, const QString &caption, const QString &name, double left, double top,
                           double width = 1140)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFont(plainFont());
    place(b, left, top, width, 375);
    return b;
}

// The tab order of a window whose order is not its controls' creation order
// (which is the tab order otherwise): each control after the one before it
// in the list.
inline void tabOrder(const std::vector<QWidget *> &controls)
{
    for (std::size_t i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

}  // namespace Forms::dialog
