#pragma once

#include "presentation/widgets/button_icon.h"
#include "presentation/widgets/raised_button.h"

namespace velora {

// The second action: card-coloured, at least `width` by 60, an optional icon (24) and an
// 8-wide gap before the label in the title-medium style at 14 medium. Without an action it is
// drawn disabled. On a card-coloured ground it takes an outline in the primary buttons' fill, so
// that it still reads as a button.
class SecondaryButton : public RaisedButton {
    Q_OBJECT
public:
    SecondaryButton(const QString& text, std::function<void()> onPressed, qreal width,
                    const ButtonIcon& icon = {}, qreal radius = 8, QWidget* parent = nullptr);

    void setOutlined(bool outlined);
    bool isOutlined() const { return m_outlined; }

protected:
    QColor backgroundColor(const AppTheme& theme) const override;
    QColor foregroundColor(const AppTheme& theme) const override;
    QFont labelFont(const AppTheme& theme) const override;
    QColor outlineColor(const AppTheme& theme) const override;

private:
    bool m_outlined = false;
};

} // namespace velora
