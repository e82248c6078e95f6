/*
 * Draws a keyboard focus ring as a transparent overlay child of a root widget. A filter on the
 * whole application sees focus changes inside the root; follow() picks the target and filters it
 * and each ancestor below the root, so moves, resizes, shows and hides of any of them call
 * place(). place() covers the root, shows the overlay only while ringRect() is non-empty, and
 * repaints; paintEvent draws the rounded ring. drawAround() stores a frame and a radius as dynamic
 * properties on a target, which outlineOf() and paintEvent read back.
 */
#include "presentation/widgets/focus_ring.h"

#include "presentation/themes/app_theme.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace velora {

namespace {

constexpr const char* kFrameProperty = "focusRingFrame";
constexpr const char* kRadiusProperty = "focusRingRadius";
// Corner radius used when no frame radius was set.
constexpr qreal kRadius = 6;

bool fromKeyboard(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

} // namespace

void FocusRing::drawAround(QWidget* target, QWidget* frame, qreal radius) {
    // An ancestor goes only after the target, so the frame is there whenever the target is.
    if (!target || !frame || !frame->isAncestorOf(target)) {
        return;
    }
    target->setProperty(kFrameProperty, QVariant::fromValue(static_cast<QObject*>(frame)));
    target->setProperty(kRadiusProperty, radius);
}

bool FocusRing::ringedAfter(const QFocusEvent& event, bool ringed) {
    // Window activation and pop-ups do not say how the user moved: losing focus that way keeps the
    // earlier state, gaining it gives no ring.
    if (event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason) {
        return event.lostFocus() ? ringed : false;
    }
    return event.gotFocus() && fromKeyboard(event.reason());
}

QWidget* FocusRing::outlineOf(QWidget* target) {
    auto* frame = qobject_cast<QWidget*>(target->property(kFrameProperty).value<QObject*>());
    return frame ? frame : target;
}

FocusRing::FocusRing(QWidget* root)
    : QWidget(root) {
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // Filters every object in the application, so focus events of any widget under the root reach
    // eventFilter.
    qApp->installEventFilter(this);
    hide();
}

QRect FocusRing::ringRect() const {
    if (!m_target || !m_target->isVisible() || !parentWidget()) {
        return {};
    }
    // Only the part of the widget that shows (a scroll area may cut it).
    const QWidget* outline = outlineOf(m_target);
    const QRect shown = outline->visibleRegion().boundingRect();
    if (shown.isEmpty()) {
        return {};
    }
    // Expanded by gap plus width on each side: with both 2, a visible 100 x 30 area gives a 108 x
    // 38 ring rect.
    const QRect inRoot(outline->mapTo(parentWidget(), shown.topLeft()), shown.size());
    const int out = kGap + kWidth;
    return inRoot.adjusted(-out, -out, out, out);
}

void FocusRing::follow(QWidget* target) {
    // The previous chain's filters come off first, skipping widgets already destroyed.
    for (const QPointer<QWidget>& watched : std::as_const(m_watched)) {
        if (watched) {
            watched->removeEventFilter(this);
        }
    }
    m_watched.clear();
    m_target = target;
    // The ring moves with the widget and with every area around it (scrolling moves those).
    for (QWidget* w = target; w && w != parentWidget(); w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched << w;
    }
    place();
}

void FocusRing::place() {
    QWidget* root = parentWidget();
    if (!root) {
        return;
    }
    // Covers the whole root so the ring can be drawn anywhere in it, while presses pass through.
    setGeometry(root->rect());
    const bool shows = !ringRect().isEmpty();
    setVisible(shows);
    if (shows) {
        // Raised above siblings added since, so the ring is not painted under them.
        raise();
    }
    update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn: {
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto* focus = static_cast<QFocusEvent*>(event);
        // Only widgets inside the root count; focus in other windows leaves the ring alone.
        if (widget && parentWidget() && parentWidget()->isAncestorOf(widget)) {
            // Focus given by a click passes null, which clears the ring.
            follow(ringedAfter(*focus, false) ? widget : nullptr);
        }
        break;
    }
    case QEvent::KeyRelease: {
        // Tab on the only stop of a page keeps the focus where it is, with no focus change to
        // follow: the ring still shows where the keyboard is.
        const int key = static_cast<QKeyEvent*>(event)->key();
        QWidget* focus = QApplication::focusWidget();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && focus && focus != m_target &&
            parentWidget() && parentWidget()->isAncestorOf(focus) && watched == focus) {
            follow(focus);
        }
        break;
    }
    case QEvent::FocusOut:
        if (watched == m_target) {
            // Leaving for a pop-up or another window keeps the ring; any other loss drops it.
            if (!ringedAfter(*static_cast<QFocusEvent*>(event), true)) {
                follow(nullptr);
            }
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // Only the followed chain moves the ring, and nothing is placed while no ring shows.
        if (m_target && m_watched.contains(qobject_cast<QWidget*>(watched))) {
            place();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*) {
    const QRect ring = ringRect();
    if (ring.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::current().primary, kWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal half = kWidth / 2.0;
    // Around a frame the ring keeps the frame's corners, one stroke's middle further out.
    const QVariant frameRadius = m_target->property(kRadiusProperty);
    // A frame radius of 8 with gap 2 and half-width 1 gives 11.
    const qreal radius = frameRadius.isValid() ? frameRadius.toReal() + kGap + half : kRadius;
    painter.drawRoundedRect(QRectF(ring).adjusted(half, half, -half, -half), radius, radius);
}

} // namespace velora
