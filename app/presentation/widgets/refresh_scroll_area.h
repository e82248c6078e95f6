#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace velora {

class ProgressSpinner;

// A vertically scrolling column that can be pulled down to refresh: dragging it down, or
// turning the wheel upwards, while it is scrolled to the top asks for a refresh. It is always
// pullable, also when its content is shorter than the view.
class RefreshScrollArea : public QScrollArea {
    Q_OBJECT
public:
    // How far a drag or how many wheel units past the top count as a pull.
    static constexpr int kPullDistance = 80;
    static constexpr int kPullWheelAngle = 240;

    explicit RefreshScrollArea(QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

    // While set, a spinner shows at the top of the view: the pull indicator of a refresh that
    // is still running.
    void setRefreshing(bool refreshing);
    bool isRefreshing() const { return m_refreshing; }

Q_SIGNALS:
    void refreshRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool atTop() const;
    // Presses land on the content's own controls: every widget inside is watched.
    void watch(QObject* object);

    void placeIndicator();

    QWidget* m_content = nullptr;
    ProgressSpinner* m_indicator = nullptr;
    bool m_refreshing = false;
    bool m_dragging = false;
    int m_dragStartY = 0;
    bool m_pulled = false;
    int m_wheelPull = 0;
};

} // namespace velora
