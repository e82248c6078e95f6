#pragma once

#include "features/auth/widgets/auth_header.h"
#include "presentation/widgets/swipe_page_view.h"
#include "presentation/widgets/tab_strip.h"

#include <QPointer>
#include <QWidget>

namespace velora {

class AuthHeader;
class AuthProvider;
class SwipePageView;
class TabController;
class TabStrip;

// The authentication page: the blue header and under it whatever the session calls for: the
// verification page, the major choice, the Sign In / Sign Up tabs, or, once the user is
// complete, a spinner while the tab shell ("/main") replaces everything.
class AuthView : public QWidget {
    Q_OBJECT
public:
    enum class Body { None, Verification, MajorSelection, Tabs, Complete };
    static inline const QStringList kTabLabels{QStringLiteral("Sign In"),
                                               QStringLiteral("Sign Up")};

    explicit AuthView(int initialTabIndex, QWidget* parent = nullptr);

    int initialTabIndex() const { return m_initialTabIndex; }
    TabController& tabController() const { return *m_tabs; }
    Body currentBody() const { return m_body; }
    QWidget* body() const { return m_bodyWidget; }
    AuthHeader* header() const { return m_header; }
    // While the tabs are shown; null otherwise.
    TabStrip* tabStrip() const { return m_tabStrip; }
    SwipePageView* tabView() const { return m_tabView; }

    // The body the session's state calls for; the first rule that holds wins.
    static Body bodyFor(const AuthProvider& auth);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void attachToSession();
    void buildBody();
    QWidget* createBody(Body body);
    QWidget* createTabs();
    void requestMainAfterFrame();

    int m_initialTabIndex;
    TabController* m_tabs = nullptr;
    AuthHeader* m_header = nullptr;
    QWidget* m_bodyArea = nullptr;
    QPointer<AuthProvider> m_auth;
    Body m_body = Body::None;
    QPointer<QWidget> m_bodyWidget;
    QPointer<TabStrip> m_tabStrip;
    QPointer<SwipePageView> m_tabView;
};

} // namespace velora
