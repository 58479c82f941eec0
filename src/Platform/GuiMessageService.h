#pragma once

#include "Platform/MessageService.h"

namespace Platform {

// Message boxes on screen (QMessageBox), with the buttons, icon and default
// button the style asks for.
class GuiMessageService : public MessageService {
public:
    int show(const QString &text, int style, const QString &title) override;
};

}  // namespace Platform
