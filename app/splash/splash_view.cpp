/*
 * The first page. showEvent precaches images once and, on the first show only, schedules
 * _initializeAndNavigate for the next event-loop turn. That coroutine starts the logo fade, runs
 * three AuthProvider loads, tries auto-login, waits the configured time and hands routing to
 * AuthProvider. paintEvent draws the gradient and the logo at m_shownLogoOpacity, which the
 * animation drives through the Q_PROPERTY. After each await, a QPointer checks that the page still
 * exists before anything else is done.
 */
#include "splash/splash_view.h"

#include "core/assets/asset_images.h"
#include "core/async/fire_and_forget.h"
#include "core/async/signal_wait.h"
#include "core/diagnostics/startup_probe.h"
#include "core/storage/preference_keys.h"
#include "core/storage/preferences.h"
#include "core/ui/app_scope.h"
#include "presentation/providers/auth_provider.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>

namespace velora {

namespace {
// A function-local static, so setWaitDuration sets the wait for the whole process. It is read only
// after the loads and auto-login, so a change made before then still counts for a splash already
// running. The default is 5000 ms.
std::chrono::milliseconds& configuredWait() {
    static std::chrono::milliseconds wait{5000};
    return wait;
}
const QString kLogo = QStringLiteral("assets/logos/logo-veloraapps.png");
} // namespace

SplashView::SplashView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("splash"));
    setAccessibleName(QStringLiteral("VELORA"));
    // Drives the shownLogoOpacity property over 2 s. InQuad keeps the start slow. The start and
    // end values are set when the work begins.
    m_fade = new QPropertyAnimation(this, "shownLogoOpacity", this);
    m_fade->setDuration(2000);
    m_fade->setEasingCurve(QEasingCurve::InQuad);
}

void SplashView::setWaitDuration(std::chrono::milliseconds wait) {
    configuredWait() = wait;
}

std::chrono::milliseconds SplashView::waitDuration() {
    return configuredWait();
}

const QStringList& SplashView::precachedImages() {
    static const QStringList images{
        QStringLiteral("assets/icons/google.png"),
        QStringLiteral("assets/icons/whatsapp.png"),
        QStringLiteral("assets/icons/email.png"),
        QStringLiteral("assets/patterns/Star.png"),
        QStringLiteral("assets/logos/logo-veloraapps.png"),
    };
    return images;
}

void SplashView::setShownLogoOpacity(qreal opacity) {
    m_shownLogoOpacity = opacity;
    update();
}

void SplashView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_imagesPrecached) {
        precacheImages();
    }
    // Later shows only repaint: the start-up work and the fade run once per splash.
    if (m_started) {
        return;
    }
    m_started = true;
    // Start the work after the first frame has been drawn.
    QTimer::singleShot(0, this, [this]() {
        fireAndForget(_initializeAndNavigate());
        Q_EMIT initializationStarted();
    });
}

void SplashView::precacheImages() {
    // Put into the image cache now, so sign-in and onboarding show them without a delay.
    for (const QString& image : precachedImages()) {
        AssetImages::precache(image);
    }
    m_imagesPrecached = true;
}

QCoro::Task<void> SplashView::_initializeAndNavigate() {
    // After any co_await, this may be gone. Members are touched only before the first await, and
    // later steps go through self.
    QPointer<SplashView> self(this);
    AuthProvider& auth = AppScope::read<AuthProvider>(this);

    // The fade runs from whatever opacity is shown now, 0 on the first run, up to 1.
    m_logoOpacity = 1.0;
    m_fade->setStartValue(m_shownLogoOpacity);
    m_fade->setEndValue(m_logoOpacity);
    m_fade->start();

    // The three loads run together; each reports no failure.
    QCoro::Task<void> ip = auth.getIPAddress();
    QCoro::Task<void> device = auth.getDeviceId();
    QCoro::Task<void> majors = auth.fetchMajors();
    co_await std::move(ip);
    co_await std::move(device);
    co_await std::move(majors);
    if (!self) {
        co_return;
    }

    co_await auth.tryAutoLogin();
    // A false result from sleepWhileAlive ends the coroutine without routing.
    if (!self || !co_await sleepWhileAlive(self, configuredWait())) {
        co_return;
    }

    Navigator* navigator = self ? Navigator::of(self) : nullptr;
    // Routes only while the navigator still holds this splash.
    if (!navigator || !navigator->contains(self)) {
        co_return; // the splash is gone: nothing is opened
    }
    // A missing onboarding flag counts as not yet seen.
    const bool onboarded =
        Preferences::instance().getBool(PreferenceKeys::onboardingSeen()).value_or(false);
    auth.navigateAutoLogin(onboarded, self);
}

void SplashView::paintEvent(QPaintEvent*) {
    // Called on every paint, not only the first.
    StartupProbe::firstFrameDrawn();
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
    // The two ARGB colours run from the top edge to the bottom edge.
    gradient.setColorAt(0.0, QColor(0xFF1C47B4));
    gradient.setColorAt(1.0, QColor(0xFF5E8AF9));
    painter.fillRect(rect(), gradient);

    // The logo starts invisible: the first frame does not wait for its picture.
    if (m_shownLogoOpacity <= 0.0) {
        return;
    }
    const QPixmap logo = AssetImages::pixmap(kLogo);
    if (logo.isNull()) {
        return;
    }
    const qreal width = 250.0;
    // Keeps the logo's aspect ratio, and max(1, …) avoids a division by zero. A 500×200 logo is
    // drawn 250×100, centred in the page.
    const qreal height = width * logo.height() / std::max(1, logo.width());
    const QRectF target((this->width() - width) / 2.0, (this->height() - height) / 2.0, width,
                        height);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_shownLogoOpacity);
    painter.drawPixmap(target, logo, QRectF(logo.rect()));
}

} // namespace velora
