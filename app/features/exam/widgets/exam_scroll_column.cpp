/*
 * Builds a borderless scroll area that scrolls only vertically and holds one vertical layout with
 * the given margins and spacing.
 */
#include "features/exam/widgets/exam_scroll_column.h"

#include <QVBoxLayout>

namespace velora {

ExamScrollColumn::ExamScrollColumn(const QMargins& margins, int spacing, QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // The content widget is resized to the viewport, so the column follows its width and only its
    // height scrolls.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(this);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(margins);
    m_column->setSpacing(spacing);
    setWidget(m_content);
}

} // namespace velora
