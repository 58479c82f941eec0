#pragma once

// The logo window: a child window of the main window without border or
// caption, white and disabled, placed by the main window. No handlers.

#include "UI/forms/Forms.h"

#include <QLabel>

class frmLogo : public Forms::Form {
    Q_OBJECT
public:
    frmLogo();
    static frmLogo &instance() { return Forms::instance<frmLogo>(); }

    QPointer<Forms::PictureBox> Image1;
    QPointer<QLabel> lblTitle;
    QPointer<QLabel> lblVersion;
    QPointer<QLabel> lblRights;

protected:
    void build(Forms::FormWindow *me) override;
};
