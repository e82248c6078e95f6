#pragma once

#include "data/models/contributor_model.h"

#include <QList>
#include <QWidget>

namespace velora {

class ContributorTile;

// One page of a team's list: the members' cards in 7 columns, 10 apart both ways, each cell
// 0.7 times as wide as high, with 15 around the grid. As high as its rows need.
class ContributorGridPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 7;
    static constexpr int kSpacing = 10;
    static constexpr int kMargin = 15;
    static constexpr qreal kCellAspect = 0.7; // width over height

    explicit ContributorGridPage(const QList<ContributorModel>& members, QWidget* parent = nullptr);

    const QList<ContributorTile*>& tiles() const { return m_tiles; }
    QSize cellSize(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<ContributorTile*> m_tiles;
};

} // namespace velora
