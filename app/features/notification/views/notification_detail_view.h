#pragma once

#include "data/models/notification_model.h"

#include <QWidget>

namespace velora {

class NotificationBodyView;
class PatternAppBar;

// "/notification/detail": one notification in full: its kind picture, kind label, date and
// body rendered as HTML.
class NotificationDetailView : public QWidget {
    Q_OBJECT
public:
    explicit NotificationDetailView(const NotificationModel& notification,
                                    QWidget* parent = nullptr);

    const NotificationModel& notification() const { return m_notification; }
    PatternAppBar* appBar() const { return m_appBar; }
    QString headingText() const;
    QString dateText() const;
    QString pictureAsset() const;
    NotificationBodyView* body() const { return m_body; }

    // The service's time plus 7 hours as "dd MMMM yyyy", in the time's own zone.
    static QString formatDate(const QDateTime& createdAt);

private:
    NotificationModel m_notification;
    PatternAppBar* m_appBar = nullptr;
    QString m_heading;
    QString m_date;
    NotificationBodyView* m_body = nullptr;
};

} // namespace velora
