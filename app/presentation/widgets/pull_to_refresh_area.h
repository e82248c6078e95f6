#pragma once

#include <QColor>
#include <QCoroTask>
#include <QScrollArea>
#include <functional>

class QVariantAnimation;

namespace velora {

class ProgressSpinner;

// A vertical scroll area that can always be pulled down at its top to refresh: a mouse drag
// or a wheel turn upwards past the top shows the indicator and runs the refresh; the indicator
// goes when the refresh has finished. The content may be shorter than the area.
class PullToRefreshArea : public QScrollArea {
    Q_OBJECT
public:
    using Refresh = std::function<QCoro::Task<void>()>;
    // How far past the top a pull must go before it counts.
    static constexpr int kPullDistance = 80;

    explicit PullToRefreshArea(Refresh refresh, QWidget* parent = nullptr);

    void setIndicatorColor(const QColor& color);
    bool isRefreshing() const { return m_refreshing; }

    // Runs the refresh as a pull would; ignored while one is running.
    void refresh();

Q_SIGNALS:
    void refreshFinished();

protected:
    bool viewportEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pulledBy(int distance);
    void placeIndicator();

    Refresh m_refresh;
    ProgressSpinner* m_indicator = nullptr;
    bool m_refreshing = false;
    int m_pull = 0;
    int m_dragStartY = -1;
};

} // namespace velora
