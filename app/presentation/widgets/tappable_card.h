#pragma once

#include <QAbstractButton>
#include <functional>

namespace velora {

// A card in the theme's card colour that is one tap target as a whole: what it holds is laid
// out in it as in any widget, and a press anywhere on it runs its action.
class TappableCard : public QAbstractButton {
    Q_OBJECT
public:
    enum class Corners { All, Top };

    explicit TappableCard(QWidget* parent = nullptr);

    void setCornerRadius(qreal radius, Corners corners = Corners::All);
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_onTap;
    qreal m_radius = 12;
    Corners m_corners = Corners::All;
};

} // namespace velora
