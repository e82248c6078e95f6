#pragma once

#include <QString>

class QWidget;

namespace velora {

// Opens `address`, parsed as given, in the external default application. When the launcher
// answers that it did not open it and `context` is still on screen, the snack bar says
// "Could not launch " + address. Returns once the launcher has answered.
void openExternalLink(QWidget* context, const QString& address);

} // namespace velora
