#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace velora {

// A published media record; the client asks only for banners.
struct Media {
    QString mediaId;
    QString createdById;
    QString mediaUuid;
    QString mediaTitle; // "FLASH_BANNER" marks the pop-up banner
    QString mediaDescription;
    QString mediaThumbnail; // a stored image name, or a full cloud-storage address
    QString mediaSourceUrl; // the image address when it begins with "http"
    QString mediaType;
    QString mediaFormat;
    QString directUrl; // opened when the banner is tapped
    qint64 indexNumber = 0;
    bool isActive = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    bool operator==(const Media&) const = default;
};

} // namespace velora
