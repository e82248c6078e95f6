/*
 * Passes each event to the owner's handler first; QWidget's own handling runs when the handler
 * declines or none is attached.
 */
#include "top_level_widget.h"

namespace velora {

TopLevelWidget::TopLevelWidget(EventHandler handler)
    : handler_(std::move(handler)) {
    setObjectName(QStringLiteral("velora_main_window"));
}

bool TopLevelWidget::event(QEvent* event) {
    if (handler_ && handler_(event)) {
        return true;
    }
    return QWidget::event(event);
}

} // namespace velora
