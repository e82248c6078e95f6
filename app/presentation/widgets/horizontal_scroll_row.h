#pragma once

#include <QScrollArea>

class QHBoxLayout;

namespace velora {

// A row of cards that scrolls sideways when it is wider than the page; as high as its
// highest card. Vertical wheel turns go on to the page around it.
class HorizontalScrollRow : public QScrollArea {
    Q_OBJECT
public:
    explicit HorizontalScrollRow(int spacing, QWidget* parent = nullptr);

    void addCard(QWidget* card);
    QList<QWidget*> cards() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QWidget* m_content = nullptr;
    QHBoxLayout* m_row = nullptr;
};

} // namespace velora
