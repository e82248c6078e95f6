#pragma once

#include "data/models/device_model.h"

#include <QString>
#include <QWidget>
#include <functional>

class QToolButton;
class QLabel;

namespace velora {

// One row of the device list: a devices icon, the device's name and when it last signed in,
// and optionally a button that ends its session. A device without sessions is named
// "Perangkat Tidak Dikenal" and has no time and no button.
class DeviceCard : public QWidget {
    Q_OBJECT
public:
    static inline const QString kLastLoginPrefix = QStringLiteral("Terakhir login: ");

    // `onSignOut` is given the session id to end; null means no button.
    DeviceCard(const DeviceModel& device, std::function<void(const QString&)> onSignOut,
               QWidget* parent = nullptr);

    QString deviceName() const { return m_deviceName; }
    QString lastLoginText() const { return m_lastLogin; }
    QToolButton* signOutButton() const { return m_signOut; }

    // "HH:mm yyyy MMMM dd " in local time, month names in English.
    static QString formatLastLogin(const QDateTime& lastLoginAt);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_deviceName;
    QString m_lastLogin;
    QToolButton* m_signOut = nullptr;
};

} // namespace velora
