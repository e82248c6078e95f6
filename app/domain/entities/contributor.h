#pragma once

#include <QString>

namespace velora {

// A person credited for the course material.
struct Contributor {
    QString bookContributorId;
    QString majorId;
    QString bookId;
    QString bookContributorType; // the team: "lecturer" or "velora" in any letter case
    QString bookContributorRole;
    QString fullName;
    QString biography;
    QString profilePicture; // a stored picture name or a full address
    bool isActive = false;

    bool operator==(const Contributor&) const = default;
};

} // namespace velora
