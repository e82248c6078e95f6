#pragma once

#include "data/models/notification_model.h"

#include "presentation/widgets/keyboard_focus_button.h"
#include <functional>

class QLabel;

namespace velora {

class ElidedLabel;

// One notification in the list: the kind picture in a blue circle, the kind label on a small
// tag and the body's plain text in at most two lines. Read cards sit on the light blue tint.
class NotificationCard : public KeyboardFocusButton {
    Q_OBJECT
public:
    NotificationCard(const NotificationModel& notification, bool read, std::function<void()> onTap,
                     QWidget* parent = nullptr);

    const NotificationModel& notification() const { return m_notification; }
    bool isRead() const { return m_read; }
    QString kindLabel() const;
    QString subtitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshFromTheme();

    NotificationModel m_notification;
    bool m_read;
    std::function<void()> m_onTap;
    QLabel* m_tag = nullptr;
    ElidedLabel* m_subtitle = nullptr;
};

} // namespace velora
