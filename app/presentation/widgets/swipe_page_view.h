#pragma once

#include <QEasingCurve>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QVariantAnimation;

namespace velora {

class TabController;

// Pages side by side, one on screen at a time. The user moves between them by dragging with
// the mouse, with the wheel or with the arrow keys; code moves it with `animateToPage`.
// A page is built when it comes into view. Once the view has settled, pages off screen are
// discarded unless their widget carries the property "keepAlive" = true.
class SwipePageView : public QWidget {
    Q_OBJECT
public:
    using PageBuilder = std::function<QWidget*()>;
    static constexpr const char* kKeepAliveProperty = "keepAlive";
    static constexpr int kAnimationMs = 300;
    // The share of the width a drag must cover to turn the page.
    static constexpr qreal kTurnThreshold = 0.15;

    explicit SwipePageView(QWidget* parent = nullptr);
    ~SwipePageView() override;

    void setPages(QList<PageBuilder> builders, int initialIndex = 0);
    int count() const { return static_cast<int>(m_builders.size()); }
    int currentIndex() const { return m_index; }
    // The fractional page position on screen (1.5 = half-way between the second and third).
    qreal position() const { return m_position; }
    // The widget of a page while it is built; null otherwise.
    QWidget* page(int index) const;
    bool isAnimating() const;

    void animateToPage(int index);
    // How `animateToPage` turns: its length and curve.
    void setTurnAnimation(int durationMs, const QEasingCurve& curve);
    void jumpToPage(int index);

    // The view and the controller follow each other.
    void setTabController(TabController* controller);
    // Whether the vertical wheel turns pages as well (off where pages scroll vertically).
    void setVerticalWheelTurnsPages(bool enabled) { m_verticalWheel = enabled; }
    // Whether the view asks for at least the height its current page needs, for a view inside
    // a page that scrolls as a whole.
    void setHeightFollowsPage(bool follow);

    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentIndexChanged(int index);
    void positionChanged(qreal position);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setIndex(int index);
    void setPosition(qreal position);
    void layoutPages();
    void ensureBuilt(int index);
    void dropPagesOffScreen();
    int clampIndex(int index) const;

    std::vector<PageBuilder> m_builders;
    std::vector<QPointer<QWidget>> m_pages;
    int m_index = 0;
    qreal m_position = 0;
    QVariantAnimation* m_animation = nullptr;
    QPointer<TabController> m_controller;
    bool m_verticalWheel = true;
    bool m_heightFollowsPage = false;

    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPoint;
    qreal m_pressPosition = 0;
    int m_wheelAccumulator = 0;
};

} // namespace velora
