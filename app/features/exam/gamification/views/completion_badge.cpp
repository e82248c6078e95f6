/*
 * Paints the completion badge in a square widget. The badge and check-list pictures are centred
 * and scaled about the middle by the page's animation scale. Four stars each grow from their own
 * centre once the animation clock passes their delay. The page sets the side on resize and feeds
 * scale and clock on each frame.
 */
#include "features/exam/gamification/views/completion_badge.h"

#include "core/assets/asset_images.h"

#include <QEasingCurve>
#include <QPainter>

namespace velora {

namespace {

// The eased-out share of an interval of the clock from `begin` to 1.
double grownShare(double progress, double begin) {
    // Before its delay a star has no size. For example, a delay of 0.5 at clock 0.75 gives (0.75 -
    // 0.5) / 0.5 = 0.5 of the interval before easing.
    if (progress <= begin) {
        return 0;
    }
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return easeOut.valueForProgress(qMin(1.0, (progress - begin) / (1.0 - begin)));
}

} // namespace

CompletionBadge::CompletionBadge(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(m_side, m_side);
}

int CompletionBadge::sideFor(int pageWidth) {
    // For example, 300 wide gives 210, and 400 wide gives 280, capped to 250.
    return static_cast<int>(qMin(0.7 * pageWidth, 250.0));
}

QList<AnimatedSparkle> CompletionBadge::sparklesFor(double s) {
    // Positions and sizes are all shares of the side. The delays 0.5 to 0.8 make the stars grow in
    // this order during the second half of the clock.
    return {
        {.top = 0.15 * s, .left = 0.2 * s, .size = 0.1 * s, .delay = 0.5},
        {.top = 0.2 * s, .right = 0.1 * s, .size = 0.15 * s, .delay = 0.6},
        {.bottom = 0.1 * s, .right = 0.25 * s, .size = 0.12 * s, .delay = 0.7},
        {.bottom = 0.25 * s, .left = 0.1 * s, .size = 0.2 * s, .delay = 0.8},
    };
}

void CompletionBadge::setSide(int side) {
    if (side == m_side) {
        return;
    }
    m_side = side;
    setFixedSize(side, side);
    update();
}

void CompletionBadge::setAnimation(double scale, double progress) {
    m_scale = scale;
    m_progress = progress;
    update();
}

void CompletionBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double s = m_side;
    // Translating to the centre, scaling and translating back scales the whole drawing about the
    // centre; a scale of 0 draws nothing visible.
    painter.translate(s / 2, s / 2);
    painter.scale(m_scale, m_scale);
    painter.translate(-s / 2, -s / 2);

    const auto drawCentred = [&painter, s](const QString& asset, double width) {
        const QPixmap picture = AssetImages::pixmap(asset);
        if (picture.isNull()) {
            return;
        }
        QSizeF shown = picture.deviceIndependentSize();
        shown.scale(width, width, Qt::KeepAspectRatio);
        painter.drawPixmap(QRectF((s - shown.width()) / 2, (s - shown.height()) / 2, shown.width(),
                                  shown.height()),
                           picture, QRectF(picture.rect()));
    };
    drawCentred(QStringLiteral("assets/icons/badge.png"), s);
    drawCentred(QStringLiteral("assets/icons/checklist.png"), 0.6 * s);

    const QPixmap star = AssetImages::pixmap(QStringLiteral("assets/icons/star_icon.png"));
    if (star.isNull()) {
        return;
    }
    for (const AnimatedSparkle& sparkle : sparklesFor(s)) {
        // A star with no left offset is placed from the right edge. With side 250, the second star
        // is 37.5 wide and sits at 250 - 25 - 37.5 = 187.5.
        const double x = sparkle.left ? *sparkle.left : s - *sparkle.right - sparkle.size;
        const double y = sparkle.top ? *sparkle.top : s - *sparkle.bottom - sparkle.size;
        const double grown = sparkle.size * grownShare(m_progress, sparkle.delay);
        if (grown <= 0) {
            continue;
        }
        const QPointF centre(x + sparkle.size / 2, y + sparkle.size / 2);
        painter.drawPixmap(QRectF(centre.x() - grown / 2, centre.y() - grown / 2, grown, grown),
                           star, QRectF(star.rect()));
    }
}

} // namespace velora
