#pragma once

#include <QWidget>

class QVariantAnimation;

namespace velora {

// A skeleton placeholder: a rounded grey block with a lighter band sweeping across it, shown
// where content is still loading. It only animates while it is on screen.
class ShimmerBox : public QWidget {
    Q_OBJECT
public:
    explicit ShimmerBox(QWidget* parent = nullptr);

    void setCornerRadius(qreal radius);
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_sweep = nullptr;
    qreal m_phase = 0;
    qreal m_cornerRadius = 8;
};

} // namespace velora
