#pragma once

#include "data/models/contributor_model.h"

#include <QList>
#include <QScrollArea>

namespace velora {

class ContributorCard;

// A row 150 high that scrolls sideways, with one contributor card per member in list order, or
// skeleton cards while the list loads.
class ContributorCardRow : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kHeight = 150;
    static constexpr int kSkeletonCount = 3;

    ContributorCardRow(const QList<ContributorModel>& members, bool replace,
                       QWidget* parent = nullptr);
    // Skeleton placeholders in place of the cards.
    static ContributorCardRow* skeleton(QWidget* parent = nullptr);

    QList<ContributorCard*> cards() const;

private:
    explicit ContributorCardRow(QWidget* parent);
    QWidget* m_strip = nullptr;
};

} // namespace velora
