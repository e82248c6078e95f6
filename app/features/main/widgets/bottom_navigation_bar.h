#pragma once

#include "features/main/main_tab_pages.h"

#include <QList>
#include <QWidget>

namespace velora {

class BottomNavigationItem;

// The shell's bar of tabs: one item per tab, every label shown, the selected one highlighted.
class BottomNavigationBar : public QWidget {
    Q_OBJECT
public:
    BottomNavigationBar(const QList<MainTabPage>& tabs, QWidget* parent = nullptr);

    void setCurrentIndex(int index);
    int currentIndex() const { return m_current; }
    BottomNavigationItem* item(int index) const { return m_items.value(index); }
    int count() const { return static_cast<int>(m_items.size()); }

Q_SIGNALS:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<BottomNavigationItem*> m_items;
    int m_current = -1;
};

} // namespace velora
