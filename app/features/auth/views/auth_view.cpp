/*
 * Builds the authentication page: AuthHeader over a body area, both in one scrolling column, with
 * the body picked from the AuthProvider's state. The provider is attached on the next event-loop
 * turn. From then on every changed signal runs buildBody, which replaces the body only when the
 * wanted kind differs or the old widget is gone. The Complete state shows a spinner and asks the
 * navigator, one turn later, for the main route with the rest of the stack removed. On each resize
 * the header takes the height the page leaves it.
 */
#include "features/auth/views/auth_view.h"

#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "features/auth/major/views/major_selection_view.h"
#include "features/auth/otp/views/otp_by_google_view.h"
#include "features/auth/sign_in/views/sign_in_view.h"
#include "features/auth/sign_up/views/sign_up_view.h"
#include "features/auth/widgets/auth_header.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/widgets/progress_spinner.h"
#include "presentation/widgets/swipe_page_view.h"
#include "presentation/widgets/tab_controller.h"
#include "presentation/widgets/tab_strip.h"
#include "presentation/widgets/vertical_scroll_column.h"

#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace velora {

namespace {
constexpr int kBodyMargin = 15;
}

AuthView::AuthView(int initialTabIndex, QWidget* parent)
    : QWidget(parent)
    , m_initialTabIndex(initialTabIndex) {
    setObjectName(QStringLiteral("auth"));
    setAccessibleName(QStringLiteral("Autentikasi"));
    setAutoFillBackground(true);
    // The controller belongs to the page, not the body, so its index outlives body swaps;
    // createTabs starts new tabs at that index.
    m_tabs = new TabController(static_cast<int>(kTabLabels.size()), initialTabIndex, this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Header and form scroll as one page: a short window still reaches every button.
    auto* page = new VerticalScrollColumn(0, this);
    page->setObjectName(QStringLiteral("authPageScroll"));
    outer->addWidget(page);
    QVBoxLayout* column = page->column();
    m_header = new AuthHeader(page->content());
    column->addWidget(m_header);
    m_bodyArea = new QWidget(page->content());
    auto* bodyLayout = new QVBoxLayout(m_bodyArea);
    bodyLayout->setContentsMargins(kBodyMargin, kBodyMargin, kBodyMargin, kBodyMargin);
    column->addWidget(m_bodyArea, 1);

    // The page is built before it is placed on the navigator, and whoever opens it may still
    // be changing the session; the body is chosen once the current step has finished.
    QTimer::singleShot(0, this, &AuthView::attachToSession);
}

void AuthView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_header->fitPage(height());
}

// Checked in order: an unverified session gets Verification even if it also needs a major;
// verified, with no major needed and no user, gives Tabs.
AuthView::Body AuthView::bodyFor(const AuthProvider& auth) {
    if (!auth.isVerified()) {
        return Body::Verification;
    }
    if (auth.needsMajorSelection()) {
        return Body::MajorSelection;
    }
    if (!auth.user()) {
        return Body::Tabs;
    }
    return Body::Complete;
}

void AuthView::attachToSession() {
    // Attaches at most once, so changed is never connected twice; without an AppScope the body
    // area stays empty.
    if (m_auth || !AppScope::of(this)) {
        return;
    }
    m_auth = &AppScope::read<AuthProvider>(this);
    connect(m_auth, &AuthProvider::changed, this, &AuthView::buildBody);
    buildBody();
}

void AuthView::buildBody() {
    if (!m_auth) {
        return;
    }
    const Body wanted = bodyFor(*m_auth);
    // The same kind is built again when the old widget was deleted elsewhere, since the QPointer
    // then reads null.
    if (wanted != m_body || !m_bodyWidget) {
        if (m_bodyWidget) {
            // Deleted later: the notification that replaced it may come from inside it.
            m_bodyWidget->hide();
            // Clearing the parent takes it out of the body area's layout now, so the new body
            // never sits beside it while it waits for deletion.
            m_bodyWidget->setParent(nullptr);
            m_bodyWidget->deleteLater();
        }
        // The tab pointers belonged to the old body; only createTabs sets them again.
        m_tabStrip = nullptr;
        m_tabView = nullptr;
        m_body = wanted;
        m_bodyWidget = createBody(wanted);
        m_bodyArea->layout()->addWidget(m_bodyWidget);
        m_bodyWidget->show();
    }
    // Runs on every changed signal while Complete, even when the body stays; the contains check in
    // requestMainAfterFrame makes later requests do nothing once the page is gone.
    if (m_body == Body::Complete) {
        requestMainAfterFrame();
    }
}

QWidget* AuthView::createBody(Body body) {
    switch (body) {
    case Body::Verification:
        return new OtpByGoogleView(m_bodyArea);
    case Body::MajorSelection:
        return new MajorSelectionView(m_bodyArea);
    case Body::Tabs:
        return createTabs();
    case Body::Complete:
    case Body::None:
        break;
    }
    auto* holder = new QWidget(m_bodyArea);
    auto* centre = new QVBoxLayout(holder);
    centre->addWidget(new ProgressSpinner(holder), 0, Qt::AlignCenter);
    return holder;
}

QWidget* AuthView::createTabs() {
    auto* holder = new QWidget(m_bodyArea);
    holder->setObjectName(QStringLiteral("authTabs"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_tabStrip = new TabStrip(m_tabs, kTabLabels, holder);
    column->addWidget(m_tabStrip);

    m_tabView = new SwipePageView(holder);
    m_tabView->setObjectName(QStringLiteral("authTabView"));
    m_tabView->setVerticalWheelTurnsPages(false);
    m_tabView->setHeightFollowsPage(true);
    QPointer<SwipePageView> view = m_tabView;
    m_tabView->setPages({[view]() -> QWidget* { return new SignInView(view); },
                         [view]() -> QWidget* { return new SignUpView(view); }},
                        m_tabs->index());
    m_tabView->setTabController(m_tabs);
    column->addWidget(m_tabView, 1);
    return holder;
}

void AuthView::requestMainAfterFrame() {
    QPointer<AuthView> self(this);
    QTimer::singleShot(0, this, [self]() {
        // `self` is null if the page was deleted before the timer fired; the push happens only
        // while the navigator still holds the page, and removes it with the rest of the stack.
        Navigator* navigator = self ? Navigator::of(self) : nullptr;
        if (navigator && navigator->contains(self)) {
            navigator->pushNamedAndRemoveAll(AppRoutes::main);
        }
    });
}

} // namespace velora
