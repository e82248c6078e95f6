/*
 * Shows the bug report form: an intro heading, a text area and a send button inside a scroll
 * column. The button's press handler runs _sendReport, which checks the text, marks the page as
 * sending, awaits the user provider and reports the outcome in a snack bar. setSending keeps the
 * label and the press handler in step with the sending flag.
 */
#include "features/profile/bug_report/views/bug_report_view.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "core/ui/snack_bar_host.h"
#include "data/repositories/reply_texts.h"
#include "features/profile/account_pages/account_page_styles.h"
#include "features/profile/bug_report/widgets/report_text_area.h"
#include "presentation/providers/user_provider.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/refusal_focus.h"
#include "presentation/widgets/themed_label.h"
#include "presentation/widgets/vertical_scroll_column.h"

#include <QVBoxLayout>
#include <limits>

namespace velora {

BugReportView::BugReportView(UserModel user, QWidget* parent)
    : AccountPage(kTitle, parent)
    , m_user(std::move(user)) {
    setObjectName(QStringLiteral("bugReportView"));
    auto* scroll = new VerticalScrollColumn(0);
    QVBoxLayout* column = scroll->column();
    column->setContentsMargins(20, 20, 20, 20);
    column->addSpacing(30);
    auto* intro = new ThemedLabel(kIntro, &AccountPageStyles::titleSmall, scroll->content());
    intro->setAlignment(Qt::AlignCenter);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addSpacing(50);
    m_report = new ReportTextArea(kHint, scroll->content());
    column->addWidget(m_report);
    column->addSpacing(20);
    m_send =
        new PrimaryButton(kSendLabel, {}, std::numeric_limits<qreal>::max(), 8, scroll->content());
    column->addWidget(m_send);
    column->addStretch(1);
    // Submitting from the text area clicks the send button, so it takes the same path and has no
    // effect while sending.
    connect(m_report, &ReportTextArea::submitRequested, m_send, &QAbstractButton::click);
    setBody(scroll);
    // Sets the idle label and installs the first press handler.
    setSending(false);
}

void BugReportView::setSending(bool sending) {
    m_isSending = sending;
    m_send->setText(sending ? kSendingLabel : kSendLabel);
    // The two labels differ in length, so the layout is asked to remeasure the button.
    m_send->updateGeometry();
    if (sending) {
        // While sending, the button is given no press handler.
        m_send->setOnPressed({});
    } else {
        m_send->setOnPressed([this]() { fireAndForget(_sendReport()); });
    }
}

QCoro::Task<void> BugReportView::_sendReport() {
    if (m_isSending) {
        co_return;
    }
    const QString text = m_report->toPlainText().trimmed();
    if (text.isEmpty()) {
        showSnackBar(this, kEmptyText);
        co_return;
    }
    // The page may be destroyed during the await; self becomes null then and is checked before any
    // member is touched.
    QPointer<BugReportView> self(this);
    QPointer<UserProvider> provider = stateObject<UserProvider>();
    // Outside an application scope, nothing is sent and nothing is shown.
    if (!provider) {
        co_return;
    }
    // The outcome still reaches the window once the page has gone.
    QPointer<QWidget> scope = AppScope::of(this);
    setSending(true);
    UserBugReportModel report;
    report.userId = m_user.userId;
    report.reportText = text;
    report.feedbackStatus = UserBugReport::kPendingStatus;
    std::optional<QString> failure;
    try {
        co_await provider->sendBugReport(report);
    } catch (const std::exception& error) {
        // The snack bar text is built from kFailurePrefix and the caught error; kSentText is shown
        // otherwise.
        failure = ReplyTexts::failureSentenceAfter(kFailurePrefix, error);
    }
    showSnackBar(scope, failure.value_or(kSentText));
    if (!self) {
        co_return;
    }
    self->setSending(false);
    if (failure) {
        // The text stays in the field for another try.
        returnFocusAfterRefusal(self->m_report);
        co_return;
    }
    if (!self->isShown()) {
        co_return;
    }
    self->m_report->clear();
    // Pops only when this page is on top, so a page opened over it in the meantime is not closed.
    if (Navigator* navigator = Navigator::of(self); navigator && navigator->topPage() == self) {
        navigator->pop();
    }
}

} // namespace velora
