#pragma once

#include "presentation/themes/app_theme.h"

#include <QLabel>
#include <functional>

namespace velora {

// A plain-text label in one of the theme's text styles; it follows theme changes.
class ThemedLabel : public QLabel {
    Q_OBJECT
public:
    // Picks the style from the theme in force.
    using StyleOf = std::function<TextStyle(const AppTheme&)>;

    ThemedLabel(const QString& text, StyleOf style, QWidget* parent = nullptr);

    void setStyleOf(StyleOf style);
    TextStyle currentStyle() const { return m_style(AppTheme::current()); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshFromTheme();

    StyleOf m_style;
    bool m_refreshing = false;
};

} // namespace velora
