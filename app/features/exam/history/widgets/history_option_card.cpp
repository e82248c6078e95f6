/*
 * Draws one option of a review as a rounded card whose look comes from two flags: whether the
 * student chose it and whether it is correct. Chosen and correct gives a solid green card, white
 * text, a filled check and a bold white label; chosen and wrong a faint red card with a red
 * border, a cross and a red label. Correct but not chosen gives a faint green card with a green
 * border, an outlined check and a green label; neither gives a plain card with no mark and no
 * label. The colour, mark and label functions derive these cases and the constructor and paint
 * event read them.
 */
#include "features/exam/history/widgets/history_option_card.h"

#include "presentation/themes/app_fonts.h"
#include "presentation/themes/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace velora {

namespace {

constexpr int kMarkSide = 24;
constexpr qreal kRadius = 10;
constexpr qreal kBorderWidth = 1.5;
constexpr int kShadow = 2;

QColor withAlpha(QColor color, qreal opacity) {
    color.setAlphaF(float(opacity));
    return color;
}

// The leading mark: a check in a filled or an outlined circle, a crossed circle, or nothing.
class ResultMarkView : public QWidget {
public:
    // The mark ignores the mouse, so clicks fall through to the card.
    ResultMarkView(HistoryOptionCard::Mark mark, QColor color, QWidget* parent)
        : QWidget(parent)
        , m_mark(mark)
        , m_color(color) {
        setFixedSize(kMarkSide, kMarkSide);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_mark == HistoryOptionCard::Mark::None) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 24 px square is inset 2.5 px a side, so the circle is 19 px wide with a radius of
        // 9.5 px.
        const QRectF circle = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
        const QPointF c = circle.center();
        const qreal r = circle.width() / 2;
        if (m_mark == HistoryOptionCard::Mark::FilledCheck) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_color);
            painter.drawEllipse(circle);
            // The check is cut out of the white circle in the card's green.
            painter.setPen(
                QPen(HistoryOptionCard::kGreen, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else {
            // The same 2 px pen draws the outline and, later, the cross or the check.
            painter.setPen(QPen(m_color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(circle);
        }
        if (m_mark == HistoryOptionCard::Mark::Cross) {
            // The cross arms reach 0.42 of the radius from the centre: with r = 9.5 that is about
            // 4 px each way.
            const qreal d = r * 0.42;
            painter.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
            painter.drawLine(c + QPointF(d, -d), c + QPointF(-d, d));
            return;
        }
        QPainterPath check;
        // The check runs from left of centre down to a point below it and then up to the right.
        check.moveTo(c + QPointF(-r * 0.45, 0));
        check.lineTo(c + QPointF(-r * 0.1, r * 0.38));
        check.lineTo(c + QPointF(r * 0.5, -r * 0.35));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(check);
    }

private:
    HistoryOptionCard::Mark m_mark;
    QColor m_color;
};

} // namespace

HistoryOptionCard::HistoryOptionCard(const QString& text, bool chosen, bool correct,
                                     QWidget* parent)
    : QWidget(parent)
    , m_chosen(chosen)
    , m_correct(correct) {
    // The corners outside the rounded card show whatever is behind the widget.
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(text);
    auto* row = new QHBoxLayout(this);
    // The bottom margin adds the shadow's height, so the text stays on the card and off its
    // shadow.
    row->setContentsMargins(16, 14, 16, 14 + kShadow);
    row->setSpacing(12);
    // On the solid green card the mark is white, so the filled check is a white circle.
    const QColor markColor = chosen && correct ? QColor(Qt::white) : resultColor();
    row->addWidget(new ResultMarkView(mark(), markColor, this), 0, Qt::AlignVCenter);

    m_text = new QLabel(text, this);
    // Plain text keeps the option's characters from being read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    QFont font(AppFonts::family());
    font.setPixelSize(16);
    m_text->setFont(font);
    const QColor textColor =
        chosen && correct ? QColor(Qt::white) : AppTheme::current().titleMedium.color;
    m_text->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(textColor.name(QColor::HexArgb)));
    row->addWidget(m_text, 1);

    m_result = new QLabel(resultText(), this);
    m_result->setTextFormat(Qt::PlainText);
    QFont resultFont(AppFonts::family());
    resultFont.setPixelSize(14);
    resultFont.setBold(chosen && correct);
    m_result->setFont(resultFont);
    m_result->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                .arg(resultColor().name(QColor::HexArgb)));
    // An option neither chosen nor correct has an empty label, which is hidden so it takes no
    // room.
    m_result->setVisible(!m_result->text().isEmpty());
    row->addWidget(m_result, 0, Qt::AlignVCenter);
}

QString HistoryOptionCard::text() const {
    return m_text->text();
}

QString HistoryOptionCard::resultText() const {
    if (m_chosen) {
        return m_correct ? kChosenCorrectText : kChosenWrongText;
    }
    return m_correct ? kCorrectText : QString();
}

QColor HistoryOptionCard::resultColor() const {
    if (m_chosen && m_correct) {
        return Qt::white;
    }
    return m_chosen ? kRed : kGreen;
}

QColor HistoryOptionCard::fillColor() const {
    if (m_chosen) {
        return m_correct ? kGreen : withAlpha(kRed, 0.1);
    }
    return m_correct ? withAlpha(kGreen, 0.01) : AppTheme::current().cardColor;
}

QColor HistoryOptionCard::borderColor() const {
    if (m_chosen && !m_correct) {
        return kRed;
    }
    return m_correct ? kGreen : QColor();
}

HistoryOptionCard::Mark HistoryOptionCard::mark() const {
    if (m_chosen) {
        return m_correct ? Mark::FilledCheck : Mark::Cross;
    }
    return m_correct ? Mark::OutlinedCheck : Mark::None;
}

void HistoryOptionCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = kBorderWidth / 2;
    // The card is inset by half the border width so the stroke stays inside the widget, and lifted
    // by the shadow height so the shadow fits under it.
    const QRectF card = QRectF(rect()).adjusted(inset, inset, -inset, -inset - kShadow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 22));
    // The shadow is the same shape moved 2 px down, so only a strip shows below the card.
    painter.drawRoundedRect(card.translated(0, kShadow), kRadius, kRadius);
    // The translucent fills lie over the card colour, as on a raised card.
    painter.setBrush(AppTheme::current().cardColor);
    painter.drawRoundedRect(card, kRadius, kRadius);
    const QColor border = borderColor();
    painter.setPen(border.isValid() ? QPen(border, kBorderWidth) : QPen(Qt::NoPen));
    painter.setBrush(fillColor());
    // The border and the fill are drawn together in one last shape over the card base.
    painter.drawRoundedRect(card, kRadius, kRadius);
}

} // namespace velora
