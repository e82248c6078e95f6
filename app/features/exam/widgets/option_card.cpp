/*
 * Builds a button card for one exam option, with a bold letter label and the option's HTML beside
 * it. `refreshColors` keeps both in the selected or unselected text colour, and `paintEvent` draws
 * a shadow and the card background behind them. A click runs the callback given at construction.
 * Selection changes only through `setSelected`, never by the click itself.
 */
#include "features/exam/widgets/option_card.h"

#include "features/exam/widgets/html_text_view.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/html/html_shown_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace velora {

OptionCard::OptionCard(int position, const QString& html, bool selected,
                       std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent)
    , m_selected(selected) {
    setCursor(Qt::PointingHandCursor);
    // The letter comes from the zero-based position counted from 'A': 0 gives "A.", 2 gives "C.".
    const QString letter = QString(QChar(65 + position)) + QLatin1Char('.');
    // The option as the student reads it, entities decoded; answers go by the option's code.
    // An ampersand in it is text, never a keyboard shortcut.
    const QString spoken = letter + QLatin1Char(' ') + HtmlShownText::of(html);
    setText(QString(spoken).replace(QLatin1Char('&'), QLatin1String("&&")));
    setAccessibleName(spoken);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Height-for-width lets the layout give the card enough height for wrapped option text at its
    // actual width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    m_letter = new QLabel(letter, this);
    m_letter->setTextFormat(Qt::PlainText);
    // Presses on the letter go through to the button.
    m_letter->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font(AppFonts::family());
    font.setPixelSize(16);
    QFont bold = font;
    bold.setBold(true);
    m_letter->setFont(bold);
    // Top alignment keeps the letter level with the first line when the text wraps.
    row->addWidget(m_letter, 0, Qt::AlignTop);
    m_text = new HtmlTextView(html, this);
    m_text->setBaseFont(font);
    row->addWidget(m_text, 1);
    // This must come after `m_text` is created, because `refreshColors` writes to it.
    refreshColors();
    connect(this, &QAbstractButton::clicked, this, [action = std::move(onTap)] {
        if (action) {
            const std::function<void()> run = action;
            // The callback runs from a copy, so it survives even if running it destroys this card.
            run();
        }
    });
}

QString OptionCard::letter() const {
    return m_letter->text();
}

void OptionCard::setSelected(bool selected) {
    // Setting the same state again does no restyling or repaint.
    if (m_selected == selected) {
        return;
    }
    m_selected = selected;
    refreshColors();
    // A repaint is needed because the card background is drawn in `paintEvent`, not by a style
    // sheet.
    update();
}

QColor OptionCard::textColor() const {
    return m_selected ? kSelectedText : AppTheme::current().titleMedium.color;
}

void OptionCard::refreshColors() {
    const QColor color = textColor();
    m_letter->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    m_text->setTextColor(color);
}

void OptionCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card is 2 px shorter than the widget; the shadow, drawn first and shifted 2 px down,
    // shows only along the bottom.
    const QRectF card = QRectF(rect()).adjusted(0, 0, 0, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 22));
    painter.drawRoundedRect(card.translated(0, 2), 10, 10);
    painter.setBrush(m_selected ? kSelectedBackground : AppTheme::current().cardColor);
    painter.drawRoundedRect(card, 10, 10);
}

} // namespace velora
