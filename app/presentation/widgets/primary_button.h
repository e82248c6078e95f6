#pragma once

#include "presentation/widgets/raised_button.h"

namespace velora {

// The filled main action: theme's raised-button colours, at least `width` by 60, label in
// "PlusJakartaSans" 16 medium. Without an action it is drawn disabled.
class PrimaryButton : public RaisedButton {
    Q_OBJECT
public:
    PrimaryButton(const QString& text, std::function<void()> onPressed, qreal width,
                  qreal radius = 8, QWidget* parent = nullptr);

protected:
    QColor backgroundColor(const AppTheme& theme) const override;
    QColor foregroundColor(const AppTheme& theme) const override;
    QFont labelFont(const AppTheme& theme) const override;
};

} // namespace velora
