#include "presentation/widgets/cursor_line_edit.h"

#include <QGuiApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleHints>

namespace velora {

namespace {

constexpr int kCursorWidth = 2;

// Tells QLineEdit to draw a cursor of no width, so ours is the only one.
class HiddenCursorStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth) {
            return 0;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* hiddenCursorStyle() {
    // Shared by every field and kept for the whole run: widgets do not own their style.
    static QStyle* style = new HiddenCursorStyle();
    return style;
}

} // namespace

CursorLineEdit::CursorLineEdit(const QColor& cursorColour, QWidget* parent)
    : QLineEdit(parent)
    , m_cursorColour(cursorColour) {
    setStyle(hiddenCursorStyle());
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_blinkOn = !m_blinkOn;
        update(cursorArea());
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, &CursorLineEdit::restartBlink);
    connect(this, &QLineEdit::textChanged, this, &CursorLineEdit::restartBlink);
}

void CursorLineEdit::restartBlink() {
    m_blinkOn = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flashTime > 0) {
        m_blink.start(flashTime / 2);
    } else {
        m_blink.stop();
    }
    update();
}

void CursorLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    restartBlink();
}

void CursorLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    m_blink.stop();
    update();
}

bool CursorLineEdit::isCursorShown() const {
    return hasFocus() && !isReadOnly() && m_blinkOn && !hasSelectedText();
}

QRect CursorLineEdit::cursorArea() const {
    // QLineEdit's cursor rectangle reaches 5 to the left of the cursor position.
    const QRect around = cursorRect();
    return {around.left() + 5, around.top(), kCursorWidth, around.height()};
}

void CursorLineEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!isCursorShown()) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(cursorArea(), m_cursorColour);
}

} // namespace velora
