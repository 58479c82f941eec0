#pragma once

// Keeps the controls of a resizable window in place when the window changes
// size: each registered control keeps its distances to the window's edges as
// its anchor flags say (clsAnchor, clsControl), and the window can be kept
// between a minimum and a maximum size.
//
// Use: make the manager when the window loads, set the limits (if any), hand
// it the window (setForm), then Add each control that follows the window's
// edges. From then on every activation and resize of the window is handled.
// All sizes are twips; a limit of -1 means none.

#include "UI/forms/Forms.h"
#include "UI/forms/clsControl.h"

#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include <memory>
#include <vector>

class clsLayoutManager : public QObject {
    Q_OBJECT
public:
    explicit clsLayoutManager(QObject *parent = nullptr);
    ~clsLayoutManager() override;

    void setMinimumWidth(qint16 twips) { minWidth_ = twips; }
    void setMinimumHeight(qint16 twips) { minHeight_ = twips; }
    void setMaximumWidth(qint16 twips) { maxWidth_ = twips; }
    void setMaximumHeight(qint16 twips) { maxHeight_ = twips; }
    // The window whose activation and resize the manager follows. A minimum
    // width, then a minimum height, is applied to it at once, each followed
    // by UpdateUIComponent.
    void setForm(Forms::Form *form);
    // Accepted and without effect: margins are always recorded as measured.
    void setMDIAdjustment(bool) {}

    // Registers a control of `parent`: records its place and margins, sets
    // its anchor flags and applies them once at once.
    void Add(Forms::Form *parent, QWidget *control, bool left, bool top, bool right, bool bottom);
    // Re-applies the anchor rules to every control, in the order of Add.
    void UpdateUIComponent();

    // What the manager holds (for the windows that use it).
    const std::vector<std::unique_ptr<clsControl>> &controls() const { return controls_; }
    qint16 MinimumWidth() const { return minWidth_; }
    qint16 MinimumHeight() const { return minHeight_; }
    qint16 MaximumWidth() const { return maxWidth_; }
    qint16 MaximumHeight() const { return maxHeight_; }

private:
    void formActivated();
    void formResized();
    // Whether the window's size can be set now (not minimised or maximised).
    bool resizable() const;
    // Brings the window within the limits set, each side on its own.
    void clampSize();

    QPointer<Forms::Form> form_;
    QMetaObject::Connection activated_;
    QMetaObject::Connection resized_;
    std::vector<std::unique_ptr<clsControl>> controls_;
    qint16 minWidth_ = -1;
    qint16 minHeight_ = -1;
    qint16 maxWidth_ = -1;
    qint16 maxHeight_ = -1;
    bool adjusting_ = false;
};
