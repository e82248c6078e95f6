/*
 * Wraps CustomInputField for phone entry. The constructor passes a validator that rejects only
 * empty text, then, if asked, puts a grey "+62" label before the editor in the editor's own row.
 * refreshPrefix styles that label from the current AppTheme, and changeEvent calls it again so the
 * label stays grey when the theme changes.
 */
#include "features/auth/widgets/phone_number_field.h"

#include "presentation/themes/app_theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace velora {

PhoneNumberField::PhoneNumberField(const QString& label, const QString& emptyText,
                                   bool showsCountryPrefix, QWidget* parent)
    : CustomInputField(
          label, kHint, false,
          [emptyText](const QString& text) -> std::optional<QString> {
              // Any non-empty text, such as "abc", gives no message; only an empty field returns
              // the caller's `emptyText`.
              if (text.isEmpty()) {
                  return emptyText;
              }
              return std::nullopt;
          },
          KeyboardType::Phone, false, {}, parent) {
    if (!showsCountryPrefix) {
        return;
    }
    // The prefix sits in the field's row, before the editor.
    auto* row = qobject_cast<QBoxLayout*>(lineEdit()->parentWidget()->layout());
    // If the editor's parent has no box layout, the prefix is skipped and m_prefix stays null,
    // which refreshPrefix checks for.
    if (!row) {
        return;
    }
    m_prefix = new QLabel(QStringLiteral("+") + kCountryCode, lineEdit()->parentWidget());
    m_prefix->setObjectName(QStringLiteral("countryPrefix"));
    m_prefix->setTextFormat(Qt::PlainText);
    row->insertWidget(0, m_prefix, 0, Qt::AlignVCenter);
    refreshPrefix();
}

void PhoneNumberField::changeEvent(QEvent* event) {
    CustomInputField::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        refreshPrefix();
    }
}

void PhoneNumberField::refreshPrefix() {
    if (!m_prefix) {
        return;
    }
    const QColor grey(0xFF9E9E9E);
    const AppTheme& theme = AppTheme::current();
    // The size follows the theme's bodyLarge, but the colour is forced grey both in the font style
    // and in the palette's WindowText, which the label paints with.
    m_prefix->setFont(theme.font(TextStyle{grey, theme.bodyLarge.size, QFont::Normal}));
    QPalette palette = m_prefix->palette();
    palette.setColor(QPalette::WindowText, grey);
    m_prefix->setPalette(palette);
}

} // namespace velora
