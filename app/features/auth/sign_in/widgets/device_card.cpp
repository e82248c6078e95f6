/*
 * Builds one card from a DeviceModel, using only its first session for the name, the last-login
 * text and the session id. With no sessions the card shows the unknown-device name alone. The
 * sign-out button exists only when there is a session and a callback, and a click hands that
 * session's id to the callback. paintEvent draws the card's rounded, bordered background itself.
 */
#include "features/auth/sign_in/widgets/device_card.h"

#include "presentation/themes/app_theme.h"
#include "presentation/widgets/drawn_icons.h"
#include "presentation/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace velora {

DeviceCard::DeviceCard(const DeviceModel& device, std::function<void(const QString&)> onSignOut,
                       QWidget* parent)
    : QWidget(parent) {
    // Only the first session is read. Any later sessions of the device are not shown.
    const bool known = !device.sessions.isEmpty();
    const AppTheme& theme = AppTheme::current();
    m_deviceName = known ? device.sessions.first().deviceName
                         : QString::fromUtf8(SessionModel::unknownDeviceName);
    if (known) {
        // The text is the prefix followed by the formatted time, which ends with a space.
        m_lastLogin = kLastLoginPrefix + formatLastLogin(device.sessions.first().lastLoginAt);
    }
    setAccessibleName(m_deviceName);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(16);

    auto* icon = new QLabel(this);
    icon->setPixmap(DrawnIcons::devices(theme.icon).pixmap(24, 24));
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new ThemedLabel(
        m_deviceName, [](const AppTheme& t) { return t.bodyLarge.withSize(16); }, this);
    name->setObjectName(QStringLiteral("deviceName"));
    name->setWordWrap(true);
    texts->addWidget(name);
    if (known) {
        auto* time = new ThemedLabel(
            m_lastLogin, [](const AppTheme& t) { return t.bodyMedium.withSize(14); }, this);
        time->setObjectName(QStringLiteral("lastLogin"));
        time->setWordWrap(true);
        texts->addWidget(time);
    }
    row->addLayout(texts, 1);

    if (known && onSignOut) {
        m_signOut = new QToolButton(this);
        m_signOut->setAutoRaise(true);
        m_signOut->setIcon(DrawnIcons::logout(theme.icon));
        m_signOut->setIconSize(QSize(24, 24));
        m_signOut->setCursor(Qt::PointingHandCursor);
        m_signOut->setAccessibleName(QStringLiteral("Logout ") + m_deviceName);
        m_signOut->setToolTip(QStringLiteral("Logout"));
        // The id is copied into the click handler, so the card keeps no reference to the
        // DeviceModel.
        const QString sessionId = device.sessions.first().userSessionId;
        connect(m_signOut, &QToolButton::clicked, this,
                [onSignOut = std::move(onSignOut), sessionId]() { onSignOut(sessionId); });
        row->addWidget(m_signOut, 0, Qt::AlignVCenter);
    }
}

QString DeviceCard::formatLastLogin(const QDateTime& lastLoginAt) {
    // The locale is built once and kept. The month names stay English whatever the system locale
    // is, and the time is converted to local time first.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(lastLoginAt.toLocalTime(), QStringLiteral("HH:mm yyyy MMMM dd "));
}

void DeviceCard::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is black or white at an alpha of 30 out of 255, so it stays faint on both themes.
    painter.setPen(QPen(theme.isDark ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 30), 1));
    painter.setBrush(theme.cardColor);
    // The half-pixel inset puts the 1-pixel pen on pixel centres, so the border is not clipped at
    // the widget's edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace velora
