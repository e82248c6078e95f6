#pragma once

#include "features/onboarding/models/onboarding_slide.h"

#include <QList>
#include <QWidget>

class QPushButton;

namespace velora {

class DotIndicator;
class OnboardingController;
class PrimaryButton;
class SecondaryButton;
class SwipePageView;

// The three introduction slides of the first start ("/onboarding"). Each exit stores that the
// onboarding was seen and replaces it by the authentication page.
class OnboardingView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kLogo = QStringLiteral("assets/logos/logo-veloraapps-blue.png");

    explicit OnboardingView(QWidget* parent = nullptr);

    const QList<OnboardingSlide>& slides() const { return m_slides; }
    OnboardingController& controller() const { return *m_controller; }
    SwipePageView* pageView() const { return m_pages; }
    QList<DotIndicator*> dots() const { return m_dots; }
    QPushButton* skipButton() const { return m_skip; }
    SecondaryButton* signUpButton() const { return m_signUp; }
    PrimaryButton* signInButton() const { return m_signIn; }

private:
    void leaveToSignIn();
    void leaveToSignUp();
    void showCurrentSlide();

    QList<OnboardingSlide> m_slides;
    OnboardingController* m_controller = nullptr;
    SwipePageView* m_pages = nullptr;
    QList<DotIndicator*> m_dots;
    QPushButton* m_skip = nullptr;
    SecondaryButton* m_signUp = nullptr;
    PrimaryButton* m_signIn = nullptr;
};

} // namespace velora
