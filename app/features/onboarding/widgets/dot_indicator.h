#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace velora {

// One dot under the slides: a rounded bar 8 high, long and blue when it marks the slide on
// screen, short and grey otherwise; the change is animated.
class DotIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kActiveWidth = 35;
    static constexpr int kInactiveWidth = 7;
    static constexpr int kHeight = 8;
    static constexpr int kMargin = 4;
    static constexpr int kAnimationMs = 300;

    DotIndicator(int currentIndex, int index, QWidget* parent = nullptr);

    int index() const { return m_index; }
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int currentIndex);
    bool isActive() const { return m_currentIndex == m_index; }

    // What is drawn right now (mid-animation values while it runs).
    qreal barWidth() const;
    QColor barColor() const;

    static QColor activeColor();
    static QColor inactiveColor();

    // The running change, so tests can step it instead of waiting for its time.
    QVariantAnimation* animation() const { return m_animation; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyAmount(qreal activeAmount);

    int m_currentIndex;
    int m_index;
    qreal m_activeAmount = 0; // 0 = grey and short, 1 = blue and long
    QVariantAnimation* m_animation = nullptr;
};

} // namespace velora
