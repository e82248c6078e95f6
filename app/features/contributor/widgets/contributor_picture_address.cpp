/*
 * Passes the contributor's profile picture name and the contributors' folder to the shared
 * stored-image address rule.
 */
#include "features/contributor/widgets/contributor_picture_address.h"

#include "core/assets/storage_image_url.h"

namespace velora {

std::optional<QString> contributorPictureAddress(const ContributorModel& contributor) {
    return storageImageUrl(contributor.profilePicture, kContributorPictureFolder);
}

} // namespace velora
