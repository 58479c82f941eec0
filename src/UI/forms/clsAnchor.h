#pragma once

// The anchor flags of one control under a layout manager: which edges of its
// window the control keeps its distance to, and whether it stretches.
//   Left   true: keeps its distance to the left edge; false: to the right
//          edge, moving with it.
//   Top    the same for the top and bottom edges.
//   Right  true: its right edge keeps its distance to the window's right
//          edge by changing the control's width.
//   Bottom the same for the height.
// A new anchor keeps the control at the top left without stretching.

class clsAnchor {
public:
    void setLeft(bool value) { left_ = value; }
    bool Left() const { return left_; }
    void setTop(bool value) { top_ = value; }
    bool Top() const { return top_; }
    void setRight(bool value) { right_ = value; }
    bool Right() const { return right_; }
    void setBottom(bool value) { bottom_ = value; }
    bool Bottom() const { return bottom_; }

private:
    bool left_ = true;
    bool top_ = true;
    bool right_ = false;
    bool bottom_ = false;
};
