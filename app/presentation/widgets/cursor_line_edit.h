#pragma once

#include <QColor>
#include <QLineEdit>
#include <QTimer>

namespace velora {

// A line edit whose text cursor has a colour of its own (QLineEdit draws it in the text
// colour). The cursor is 2 wide and blinks at the platform's rate while the field has focus.
class CursorLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CursorLineEdit(const QColor& cursorColour, QWidget* parent = nullptr);

    QColor cursorColour() const { return m_cursorColour; }
    // Whether the cursor is drawn right now (focused, editable, in the visible half of a blink).
    bool isCursorShown() const;
    // Where the cursor is drawn, in this widget's coordinates.
    QRect cursorArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void restartBlink();

    QColor m_cursorColour;
    QTimer m_blink;
    bool m_blinkOn = true;
};

} // namespace velora
