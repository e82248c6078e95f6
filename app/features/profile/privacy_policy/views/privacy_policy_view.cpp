/*
 * Shows the text of the first privacy policy held by the user provider, which is taken from the
 * app scope when the page opens. pageOpened connects the provider's change signal to rebuild,
 * rebuilds once, then starts a load. Each rebuild shows the loading switch while the provider
 * loads. Otherwise it takes the first policy's text, replaces the list rows only when that text
 * differs from what is shown, and passes the provider's load state to the list so it can show a
 * failure with a retry or the not-available text.
 */
#include "features/profile/privacy_policy/views/privacy_policy_view.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "features/profile/account_pages/loading_switch.h"
#include "features/profile/account_pages/policy_section.h"
#include "presentation/providers/user_provider.h"
#include "presentation/widgets/list_load_view.h"
#include "presentation/widgets/themed_label.h"
#include "presentation/widgets/vertical_scroll_column.h"

#include <QVBoxLayout>

namespace velora {

PrivacyPolicyView::PrivacyPolicyView(QWidget* parent)
    : AccountPage(kTitle, parent) {
    setObjectName(QStringLiteral("privacyPolicyView"));
    m_switch = new LoadingSwitch(this);
    QPointer<PrivacyPolicyView> self(this);
    // The retry callback holds the page through a guarded pointer, so a retry pressed after the
    // page is destroyed does nothing.
    m_list = new ListLoadView({}, [self] {
        if (self) {
            self->load();
        }
    });
    m_switch->setContent(m_list);
    setBody(m_switch);
}

void PrivacyPolicyView::pageOpened() {
    // The provider may be absent; every later use checks m_user, and without it the page builds
    // the not-available content with an empty load state.
    m_user = stateObject<UserProvider>();
    if (m_user) {
        connect(m_user, &UserProvider::changed, this, &PrivacyPolicyView::rebuild);
    }
    rebuild();
    load();
}

void PrivacyPolicyView::load() {
    if (m_user) {
        // A failure leaves the list as it was; the page then says why, with "Coba Lagi".
        fireAndForget(m_user->getPrivacyText(), [](const std::exception&) {});
    }
}

void PrivacyPolicyView::rebuild() {
    if (m_user && m_user->isLoading()) {
        m_switch->setLoading(true);
        return;
    }
    std::optional<QString> text;
    const QList<PrivacyPolicyModel> policies =
        m_user ? m_user->privacyPolicies() : QList<PrivacyPolicyModel>();
    // An empty text in the first policy counts as no text, so the not-available message appears
    // instead of a blank section.
    if (!policies.isEmpty() && !policies.first().privacyText.isEmpty()) {
        text = policies.first().privacyText;
    }
    // m_built forces the first build even though both text and m_shownText start as nullopt and
    // compare equal. After that, rows are replaced only when the text changes, so a provider
    // change that keeps the same text keeps the existing widgets.
    if (!m_built || text != m_shownText) {
        m_shownText = text;
        m_list->setRows(buildContent(text));
        m_built = true;
    }
    // "Not available" only once a load has found no text; a failure says why instead.
    const LoadState textLoad = m_user ? m_user->privacyLoad() : LoadState();
    // The second argument is true when text exists, or when the last load succeeded and did not
    // fail. For example, no text after a failed load passes false.
    m_list->showStatus(textLoad,
                       text.has_value() || (textLoad.hasSucceeded() && !textLoad.hasFailed()));
    m_switch->setLoading(false);
}

QWidget* PrivacyPolicyView::buildContent(const std::optional<QString>& text) {
    const auto headingStyle = [](const AppTheme& theme) { return theme.titleMedium; };
    auto* scroll = new VerticalScrollColumn(0);
    scroll->column()->setContentsMargins(20, 20, 20, 20);
    if (text) {
        scroll->column()->addWidget(new PolicySection(kHeading, headingStyle, *text));
    } else {
        auto* heading = new ThemedLabel(kHeading, [headingStyle](const AppTheme& theme) {
            return headingStyle(theme).withWeight(QFont::Bold);
        });
        heading->setWordWrap(true);
        scroll->column()->addWidget(heading);
        scroll->column()->addSpacing(10);
        auto* missing =
            new ThemedLabel(kMissingText, [](const AppTheme& theme) { return theme.bodyLarge; });
        missing->setObjectName(QStringLiteral("missingText"));
        missing->setAlignment(Qt::AlignCenter);
        missing->setWordWrap(true);
        scroll->column()->addWidget(missing);
    }
    scroll->column()->addStretch(1);
    return scroll;
}

} // namespace velora
