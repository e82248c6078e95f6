/*
 * Finds, once, the page a card sits on, and afterwards answers only while that page is still on
 * its navigator. The constructor walks up from the card to the first widget marked by `markHost`
 * or listed as a navigator entry. Both pointers are guarded, so a destroyed navigator or page
 * reads as closed.
 */
#include "features/book/widgets/card_page_guard.h"

#include "core/ui/navigator.h"

namespace velora {

namespace {
const char* const kHostProperty = "veloraCardHost";
} // namespace

void CardPageGuard::markHost(QWidget* page) {
    page->setProperty(kHostProperty, true);
}

CardPageGuard::CardPageGuard(const QWidget* card)
    : m_navigator(Navigator::of(card)) {
    if (!m_navigator) {
        return;
    }
    const QList<QWidget*> entries = m_navigator->entryWidgets();
    // The walk starts at the card itself. If nothing matches, the page stays null and the guard
    // never reports it open.
    for (QWidget* w = const_cast<QWidget*>(card); w; w = w->parentWidget()) {
        if (w->property(kHostProperty).toBool() || entries.contains(w)) {
            m_page = w;
            break;
        }
    }
}

bool CardPageGuard::pageIsOpen() const {
    return m_navigator && m_page && m_navigator->contains(m_page);
}

Navigator* CardPageGuard::navigator() const {
    return pageIsOpen() ? m_navigator.data() : nullptr;
}

QWidget* CardPageGuard::page() const {
    return pageIsOpen() ? m_page.data() : nullptr;
}

} // namespace velora
