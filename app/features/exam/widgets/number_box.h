#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>

namespace velora {

// The 40 x 40 box of a question grid: corner radius 8, a 1-pixel border in #4361AD and the
// question's number (`index` + 1) in bold 14. Subclasses give the fill and number colours.
class NumberBox : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSide = 40;

    NumberBox(int index, std::function<void()> onTap, QWidget* parent = nullptr);

    int index() const { return m_index; }
    virtual QColor fillColor() const = 0;
    virtual QColor numberColor() const = 0;

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index = 0;
};

} // namespace velora
