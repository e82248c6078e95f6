/*
 * Hosts the main tab shell: a body area above a bottom navigation bar, with the selected tab's
 * page as the only page that exists. A tap on the bar deletes the old page and builds a new one
 * from its MainTabPage factory. Once the event loop runs, the view fetches media a single time. If
 * a flash banner exists and the view is still on the navigator, it shows the banner as a dialog
 * whose tap opens the banner's link outside.
 */
#include "features/main/views/main_view.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "data/models/banner_image_url.h"
#include "features/main/widgets/bottom_navigation_bar.h"
#include "features/main/widgets/flash_banner_popup.h"
#include "presentation/providers/media_provider.h"
#include "presentation/widgets/external_link.h"

#include <QTimer>
#include <QVBoxLayout>

namespace velora {

MainView::MainView(QWidget* parent)
    : QWidget(parent)
    , _pages(mainTabPages()) {
    setObjectName(QStringLiteral("main"));
    setAccessibleName(QStringLiteral("Menu utama"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bodyArea = new QWidget(this);
    m_body = new QVBoxLayout(bodyArea);
    m_body->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bodyArea, 1);
    m_bottomBar = new BottomNavigationBar(_pages, this);
    column->addWidget(m_bottomBar);
    connect(m_bottomBar, &BottomNavigationBar::tapped, this, &MainView::_onItemTapped);

    showPage(_selectedIndex);
    // The shell is built before the navigator places it: look for banners after that.
    QTimer::singleShot(0, this, [this]() { fireAndForget(_showImagePopup()); });
}

void MainView::_onItemTapped(int index) {
    // An out-of-range index or a tap on the current tab is ignored, so the open page is not
    // rebuilt and keeps its state.
    if (index < 0 || index >= _pages.size() || index == _selectedIndex) {
        return;
    }
    _selectedIndex = index;
    m_bottomBar->setCurrentIndex(index);
    showPage(index);
}

void MainView::showPage(int index) {
    if (m_currentPage) {
        // Deleted later: the tap that changed tabs may have come from inside the old page.
        m_currentPage->hide();
        m_body->removeWidget(m_currentPage);
        m_currentPage->deleteLater();
    }
    QWidget* page = _pages.at(index).build();
    m_body->addWidget(page);
    m_currentPage = page;
}

bool MainView::isMounted() const {
    const Navigator* navigator = Navigator::of(this);
    return navigator && navigator->contains(this);
}

QCoro::Task<> MainView::_showImagePopup() {
    // The QPointer becomes null if the view is destroyed while the coroutine waits. The checks
    // after each co_await rely on this.
    QPointer<MainView> self(this);
    // Without an AppScope above this widget, there is no provider to read, so no popup is shown.
    if (!AppScope::of(this)) {
        co_return;
    }
    MediaProvider& media = AppScope::read<MediaProvider>(this);
    co_await media.fetchMedia();
    // While the fetch was awaited, the view may have been destroyed or taken off the navigator;
    // either case ends here.
    if (!self || !self->isMounted()) {
        co_return;
    }
    const std::optional<MediaModel> banner = MediaProvider::flashBanner(media.media());
    if (!banner) {
        co_return;
    }
    const QString directUrl = banner->directUrl;
    // The tap callback captures the QPointer and a copy of the URL rather than `this`, so a tap
    // after the view is gone does nothing.
    auto* popup = new FlashBannerPopup(bannerImageUrl(*banner), [self, directUrl]() {
        if (self) {
            self->_handleTap(directUrl);
        }
    });
    // isMounted has just confirmed that a navigator exists, and no await lies between that check
    // and this line.
    Navigator* navigator = Navigator::of(self);
    co_await navigator->showDialog(popup, true);
}

void MainView::_handleTap(const QString& url) {
    openExternalLink(this, url);
}

} // namespace velora
