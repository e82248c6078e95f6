#pragma once

#include <QString>
#include <optional>

namespace velora {

// Folders of the stored pictures under STORAGE_URL.
inline const QString kBookThumbnailFolder = QStringLiteral("storage/images/books/thumbnails/");
inline const QString kBannerImageFolder = QStringLiteral("storage/images/banners/");
inline const QString kContributorPictureFolder =
    QStringLiteral("storage/Contributors/ProfilePictures/");

// Setting: the address of the cloud storage that uploaded pictures live in. An image name that
// contains it is already a full address.
inline const QString kCloudStorageAddress =
    QStringLiteral("https://firebasestorage.googleapis.com/");

// The address of a stored picture: the name unchanged when it contains the cloud-storage
// address, else `storageUrl` + `folder` + name, joined as they stand. None for an empty name
// (nothing to request) and when no storage address is configured.
std::optional<QString> storageImageUrl(const QString& name, const QString& folder,
                                       const QString& storageUrl);
// The same with STORAGE_URL of the configuration in force.
std::optional<QString> storageImageUrl(const QString& name, const QString& folder);

} // namespace velora
