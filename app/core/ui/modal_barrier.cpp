#include "core/ui/modal_barrier.h"

#include "core/ui/accessible_roles.h"
#include "core/ui/dialog_default_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace velora {

ModalBarrier::ModalBarrier(QWidget* body, Placement placement, QWidget* parent)
    : QWidget(parent)
    , m_body(body)
    , m_placement(placement) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleRole(this, QAccessible::Dialog);
    body->setParent(this);
    body->installEventFilter(this);
    body->show();
    placeBody();
}

bool ModalBarrier::eventFilter(QObject* watched, QEvent* event) {
    // A body whose size depends on the window (a picture a fifth of its height) asks again.
    if (watched == m_body && event->type() == QEvent::LayoutRequest) {
        placeBody();
    }
    return QWidget::eventFilter(watched, event);
}

void ModalBarrier::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

void ModalBarrier::mousePressEvent(QMouseEvent* event) {
    if (m_body && !m_body->geometry().contains(event->position().toPoint())) {
        Q_EMIT barrierTapped();
    }
}

void ModalBarrier::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT barrierTapped();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier && DialogDefaultButton::press(m_body)) {
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ModalBarrier::focusNextPrevChild(bool next) {
    if (!m_body) {
        return QWidget::focusNextPrevChild(next);
    }
    QList<QWidget*> stops;
    // The focus chain is a ring through the whole window: it comes back to the body.
    for (QWidget* w = m_body->nextInFocusChain(); w && w != m_body; w = w->nextInFocusChain()) {
        if (!m_body->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() ||
            !w->isEnabled()) {
            continue;
        }
        // A widget that hands its focus on (a calendar to its day grid) is the stop it hands
        // it to; counted twice, Shift+Tab from that stop would come back to it.
        QWidget* stop = w;
        while (stop->focusProxy()) {
            stop = stop->focusProxy();
        }
        if (!stops.contains(stop)) {
            stops << stop;
        }
    }
    if (stops.isEmpty()) {
        return true;
    }
    const qsizetype count = stops.size();
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    const qsizetype target =
        at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    stops.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ModalBarrier::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBody();
}

void ModalBarrier::placeBody() {
    if (!m_body) {
        return;
    }
    const int margin = 40;
    if (m_placement == Placement::Bottom) {
        const int height = std::min(m_body->sizeHint().height(), this->height() * 9 / 10);
        m_body->setGeometry(0, this->height() - height, width(), height);
        return;
    }
    if (const QVariant inset = m_body->property(kFillInsetProperty); inset.isValid()) {
        const int edge = std::max(0, inset.toInt());
        m_body->setGeometry(rect().adjusted(edge, edge, -edge, -edge));
        return;
    }
    // Dialogs keep a readable width on wide windows unless their body asks for more.
    const int maxWidth = std::max(
        0, std::min(width() - 2 * margin, std::max(kMaxDialogWidth, m_body->minimumWidth())));
    const int maxHeight = std::max(0, height() - 2 * margin);
    QSize hint = m_body->sizeHint().boundedTo(QSize(maxWidth, maxHeight));
    hint = hint.expandedTo(m_body->minimumSizeHint().boundedTo(QSize(maxWidth, maxHeight)));
    if (m_body->hasHeightForWidth()) {
        hint.setHeight(std::min(maxHeight, m_body->heightForWidth(hint.width())));
    }
    m_body->setGeometry((width() - hint.width()) / 2, (height() - hint.height()) / 2, hint.width(),
                        hint.height());
}

} // namespace velora
