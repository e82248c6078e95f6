#include "presentation/widgets/vertical_scroll_column.h"

#include <QEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace velora {

VerticalScrollColumn::VerticalScrollColumn(int spacing, QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // A container: Tab goes to the controls in it, which it scrolls into view.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0) {
        m_column->setSpacing(spacing);
    }
    setWidget(m_content);
    m_content->installEventFilter(this);
}

void VerticalScrollColumn::setScrollsOnItsOwn(bool own) {
    m_scrollsOnItsOwn = own;
    setVerticalScrollBarPolicy(isNested() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    updateGeometry();
}

bool VerticalScrollColumn::isNested() const {
    if (m_scrollsOnItsOwn) {
        return false;
    }
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const VerticalScrollColumn*>(w)) {
            return true;
        }
    }
    return false;
}

QSize VerticalScrollColumn::sizeHint() const {
    QSize size = QScrollArea::sizeHint();
    if (m_scrollsOnItsOwn) {
        // Not the scroll area's usual cap of a few lines: all of it when there is room.
        size.setHeight(m_content->sizeHint().height() + 2 * frameWidth());
    }
    return size;
}

QSize VerticalScrollColumn::minimumSizeHint() const {
    QSize size = QScrollArea::minimumSizeHint();
    if (isNested()) {
        const int whole =
            std::max(m_content->minimumSizeHint().height(), m_content->sizeHint().height());
        size.setHeight(whole + 2 * frameWidth());
    }
    return size;
}

bool VerticalScrollColumn::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        setVerticalScrollBarPolicy(isNested() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        updateGeometry();
    }
    return QScrollArea::event(event);
}

bool VerticalScrollColumn::eventFilter(QObject* watched, QEvent* event) {
    // What the column holds changed its height: the enclosing layout makes room for it.
    if (watched == m_content && event->type() == QEvent::LayoutRequest &&
        (isNested() || m_scrollsOnItsOwn)) {
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace velora
