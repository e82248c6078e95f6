/*
 * Lays out a horizontal row with a spacer item that reserves room for the track and a label for
 * the percentage. paintEvent reads the spacer's laid-out geometry to draw the rounded track and
 * its fill. setPercent sanitises the value, then updates the label, the accessible name and the
 * painting. Palette and style changes reapply the theme's font and colour to the label.
 */
#include "presentation/widgets/progress_bar.h"

#include "presentation/themes/app_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSpacerItem>
#include <algorithm>
#include <cmath>

namespace velora {

namespace {
constexpr int kTrackHeight = 10;
constexpr qreal kTrackRadius = 5;
const QColor kTrackColour(0xFFE7ECF9);
const QColor kFillColour(0xFF4361AD);
} // namespace

double ProgressBar::shownValue(double percent) {
    if (!std::isfinite(percent)) {
        return 0;
    }
    // Not-a-number and infinities give 0, and the rest is clamped: 150 gives 100 and -5 gives 0.
    return std::clamp(percent, 0.0, 100.0);
}

QString ProgressBar::labelFor(double percent) {
    // The fraction is dropped, never rounded: 99.99 shows 99%.
    return QString::number(static_cast<int>(std::trunc(shownValue(percent)))) + QLatin1Char('%');
}

ProgressBar::ProgressBar(double percent, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The spacer draws nothing; it only claims the row width left over beside the label.
    m_track = new QSpacerItem(0, kTrackHeight, QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addItem(m_track);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    refreshFromTheme();
    setPercent(percent);
}

void ProgressBar::setPercent(double percent) {
    m_value = shownValue(percent);
    // Given the raw value, but labelFor sanitises it the same way, so the label and the fill
    // agree.
    m_label->setText(labelFor(percent));
    setAccessibleName(m_label->text());
    update();
}

QString ProgressBar::labelText() const {
    return m_label->text();
}

void ProgressBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        refreshFromTheme();
    }
    QWidget::changeEvent(event);
}

void ProgressBar::refreshFromTheme() {
    const AppTheme& theme = AppTheme::current();
    m_label->setFont(theme.font(theme.bodySmall));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, theme.bodySmall.color);
    m_label->setPalette(palette);
}

void ProgressBar::paintEvent(QPaintEvent*) {
    const QRect area = m_track->geometry();
    // Before the first layout the spacer has no width, so nothing is drawn.
    if (area.width() <= 0) {
        return;
    }
    // The track is centred vertically in the widget, whatever the label's height.
    const QRectF track(area.left(), (height() - kTrackHeight) / 2.0, area.width(), kTrackHeight);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, kTrackRadius, kTrackRadius);
    painter.fillPath(trackPath, kTrackColour);
    // The fill grows from the left: at 37.5 on a 200-wide track it is 75 wide, and at 0 no fill is
    // drawn.
    const qreal fillWidth = track.width() * fillFraction();
    if (fillWidth > 0) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(track.left(), track.top(), fillWidth, track.height()),
                            kTrackRadius, kTrackRadius);
        painter.fillPath(fill, kFillColour);
    }
}

} // namespace velora
