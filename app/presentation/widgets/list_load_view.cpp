/*
 * Keeps one column: a holder for the refresh-failed bar on top, then the rows widget, then a
 * status view (spinner, retry message or empty view) that showStatus swaps as the status changes.
 * The retry buttons and a return to the page all lead to retry, which runs the page's callback on
 * a later turn of the event loop.
 */
#include "presentation/widgets/list_load_view.h"

#include "presentation/widgets/empty_state_view.h"
#include "presentation/widgets/page_revisit_watch.h"
#include "presentation/widgets/progress_spinner.h"
#include "presentation/widgets/refresh_failed_bar.h"
#include "presentation/widgets/retry_message_view.h"

#include <QTimer>
#include <QVBoxLayout>

namespace velora {

namespace {
constexpr int kBarMargin = 16;
} // namespace

ListLoadView::ListLoadView(EmptyLook empty, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent)
    , m_empty(std::move(empty))
    , m_retry(std::move(onRetry)) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto* barHolder = new QVBoxLayout();
    barHolder->setContentsMargins(kBarMargin, 0, kBarMargin, 8);
    m_refreshBar = new RefreshFailedBar([this] { retry(); }, this);
    m_refreshBar->hide();
    barHolder->addWidget(m_refreshBar);
    m_column->addLayout(barHolder);
    auto* watch = new PageRevisitWatch(this);
    connect(watch, &PageRevisitWatch::revisited, this, &ListLoadView::reloadIfFailed);
}

void ListLoadView::setRows(QWidget* rows) {
    if (m_rows == rows) {
        return;
    }
    if (m_rows) {
        m_rows->hide();
        m_column->removeWidget(m_rows);
        m_rows->deleteLater();
    }
    m_rows = rows;
    if (rows) {
        // Index 1 puts the rows right under the bar holder and ahead of any status view, and
        // stretch 1 lets them take the free height.
        m_column->insertWidget(1, rows, 1);
        // Visibility follows the state last shown, so new rows appear or stay hidden correctly
        // before the next showStatus.
        rows->setVisible(m_shown == Shown::Rows ||
                         (m_shown == Shown::Loading && m_rowsShowWhileLoading));
    }
}

void ListLoadView::setEmptyLook(EmptyLook empty) {
    const bool changed = empty.text != m_empty.text || empty.picture != m_empty.picture;
    m_empty = std::move(empty);
    if (changed && m_shown == Shown::Empty) {
        m_hasStatus = false; // draw the new look at the next status
    }
}

void ListLoadView::showStatus(const ListLoadStatus& status, bool hasRows) {
    const Shown shown = status.shownFor(hasRows);
    const QString failure = status.failure().value_or(QString());
    const bool refreshFailed = status.refreshFailed(hasRows);
    if (refreshFailed) {
        m_refreshBar->setFailure(failure);
    }
    // The bar is updated on every call, also when the status view is kept as it is.
    m_refreshBar->setVisible(refreshFailed);

    // The status view is kept when the shown state repeats (for Failed, only with the same
    // sentence), so a running spinner is not rebuilt. A status cleared by setEmptyLook never
    // counts as the same.
    const bool same =
        m_hasStatus && shown == m_shown && (shown != Shown::Failed || failure == m_shownFailure);
    m_shown = shown;
    m_shownFailure = failure;
    m_hasStatus = true;
    const bool rowsShow =
        shown == Shown::Rows || (shown == Shown::Loading && m_rowsShowWhileLoading);
    // Rows visibility is set before the early return because the rows or the skeleton setting may
    // have changed since the last call.
    if (m_rows) {
        m_rows->setVisible(rowsShow);
    }
    if (same) {
        return;
    }
    switch (shown) {
    case Shown::Rows:
        replaceStatusView(nullptr);
        break;
    case Shown::Loading:
        // Rows drawn as skeletons stand in for the spinner, so the status view is only removed.
        if (rowsShow && m_rows) {
            replaceStatusView(nullptr);
        } else {
            auto* holder = new QWidget;
            auto* centre = new QVBoxLayout(holder);
            centre->setContentsMargins(0, 32, 0, 32);
            centre->addWidget(new ProgressSpinner(holder), 0, Qt::AlignCenter);
            replaceStatusView(holder);
        }
        break;
    case Shown::Failed:
        replaceStatusView(new RetryMessageView(failure, [this] { retry(); }));
        break;
    case Shown::Empty:
        // With no text, a blank widget still replaces the previous view, so an old spinner or
        // message goes away.
        replaceStatusView(
            m_empty.text.isEmpty()
                ? new QWidget
                : new EmptyStateView(m_empty.picture, m_empty.pictureHeight, m_empty.text));
        break;
    }
}

void ListLoadView::replaceStatusView(QWidget* view) {
    if (m_statusView) {
        // Later: the press that led here may still be running in its button.
        m_statusView->hide();
        m_column->removeWidget(m_statusView);
        m_statusView->deleteLater();
    }
    m_statusView = view;
    if (view) {
        m_column->addWidget(view, 1);
    }
}

void ListLoadView::retry() {
    // With this view as context, the queued call is dropped if the view is destroyed first.
    // Without a callback nothing happens.
    if (m_retry) {
        // After the press has returned: the retry redraws this view.
        QTimer::singleShot(0, this, [this] { m_retry(); });
    }
}

void ListLoadView::reloadIfFailed() {
    if (m_shown == Shown::Failed) {
        retry();
    }
}

RetryMessageView* ListLoadView::failureView() const {
    return m_shown == Shown::Failed ? qobject_cast<RetryMessageView*>(m_statusView.data())
                                    : nullptr;
}

EmptyStateView* ListLoadView::emptyView() const {
    // For an empty look without text, the view is a plain widget, and the cast yields null.
    return m_shown == Shown::Empty ? qobject_cast<EmptyStateView*>(m_statusView.data()) : nullptr;
}

ProgressSpinner* ListLoadView::spinner() const {
    // When rows stand in while loading, there is no status view, so this gives null.
    return m_shown == Shown::Loading && m_statusView ? m_statusView->findChild<ProgressSpinner*>()
                                                     : nullptr;
}

RefreshFailedBar* ListLoadView::refreshFailedBar() const {
    return m_refreshBar->isHidden() ? nullptr : m_refreshBar;
}

} // namespace velora
