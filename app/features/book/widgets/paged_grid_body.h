#pragma once

#include <QStackedWidget>
#include <functional>
#include <optional>

namespace velora {

class CentredMessage;
class PagedCardGrid;
class RefreshFailedBar;
class RetryMessageView;

// The body of a book page that pages through cards: a spinner while the first load runs, the
// failure with "Coba Lagi" when it failed, one centred message ("nothing found"), or the paged
// grid, with a line above it when reloading its cards failed.
class PagedGridBody : public QStackedWidget {
    Q_OBJECT
public:
    explicit PagedGridBody(int pageSize, QWidget* parent = nullptr);

    PagedCardGrid* grid() const { return m_grid; }
    RefreshFailedBar* refreshFailedBar() const { return m_reloadFailed; }
    // Null unless a failure is shown.
    RetryMessageView* failureView() const;
    // What is shown: the spinner, the message, the failure or the grid itself.
    QWidget* shownBody() const;

    void showLoading();
    void showMessage(const QString& text);
    void showFailure(const QString& sentence, std::function<void()> retry);
    // Shows the grid; with a failure, the line above it says that reloading failed.
    void showGrid(const std::optional<QString>& reloadFailure = std::nullopt,
                  std::function<void()> retry = {});

private:
    QWidget* m_loading = nullptr;
    CentredMessage* m_message = nullptr;
    RetryMessageView* m_failure = nullptr;
    QWidget* m_gridPage = nullptr;
    RefreshFailedBar* m_reloadFailed = nullptr;
    std::function<void()> m_reloadRetry;
    PagedCardGrid* m_grid = nullptr;
};

} // namespace velora
