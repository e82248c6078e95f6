#pragma once

#include <QLayout>
#include <QList>

namespace velora {

// Lays its widgets out in rows of equal cells at most `maxCellWidth` wide: as many columns as
// that allows, `spacing` apart in both directions, the cells sharing the width. A cell is
// either `cellHeight` high or its width over `widthToHeight` high.
class MaxExtentGridLayout : public QLayout {
    Q_OBJECT
public:
    MaxExtentGridLayout(int maxCellWidth, int spacing, QWidget* parent = nullptr);
    ~MaxExtentGridLayout() override;

    void setCellHeight(int height);
    void setWidthToHeight(qreal ratio);

    // For a grid `width` wide (margins included).
    int columnsFor(int width) const;
    QSize cellSizeFor(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

private:
    QList<QLayoutItem*> m_items;
    int m_maxCellWidth;
    int m_gap;
    int m_cellHeight = 0; // 0: derived from the width
    qreal m_widthToHeight = 1.0;
};

} // namespace velora
