#pragma once

#include "presentation/widgets/button_icon.h"
#include "presentation/widgets/raised_button.h"

namespace velora {

// The second action: card-coloured, at least `width` by 60, an optional icon (24) and an
// 8-wide gap before the label in the title-medium style at 14 medium. Without an action it is
// drawn disabled.
class SecondaryButton : public RaisedButton {
    Q_OBJECT
public:
    SecondaryButton(const QString& text, std::function<void()> onPressed, qreal width,
                    const ButtonIcon& icon = {}, qreal radius = 8, QWidget* parent = nullptr);

protected:
    QColor backgroundColor(const AppTheme& theme) const override;
    QColor foregroundColor(const AppTheme& theme) const override;
    QFont labelFont(const AppTheme& theme) const override;
};

} // namespace velora
