#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace velora {

// A borderless, vertically scrolling column on the page's own background: what the sign-in
// road's forms are laid out in.
class VerticalScrollColumn : public QScrollArea {
    Q_OBJECT
public:
    explicit VerticalScrollColumn(int spacing = -1, QWidget* parent = nullptr);

    // The widget inside the scroll area, parent of what the column holds.
    QWidget* content() const { return m_content; }
    QVBoxLayout* column() const { return m_column; }

private:
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
};

} // namespace velora
