/*
 * Shows a modal QMessageBox whose buttons, icon and default button are decoded from a style
 * number, and returns the answer code of the button pressed. buttonsFor pairs each Qt button with
 * its answer in the order the buttons are added, so show maps the clicked button back to its
 * answer by index. When no listed button was clicked, the escape answer stands in.
 */
#include "Platform/GuiMessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <utility>
#include <vector>

namespace Platform {

namespace {

using Button = std::pair<QMessageBox::StandardButton, int>;  // Qt's button, our answer

std::vector<Button> buttonsFor(int style)
{
    switch (mb::buttonsOf(style)) {
    case mb::OKCancel:
        return {{QMessageBox::Ok, mb::OK}, {QMessageBox::Cancel, mb::Cancel}};
    case mb::AbortRetryIgnore:
        return {{QMessageBox::Abort, mb::Abort}, {QMessageBox::Retry, mb::Retry}, {QMessageBox::Ignore, mb::Ignore}};
    case mb::YesNoCancel:
        return {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}, {QMessageBox::Cancel, mb::Cancel}};
    case mb::YesNo:
        return {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}};
    case mb::RetryCancel:
        return {{QMessageBox::Retry, mb::Retry}, {QMessageBox::Cancel, mb::Cancel}};
    case mb::OKOnly:
    default:
        return {{QMessageBox::Ok, mb::OK}};
    }
}

QMessageBox::Icon iconFor(int style)
{
    switch (mb::iconOf(style)) {
    case mb::Critical: return QMessageBox::Critical;
    case mb::Question: return QMessageBox::Question;
    case mb::Exclamation: return QMessageBox::Warning;
    case mb::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// DefaultButton3 wins over DefaultButton2; an index past the buttons falls back to the first. For
// example, DefaultButton3 with YesNo (2 buttons) gives 2, which is not below 2, so 0.
std::size_t defaultIndexFor(int style, std::size_t count)
{
    std::size_t index = 0;
    if (style & mb::DefaultButton3)
        index = 2;
    else if (style & mb::DefaultButton2)
        index = 1;
    return index < count ? index : 0;
}

}  // namespace

int GuiMessageService::show(const QString &text, int style, const QString &title)
{
    // A QPointer, so that it turns null if the active window is destroyed while the box runs its
    // event loop.
    QPointer<QWidget> previous = QApplication::activeWindow();
    QMessageBox box(previous);
    box.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    box.setTextFormat(Qt::PlainText);  // messages are shown as written, never as markup
    box.setText(text);
    box.setIcon(iconFor(style));

    const std::vector<Button> buttons = buttonsFor(style);
    std::vector<QPushButton *> pushButtons;
    QAbstractButton *escape = nullptr;
    // Escape answers Cancel when there is a Cancel button, otherwise the first button's answer,
    // e.g. OK for OKOnly or Yes for YesNo.
    int escapeAnswer = buttons.front().second;
    for (const Button &b : buttons) {
        QPushButton *pb = box.addButton(b.first);
        pushButtons.push_back(pb);
        if (b.second == mb::Cancel) {
            escape = pb;
            escapeAnswer = mb::Cancel;
        }
    }
    if (!escape)
        escape = pushButtons.front();
    box.setEscapeButton(escape);
    box.setDefaultButton(pushButtons[defaultIndexFor(style, pushButtons.size())]);

    box.exec();
    // Give the window back its activation (and so its focus), also where no
    // window manager does it.
    if (previous && previous->isVisible())
        previous->activateWindow();

    // When the clicked button is none of the added ones, the loop finds no match and the escape
    // answer is returned.
    QAbstractButton *clicked = box.clickedButton();
    for (std::size_t i = 0; i < pushButtons.size(); ++i) {
        if (clicked == pushButtons[i])
            return buttons[i].second;
    }
    return escapeAnswer;
}

}  // namespace Platform
