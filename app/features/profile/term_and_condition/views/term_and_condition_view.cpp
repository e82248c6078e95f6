/*
 * Shows the term and condition texts of the user provider's first entry, or a not-available line.
 * pageOpened finds the UserProvider, connects its changed signal to rebuild, then calls rebuild
 * and load in that order. Rebuild sets the loading switch while the provider is loading. Otherwise
 * it replaces the list content only when the texts differ from those on screen, then reports the
 * terms load state to the list. The list's retry action calls load again.
 */
#include "features/profile/term_and_condition/views/term_and_condition_view.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "features/profile/account_pages/account_page_styles.h"
#include "features/profile/account_pages/loading_switch.h"
#include "features/profile/account_pages/policy_section.h"
#include "presentation/providers/user_provider.h"
#include "presentation/widgets/list_load_view.h"
#include "presentation/widgets/themed_label.h"
#include "presentation/widgets/vertical_scroll_column.h"

#include <QVBoxLayout>

namespace velora {

TermAndConditionView::TermAndConditionView(QWidget* parent)
    : AccountPage(kTitle, parent) {
    setObjectName(QStringLiteral("termAndConditionView"));
    m_switch = new LoadingSwitch(this);
    // The retry callback holds a QPointer, so a retry after the view is gone does nothing.
    QPointer<TermAndConditionView> self(this);
    m_list = new ListLoadView({}, [self] {
        if (self) {
            self->load();
        }
    });
    m_switch->setContent(m_list);
    setBody(m_switch);
}

void TermAndConditionView::pageOpened() {
    m_user = stateObject<UserProvider>();
    if (m_user) {
        connect(m_user, &UserProvider::changed, this, &TermAndConditionView::rebuild);
    }
    rebuild();
    load();
}

void TermAndConditionView::load() {
    if (m_user) {
        // A failure leaves the list as it was; the page then says why, with "Coba Lagi".
        fireAndForget(m_user->getTermAndConditionText(), [](const std::exception&) {});
    }
}

void TermAndConditionView::rebuild() {
    if (m_user && m_user->isLoading()) {
        m_switch->setLoading(true);
        // While loading, the shown texts and content stay as they are behind the switch.
        return;
    }
    std::optional<Texts> texts;
    const QList<TermAndConditionModel> terms =
        m_user ? m_user->termAndConditions() : QList<TermAndConditionModel>();
    // An entry counts only if at least one of its two texts is non-empty; with both empty, texts
    // stays empty and the not-available line is shown.
    if (!terms.isEmpty() &&
        (!terms.first().termText.isEmpty() || !terms.first().conditionText.isEmpty())) {
        texts = Texts(terms.first().termText, terms.first().conditionText);
    }
    // m_built forces the first build, because an empty optional already equals the initial
    // m_shownTexts.
    if (!m_built || texts != m_shownTexts) {
        m_shownTexts = texts;
        m_list->setRows(buildContent(texts));
        m_built = true;
    }
    // "Not available" only once a load has found no text; a failure says why instead.
    const LoadState textLoad = m_user ? m_user->termsLoad() : LoadState();
    m_list->showStatus(textLoad,
                       texts.has_value() || (textLoad.hasSucceeded() && !textLoad.hasFailed()));
    m_switch->setLoading(false);
}

QWidget* TermAndConditionView::buildContent(const std::optional<Texts>& texts) {
    // A fresh widget is built on each call, so the caller swaps the whole page body.
    auto* scroll = new VerticalScrollColumn(0);
    scroll->column()->setContentsMargins(20, 20, 20, 20);
    if (texts) {
        scroll->column()->addWidget(
            new PolicySection(kTermHeading, &AccountPageStyles::titleLarge, texts->first));
        scroll->column()->addSpacing(20);
        scroll->column()->addWidget(
            new PolicySection(kConditionHeading, &AccountPageStyles::titleLarge, texts->second));
        // The trailing stretch keeps both sections at the top when the text is short.
        scroll->column()->addStretch(1);
    } else {
        auto* missing =
            new ThemedLabel(kMissingText, [](const AppTheme& theme) { return theme.bodyLarge; });
        missing->setObjectName(QStringLiteral("missingText"));
        missing->setAlignment(Qt::AlignCenter);
        missing->setWordWrap(true);
        // Stretches above and below centre the not-available line vertically.
        scroll->column()->addStretch(1);
        scroll->column()->addWidget(missing);
        scroll->column()->addStretch(1);
    }
    return scroll;
}

} // namespace velora
