#pragma once

#include <QCoroTask>
#include <QWidget>
#include <chrono>

class QPropertyAnimation;

namespace velora {

// The first page ("/"): a blue gradient with the logo fading in. It loads what sign-in needs,
// restores a stored session, waits a fixed time and then routes.
class SplashView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal shownLogoOpacity READ shownLogoOpacity WRITE setShownLogoOpacity)
public:
    explicit SplashView(QWidget* parent = nullptr);

    // The fixed wait after the loads (5 s); tests shorten it.
    static void setWaitDuration(std::chrono::milliseconds wait);
    static std::chrono::milliseconds waitDuration();

    static const QStringList& precachedImages();

    qreal logoOpacity() const { return m_logoOpacity; }
    bool imagesPrecached() const { return m_imagesPrecached; }
    qreal shownLogoOpacity() const { return m_shownLogoOpacity; }
    void setShownLogoOpacity(qreal opacity);

Q_SIGNALS:
    // After the first frame, once the start-up work has begun.
    void initializationStarted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void precacheImages();
    QCoro::Task<void> _initializeAndNavigate();

    qreal m_logoOpacity = 0.0;
    qreal m_shownLogoOpacity = 0.0;
    bool m_imagesPrecached = false;
    bool m_started = false;
    QPropertyAnimation* m_fade = nullptr;
};

} // namespace velora
