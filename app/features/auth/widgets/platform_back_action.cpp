#include "features/auth/widgets/platform_back_action.h"

#include <QKeySequence>
#include <QShortcut>

namespace velora {

void installPlatformBackAction(QWidget* screen, std::function<void()> onBack) {
    auto* shortcut = new QShortcut(screen);
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Back);
    keys.append(QKeySequence(Qt::Key_Back));
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, screen, [action = std::move(onBack)]() {
        // The action may replace the screen that owns the shortcut: run a copy.
        const std::function<void()> copy = action;
        copy();
    });
}

} // namespace velora
