#pragma once

#include "data/models/device_model.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QPushButton;

namespace velora {

class DeviceCard;
class ThemedLabel;

// The body of the device list dialog: a title, one card per device and "Tutup".
class DeviceListDialog : public QWidget {
    Q_OBJECT
public:
    static inline const QString kSignOutOneTitle =
        QStringLiteral("Silahkan Logout dari Salah Satu Device\u00A0di\u00A0Bawah Ini");
    static inline const QString kConnectedTitle = QStringLiteral("Perangkat Terhubung");
    static inline const QString kCloseLabel = QStringLiteral("Tutup");
    static constexpr int kMaxWidth = 560;

    // `onSignOut` gets the session id of the card pressed; `onClose` closes the dialog.
    DeviceListDialog(const QList<DeviceModel>& devices, bool flag,
                     std::function<void(const QString&)> onSignOut, std::function<void()> onClose,
                     QWidget* parent = nullptr);

    QString title() const;
    QList<DeviceCard*> cards() const { return m_cards; }
    QPushButton* closeButton() const { return m_close; }
    // The sign-out buttons of the cards that have one.
    QList<QAbstractButton*> signOutButtons() const;

    // Says why the last sign-out failed, below the cards; empty while none has failed.
    void showFailure(const QString& text);
    QString failureText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* m_title = nullptr;
    QList<DeviceCard*> m_cards;
    ThemedLabel* m_failure = nullptr;
    QPushButton* m_close = nullptr;
};

// Opens the list of the account's signed-in devices that the last device-limit refusal gave
// (`AuthProvider.devices` as it is now) and returns at once. `flag` true asks the user to sign
// one of them out (the code sign-in); false shows them as connected devices (the e-mail form).
// Either way each card can end its device's session: the dialog closes once the service has
// ended it, and says so and stays open when it has not.
void showDeviceListDialog(QWidget* context, bool flag);

} // namespace velora
