#pragma once

#include "features/exam/gamification/views/animated_sparkle.h"

#include <QList>
#include <QWidget>

namespace velora {

// The completion badge: a square holding the badge picture, the check list over it and four
// stars that grow one after another, the whole scaled by the page's animation.
class CompletionBadge : public QWidget {
    Q_OBJECT
public:
    explicit CompletionBadge(QWidget* parent = nullptr);

    // The side for a page `pageWidth` wide: 0.7 of it, at most 250.
    static int sideFor(int pageWidth);
    // The four stars for a badge of side `side`.
    static QList<AnimatedSparkle> sparklesFor(double side);

    void setSide(int side);
    int side() const { return m_side; }
    // `scale` from the elastic curve; `progress` is the animation's clock (0 to 1).
    void setAnimation(double scale, double progress);
    double scale() const { return m_scale; }

    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_side = 250;
    double m_scale = 0;
    double m_progress = 0;
};

} // namespace velora
