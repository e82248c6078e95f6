#pragma once

#include "data/models/contributor_model.h"
#include "presentation/widgets/tappable_card.h"

namespace velora {

class NetworkPicture;

// A contributor as a 400-wide card: the picture on the left, the name, role and team on the
// right. A tap opens the contributor's details, in place of the current page when `replace`.
class ContributorCard : public TappableCard {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kPictureWidth = 150;
    static constexpr int kPictureMaxHeight = 240;

    ContributorCard(const ContributorModel& contributor, bool replace, QWidget* parent = nullptr);

    const ContributorModel& contributor() const { return m_contributor; }
    bool replace() const { return m_replace; }
    NetworkPicture* picture() const { return m_picture; }

private:
    ContributorModel m_contributor;
    bool m_replace = false;
    NetworkPicture* m_picture = nullptr;
};

} // namespace velora
