#pragma once

#include "data/models/contributor_model.h"
#include "presentation/widgets/tappable_card.h"

namespace velora {

class NetworkPicture;

// A contributor as an upright card: the picture across its width on top, then the name, role
// and team. Used by the team grid (rounded top corners) and the search list. A tap opens the
// contributor's details on top of the current page.
class ContributorTile : public TappableCard {
    Q_OBJECT
public:
    struct Look {
        int pictureHeight = 160;
        int nameLines = 1;
        Corners corners = Corners::All;
    };

    ContributorTile(const ContributorModel& contributor, Look look, QWidget* parent = nullptr);

    const ContributorModel& contributor() const { return m_contributor; }
    NetworkPicture* picture() const { return m_picture; }

private:
    ContributorModel m_contributor;
    NetworkPicture* m_picture = nullptr;
};

} // namespace velora
