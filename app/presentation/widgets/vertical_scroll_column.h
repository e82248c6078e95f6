#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace velora {

// A borderless, vertically scrolling column on the page's own background: what the sign-in
// road's forms are laid out in. Inside another such column it does not scroll by itself: it
// asks for the whole height of what it holds, so the page scrolls as one.
class VerticalScrollColumn : public QScrollArea {
    Q_OBJECT
public:
    explicit VerticalScrollColumn(int spacing = -1, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether an enclosing column does the scrolling.
    bool isNested() const;
    // Scrolls by itself inside another column all the same, asking for the whole height of what
    // it holds but taking less when the page is short (a form whose button stays below it).
    void setScrollsOnItsOwn(bool own);

    // The widget inside the scroll area, parent of what the column holds.
    QWidget* content() const { return m_content; }
    QVBoxLayout* column() const { return m_column; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    bool m_scrollsOnItsOwn = false;
};

} // namespace velora
