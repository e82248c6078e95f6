#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace velora {

// The scrolling middle of an exam page: borderless, vertical only, one column of the given
// margins and spacing.
class ExamScrollColumn : public QScrollArea {
    Q_OBJECT
public:
    ExamScrollColumn(const QMargins& margins, int spacing, QWidget* parent = nullptr);

    // The parent of what the column holds.
    QWidget* content() const { return m_content; }
    QVBoxLayout* column() const { return m_column; }

private:
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
};

} // namespace velora
