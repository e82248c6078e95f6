/*
 * Stacks the possible bodies of a paged page and switches between them: a centred spinner, a
 * centred message, a failure view with a retry, and the paged card grid under a bar that reports a
 * failed reload. Everything but the failure view is built once here, and a failure view is made
 * again only when its sentence changes.
 */
#include "features/book/widgets/paged_grid_body.h"

#include "features/book/widgets/centred_message.h"
#include "features/book/widgets/paged_card_grid.h"
#include "presentation/widgets/progress_spinner.h"
#include "presentation/widgets/refresh_failed_bar.h"
#include "presentation/widgets/retry_message_view.h"

#include <QVBoxLayout>

namespace velora {

PagedGridBody::PagedGridBody(int pageSize, QWidget* parent)
    : QStackedWidget(parent) {
    m_loading = new QWidget(this);
    (new QVBoxLayout(m_loading))->addWidget(new ProgressSpinner(m_loading), 0, Qt::AlignCenter);
    m_message = new CentredMessage(QString(), this);
    m_gridPage = new QWidget(this);
    auto* column = new QVBoxLayout(m_gridPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_reloadFailed = new RefreshFailedBar(
        [this] {
            // The bar reads m_reloadRetry at press time, so it runs the retry of the latest
            // showGrid, or nothing when that retry was empty.
            if (m_reloadRetry) {
                m_reloadRetry();
            }
        },
        m_gridPage);
    m_reloadFailed->hide();
    m_grid = new PagedCardGrid(pageSize, m_gridPage);
    column->addWidget(m_reloadFailed);
    column->addWidget(m_grid, 1);
    addWidget(m_loading);
    addWidget(m_message);
    addWidget(m_gridPage);
}

RetryMessageView* PagedGridBody::failureView() const {
    return currentWidget() == m_failure ? m_failure : nullptr;
}

QWidget* PagedGridBody::shownBody() const {
    // The grid page answers with the grid itself, not the holder that also carries the bar.
    return currentWidget() == m_gridPage ? m_grid : currentWidget();
}

void PagedGridBody::showLoading() {
    setCurrentWidget(m_loading);
}

void PagedGridBody::showMessage(const QString& text) {
    m_message->setText(text);
    m_message->setAccessibleName(text);
    setCurrentWidget(m_message);
}

void PagedGridBody::showFailure(const QString& sentence, std::function<void()> retry) {
    // Showing the same sentence again reuses the shown view, so the retry passed this time is
    // dropped and the first one stays.
    if (!m_failure || m_failure->text() != sentence) {
        auto* failure = new RetryMessageView(sentence, std::move(retry), false, this);
        addWidget(failure);
        if (m_failure) {
            // Later: its button may be the one whose press led here.
            m_failure->hide();
            m_failure->deleteLater();
        }
        m_failure = failure;
    }
    setCurrentWidget(m_failure);
}

void PagedGridBody::showGrid(const std::optional<QString>& reloadFailure,
                             std::function<void()> retry) {
    m_reloadRetry = std::move(retry);
    if (reloadFailure) {
        m_reloadFailed->setFailure(*reloadFailure);
    }
    m_reloadFailed->setVisible(reloadFailure.has_value());
    setCurrentWidget(m_gridPage);
}

} // namespace velora
