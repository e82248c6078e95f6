/*
 * Draws a tab row as a rounded track with a card under the selected label. The card's left edge is
 * a fractional tab position times the tab width, and an animation moves it. Clicks on a label are
 * sent to the controller, and the controller's indexChanged comes back to select, which checks
 * that label and slides the card there.
 */
#include "presentation/widgets/tab_strip.h"

#include "presentation/themes/app_theme.h"
#include "presentation/widgets/tab_controller.h"
#include "presentation/widgets/tab_strip_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace velora {

TabStrip::TabStrip(TabController* controller, const QStringList& labels, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kInset, kInset, kInset, kInset);
    row->setSpacing(0);
    for (int i = 0; i < labels.size(); ++i) {
        auto* tab = new TabStripButton(labels.at(i), this);
        // Each click carries its own tab's index. The QPointer check skips the click once the
        // controller is gone.
        connect(tab, &QAbstractButton::clicked, this, [this, i]() {
            if (m_controller) {
                m_controller->animateTo(i);
            }
        });
        row->addWidget(tab);
        m_tabs << tab;
    }
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(300);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_cardPosition = value.toReal();
        update();
    });
    // Without a controller the card starts at tab 0, and no signal moves it afterwards.
    const int initial = controller ? controller->index() : 0;
    m_cardPosition = initial;
    if (TabStripButton* first = tab(initial)) {
        first->setChecked(true);
    }
    if (controller) {
        connect(controller, &TabController::indexChanged, this, &TabStrip::select);
    }
}

QColor TabStrip::trackColor() {
    return QColor(0xFFEEEEEE);
}

// The slide starts from the card's current position, so a new choice made mid-slide carries on
// from where the card is instead of jumping.
void TabStrip::select(int index) {
    if (TabStripButton* chosen = tab(index)) {
        chosen->setChecked(true);
    }
    m_slide->stop();
    m_slide->setStartValue(m_cardPosition);
    m_slide->setEndValue(static_cast<qreal>(index));
    m_slide->start();
    update();
}

QRectF TabStrip::cardRect(qreal position) const {
    if (m_tabs.isEmpty()) {
        return {};
    }
    // For example, a strip 328 wide with 4 tabs has an inner area 320 by 32 and tabs 80 wide, so
    // at position 1.5 the card spans x from 124 to 204.
    const QRectF inner = QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset);
    const qreal tabWidth = inner.width() / m_tabs.size();
    return {inner.left() + position * tabWidth, inner.top(), tabWidth, inner.height()};
}

void TabStrip::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor());
    painter.drawRoundedRect(QRectF(rect()), theme.tabIndicatorRadius + 2,
                            theme.tabIndicatorRadius + 2);
    painter.setBrush(theme.tabSelectedBackground);
    painter.drawRoundedRect(cardRect(m_cardPosition), theme.tabIndicatorRadius,
                            theme.tabIndicatorRadius);
}

void TabStrip::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Colours are read from the theme at paint time, so a palette change needs only a repaint.
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
}

} // namespace velora
