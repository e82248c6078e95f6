#pragma once

#include <QWidget>
#include <functional>

namespace velora {

// The desktop's back action (Alt+Left, the keyboard's Back key) while the keyboard focus is
// inside `screen`; it runs `onBack` instead of leaving the page.
void installPlatformBackAction(QWidget* screen, std::function<void()> onBack);

} // namespace velora
