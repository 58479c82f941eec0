#pragma once

// One control registered with a layout manager: its window, the control, the
// position and margins recorded when it was registered (twips, 16-bit) and
// its anchor flags.

#include "UI/forms/clsAnchor.h"

#include <QPointer>
#include <QWidget>
#include <QtGlobal>

namespace Forms {
class Form;
}

class clsControl {
public:
    void setParent(Forms::Form *parent) { parent_ = parent; }
    Forms::Form *Parent() const { return parent_; }
    void setControl(QWidget *control) { control_ = control; }
    QWidget *Control() const { return control_; }
    // The recorded left and top position.
    void setLeft(qint16 value) { left_ = value; }
    qint16 Left() const { return left_; }
    void setTop(qint16 value) { top_ = value; }
    qint16 Top() const { return top_; }
    // The recorded margins: window width - control left - control width, and
    // window height - control top - control height.
    void setRight(qint16 value) { right_ = value; }
    qint16 Right() const { return right_; }
    void setBottom(qint16 value) { bottom_ = value; }
    qint16 Bottom() const { return bottom_; }
    // The anchor flags, owned by the control entry.
    void setAnchor(const clsAnchor &anchor) { anchor_ = anchor; }
    clsAnchor &Anchor() { return anchor_; }
    const clsAnchor &Anchor() const { return anchor_; }

    // Re-applies the anchor rules to the control:
    //   1. Left false: Left = window width - control width - Right; the
    //      control's left is set to it.
    //   2. Top false: the same for the top.
    //   3. Right true: control width = window width - control left - Right.
    //   4. Bottom true: the same for the height.
    // Sizes are outer sizes in twips. A step whose value cannot be set (out
    // of the 16-bit range, a negative size, a control gone) is skipped.
    void UpdateUIComponentStatus();

private:
    Forms::Form *parent_ = nullptr;
    QPointer<QWidget> control_;
    qint16 left_ = 0;
    qint16 top_ = 0;
    qint16 right_ = 0;
    qint16 bottom_ = 0;
    clsAnchor anchor_;
};
