#pragma once

#include "domain/entities/notification.h"

#include <QColor>
#include <QString>

namespace velora {

// How a notification is labelled and pictured: an announcement (title exactly "Announcement")
// or news (any other title). The title itself is never shown.
class NotificationKind {
public:
    static inline const QColor kBlue = QColor(0xFF1A689E);
    static inline const QColor kLightTint = QColor(0x1A, 0x68, 0x9E, 51); // 20 %
    static inline const QColor kPictureBox = QColor(0xFFE4F0FA);
    static inline const QString kAnnouncementPicture =
        QStringLiteral("assets/icons/announcement.png");
    static inline const QString kNewsPicture = QStringLiteral("assets/icons/news.png");

    // "Pengumuman" or "Berita".
    static QString label(const Notification& notification);
    // The picture of the list, which follows the label.
    static QString picture(const Notification& notification);
    // The picture of the detail page, which ignores the letter case of the title.
    static QString detailPicture(const Notification& notification);
};

} // namespace velora
