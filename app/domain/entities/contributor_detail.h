#pragma once

#include <QString>

namespace velora {

// One record of a contributor's background.
struct ContributorDetail {
    QString bookContributorDetailId;
    QString bookContributorId;
    QString detailType;        // experience
    QString detailTitle;       // education
    QString detailDescription; // summary, as HTML
    bool isActive = false;

    bool operator==(const ContributorDetail&) const = default;
};

} // namespace velora
