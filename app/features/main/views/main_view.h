#pragma once

#include "features/main/main_tab_pages.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace velora {

class BottomNavigationBar;

// The tab shell of "/main": the selected tab's page above the bottom navigation bar. Only the
// selected page exists; choosing another tab makes its page anew. After its first frame the
// shell loads the banners and shows the active flash banner, if any, once in a pop-up.
class MainView : public QWidget {
    Q_OBJECT
public:
    explicit MainView(QWidget* parent = nullptr);

    int selectedIndex() const { return _selectedIndex; }
    QWidget* currentPage() const { return m_currentPage; }
    BottomNavigationBar* bottomBar() const { return m_bottomBar; }

    void _onItemTapped(int index);
    // Opens a banner's link; tells the user when the launcher could not open it.
    void _handleTap(const QString& url);

private:
    QCoro::Task<> _showImagePopup();
    void showPage(int index);
    // Still on the navigator's stack (not only alive).
    bool isMounted() const;

    int _selectedIndex = 0;
    QList<MainTabPage> _pages;
    QVBoxLayout* m_body = nullptr;
    QPointer<QWidget> m_currentPage;
    BottomNavigationBar* m_bottomBar = nullptr;
};

} // namespace velora
