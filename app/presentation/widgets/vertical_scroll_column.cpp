#include "presentation/widgets/vertical_scroll_column.h"

#include <QVBoxLayout>

namespace velora {

VerticalScrollColumn::VerticalScrollColumn(int spacing, QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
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
}

} // namespace velora
