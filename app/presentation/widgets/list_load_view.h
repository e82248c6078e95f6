#pragma once

#include "presentation/widgets/list_load_status.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace velora {

class EmptyStateView;
class ProgressSpinner;
class RefreshFailedBar;
class RetryMessageView;

// The place of one list on a page. It shows the page's rows when there are any, and in their
// place a busy view while the list loads, the failure's sentence with "Coba Lagi" after a load
// failed, or the page's "nothing there" picture and text only after a load that succeeded and
// returned nothing. Rows kept after a failed reload get a line above them saying so, with
// "Coba Lagi". When the student comes back to the page while the list failed, it tries again.
class ListLoadView : public QWidget {
    Q_OBJECT
public:
    using Shown = ListLoadStatus::Shown;

    // The "nothing there" view; no text leaves the place blank.
    struct EmptyLook {
        QString picture;
        int pictureHeight = 0;
        QString text;
    };

    // `onRetry` re-runs the loads that failed, and only those.
    ListLoadView(EmptyLook empty, std::function<void()> onRetry, QWidget* parent = nullptr);

    // Puts the rows in place, the earlier rows going (later: a notification may come from inside
    // them). Null: no rows.
    void setRows(QWidget* rows);
    QWidget* rows() const { return m_rows; }
    void setEmptyLook(EmptyLook empty);
    // The page draws its rows as skeletons while they load, even before the first load: the
    // rows widget then stands in for the busy view.
    void setRowsShowWhileLoading(bool rowsShow) { m_rowsShowWhileLoading = rowsShow; }

    // Redraws for the loads as they now stand and whether the page has rows.
    void showStatus(const ListLoadStatus& status, bool hasRows);
    void showStatus(const LoadState& load, bool hasRows) {
        showStatus(ListLoadStatus::of(load), hasRows);
    }

    Shown shown() const { return m_shown; }
    // Runs `retry` when the list stands failed, with nothing on screen. The page calls it when it
    // is shown anew; a return to the page does it by itself.
    void reloadIfFailed();

    // What is on screen now; null when not shown.
    RetryMessageView* failureView() const;
    EmptyStateView* emptyView() const;
    ProgressSpinner* spinner() const;
    RefreshFailedBar* refreshFailedBar() const;

private:
    void retry();
    void replaceStatusView(QWidget* view);

    EmptyLook m_empty;
    std::function<void()> m_retry;
    QVBoxLayout* m_column = nullptr;
    RefreshFailedBar* m_refreshBar = nullptr;
    QPointer<QWidget> m_rows;
    QPointer<QWidget> m_statusView;
    Shown m_shown = Shown::Loading;
    QString m_shownFailure;
    bool m_rowsShowWhileLoading = false;
    bool m_hasStatus = false;
};

} // namespace velora
