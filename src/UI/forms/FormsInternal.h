#pragma once

// Helpers shared by the source files of the forms framework (Controls.cpp,
// Form.cpp, Behaviour.cpp). Private to src/UI/forms: the rest of the program
// includes "UI/forms/Forms.h" only.

#include "Platform/ComError.h"
#include "Platform/Twips.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <typeindex>
#include <vector>

class QMainWindow;
class QMdiArea;
class QWidget;

namespace Forms {

class Form;

namespace detail {

// The error number of "Invalid property value".
constexpr uint32_t kInvalidPropertyValue = 0x800A017C;

// What the whole program shares: the MDI host, the forms made so far, the one
// instance of each form class, the End action and the help handler.
struct Globals {
    QPointer<QMainWindow> host;
    QPointer<QMdiArea> area;
    std::vector<Form *> forms;
    std::map<std::type_index, Form *> instances;
    std::function<void(int)> endAction;
    std::function<void(long)> helpHandler;
    bool ended = false;
    int exitCode = 0;
};

// The one Globals of the program (defined in Form.cpp).
Globals &globals();

inline int px(double twips) { return Platform::twipsToPixels(twips); }

[[noreturn]] inline void invalidProperty()
{
    throw Platform::ComError(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
}

// Selects the whole text of a box: a line edit, a spin box, an editable combo
// box or a text edit; nothing for other controls (defined in Behaviour.cpp).
void selectWholeText(QWidget *w);

}  // namespace detail

}  // namespace Forms
