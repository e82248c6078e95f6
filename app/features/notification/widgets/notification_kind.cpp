/*
 * Maps a notification to its kind label and its list or detail picture, choosing between the
 * announcement and the news variant.
 */
#include "features/notification/widgets/notification_kind.h"

namespace velora {

QString NotificationKind::label(const Notification& notification) {
    return notification.isAnnouncement() ? QStringLiteral("Pengumuman") : QStringLiteral("Berita");
}

QString NotificationKind::picture(const Notification& notification) {
    return notification.isAnnouncement() ? kAnnouncementPicture : kNewsPicture;
}

QString NotificationKind::detailPicture(const Notification& notification) {
    // Lowercasing first means "ANNOUNCEMENT" or "announcement" also picks the announcement picture
    // here.
    return notification.notificationTitle.toLower() == QLatin1String("announcement")
               ? kAnnouncementPicture
               : kNewsPicture;
}

} // namespace velora
