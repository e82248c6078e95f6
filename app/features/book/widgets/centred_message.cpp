/*
 * Shows one text centred and word-wrapped in the theme's medium body style with 24-pixel margins,
 * and uses the same text as its accessible name.
 */
#include "features/book/widgets/centred_message.h"

namespace velora {

CentredMessage::CentredMessage(const QString& text, QWidget* parent)
    : ThemedLabel(
          text, [](const AppTheme& theme) { return theme.bodyMedium; }, parent) {
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setContentsMargins(24, 24, 24, 24);
    setAccessibleName(text);
}

} // namespace velora
