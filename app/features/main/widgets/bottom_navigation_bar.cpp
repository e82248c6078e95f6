/*
 * Lays out one BottomNavigationItem per tab in a row where every item gets equal stretch, and
 * re-emits each item's click as tapped(index). setCurrentIndex keeps the highlight in step with
 * the selected tab. The bar paints the theme background with a faint line along its top edge.
 */
#include "features/main/widgets/bottom_navigation_bar.h"

#include "features/main/widgets/bottom_navigation_item.h"
#include "presentation/themes/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace velora {

BottomNavigationBar::BottomNavigationBar(const QList<MainTabPage>& tabs, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < tabs.size(); ++i) {
        auto* item = new BottomNavigationItem(tabs.at(i).label, tabs.at(i).iconAsset, this);
        connect(item, &QAbstractButton::clicked, this, [this, i]() { Q_EMIT tapped(i); });
        row->addWidget(item, 1);
        m_items << item;
    }
    // The first tab starts highlighted.
    setCurrentIndex(0);
}

// Stores the index unchecked; an index outside 0..count()-1 leaves every item unselected.
void BottomNavigationBar::setCurrentIndex(int index) {
    m_current = index;
    for (int i = 0; i < m_items.size(); ++i) {
        m_items.at(i)->setSelected(i == index);
    }
}

void BottomNavigationBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::current().bottomNavigationBackground);
    // The toolkit's bar casts a shadow on the page above it.
    painter.fillRect(QRect(0, 0, width(), 1), QColor(0, 0, 0, 30));
}

} // namespace velora
