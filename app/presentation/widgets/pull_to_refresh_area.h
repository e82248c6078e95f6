#pragma once

#include <QColor>
#include <QCoroTask>
#include <QPoint>
#include <QScrollArea>
#include <QTimer>
#include <functional>
#include <optional>

namespace velora {

class ProgressSpinner;

// A vertical scroll area that can always be pulled down at its top to refresh: a downward mouse
// drag, also one that starts on a card or another control inside, or a wheel turn upwards past
// the top shows the indicator and runs the refresh; the indicator goes when the refresh has
// finished. One pull runs one refresh: a drag until its release, a turn of the wheel until the
// wheel has rested for `kWheelRestMs`. The content may be shorter than the area.
class PullToRefreshArea : public QScrollArea {
    Q_OBJECT
public:
    using Refresh = std::function<QCoro::Task<void>()>;
    // How far past the top a drag must go before it counts.
    static constexpr int kPullDistance = 80;
    // How many wheel units past the top count as a pull: two notches of 120.
    static constexpr int kPullWheelAngle = 240;
    // How long the wheel rests before a new turn may pull again.
    static constexpr int kWheelRestMs = 400;

    explicit PullToRefreshArea(QWidget* parent = nullptr);
    explicit PullToRefreshArea(Refresh refresh, QWidget* parent = nullptr);

    // For an area built before its owner knows what a pull reloads.
    void setRefresh(Refresh refresh);
    void setIndicatorColor(const QColor& color);
    bool isRefreshing() const { return m_refreshing; }
    // Whether the wheel's turn has pulled already and goes on without pulling again.
    bool isWheelPullSpent() const { return m_wheelPullSpent; }

    // Runs the refresh as a pull would; ignored while one is running.
    void refresh();

Q_SIGNALS:
    void refreshFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool atTop() const;
    // Presses land on the content's own controls: every widget inside the view is watched.
    void watch(QObject* object);
    void followDrag(QEvent* event);
    void placeIndicator();

    Refresh m_refresh;
    ProgressSpinner* m_indicator = nullptr;
    bool m_refreshing = false;
    int m_wheelPull = 0;
    bool m_wheelPullSpent = false;
    QTimer* m_wheelRest = nullptr;
    std::optional<QPoint> m_dragStart;
};

} // namespace velora
