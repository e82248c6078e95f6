#pragma once

#include "presentation/widgets/vertical_scroll_column.h"

namespace velora {

class BackArrowButton;
class ThemedLabel;

// The column of a sign-in page that asks one thing: the back arrow at the top left, then, in the
// middle of the free room, the title in the large display style with a line under it. What the
// page asks for goes under the line (`addBody`).
class BackTitleColumn : public VerticalScrollColumn {
    Q_OBJECT
public:
    BackTitleColumn(const QString& title, const QString& line, QWidget* parent = nullptr);

    BackArrowButton* backButton() const { return m_back; }
    ThemedLabel* titleLabel() const { return m_title; }
    ThemedLabel* lineLabel() const { return m_line; }

    // Adds `widget` under what was added before, above the free room at the bottom.
    void addBody(QWidget* widget);

private:
    BackArrowButton* m_back = nullptr;
    ThemedLabel* m_title = nullptr;
    ThemedLabel* m_line = nullptr;
};

} // namespace velora
