#pragma once

#include <QAbstractButton>

namespace velora {

// One label of a tab strip: the theme's selected or unselected tab label colour, no frame of its
// own (the strip draws the selected card beneath it).
class TabStripButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TabStripButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QColor labelColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The focus frame is drawn only for focus that came from the keyboard.
    bool m_keyboardFocus = false;
};

} // namespace velora
