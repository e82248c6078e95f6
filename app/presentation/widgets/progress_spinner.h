#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace velora {

// The circular "busy" indicator: a turning arc in the theme's progress colour, 36 across.
// It only animates while it is on screen.
class ProgressSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSpinner(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {36, 36}; }
    bool isSpinning() const;
    // A colour of its own instead of the theme's progress colour.
    void setColor(const QColor& color);
    // The colour the arc is drawn in.
    QColor color() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_turn = nullptr;
    qreal m_phase = 0;
    QColor m_color;
};

} // namespace velora
