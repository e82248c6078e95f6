#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace velora {

// One notification the service publishes.
struct Notification {
    static inline const QString kAnnouncementTitle = QStringLiteral("Announcement");

    QString notificationId; // the key of the read marks
    QString createdBy;
    QString notificationUuid;
    QString notificationTitle; // "Announcement" marks an announcement, anything else news
    QString notificationBody;  // HTML
    QString directUrl;
    qint64 indexNumber = 0;
    bool isActive = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    bool isAnnouncement() const { return notificationTitle == kAnnouncementTitle; }

    bool operator==(const Notification&) const = default;
};

} // namespace velora
