/*
 * Keeps one selected index between 0 and length-1, with length at least 1. For example, length 0
 * with initial index 5 gives length 1 and index 0.
 */
#include "presentation/widgets/tab_controller.h"

#include <algorithm>

namespace velora {

TabController::TabController(int length, int initialIndex, QObject* parent)
    : QObject(parent)
    , m_length(std::max(1, length))
    , m_index(std::clamp(initialIndex, 0, m_length - 1)) {}

void TabController::animateTo(int index) {
    const int clamped = std::clamp(index, 0, m_length - 1);
    if (clamped == m_index) {
        return;
    }
    m_index = clamped;
    Q_EMIT indexChanged(m_index);
}

} // namespace velora
