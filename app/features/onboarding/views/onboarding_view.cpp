/*
 * Builds the first-start screen from a logo and skip row, a swipe pager of three slide pages, one
 * dot per slide, and the Sign Up and Sign In buttons. A swipe reports its index to the controller.
 * The controller's change signal then makes showCurrentSlide move every dot to that index, so the
 * dots follow the controller rather than the pager. Every exit first calls onboardingStatus
 * without waiting for it, then replaces this page on its navigator.
 */
#include "features/onboarding/views/onboarding_view.h"

#include "core/async/fire_and_forget.h"
#include "core/routes/app_routes.h"
#include "core/ui/navigator.h"
#include "features/auth/views/auth_view.h"
#include "features/onboarding/controllers/onboarding_controller.h"
#include "features/onboarding/widgets/dot_indicator.h"
#include "features/onboarding/widgets/onboarding_slide_view.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/asset_image_view.h"
#include "presentation/widgets/drawn_icons.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/secondary_button.h"
#include "presentation/widgets/swipe_page_view.h"
#include "presentation/widgets/text_link_button.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velora {

namespace {

// Both bottom buttons get this width, so they stay the same size.
constexpr int kButtonWidth = 160;

QList<OnboardingSlide> introductionSlides() {
    // The "\n" inside the first two descriptions adds a forced line break on top of the label's
    // word wrapping.
    return {
        {QStringLiteral("Selamat Datang di VELORA App"),
         QStringLiteral("Kami akan membantu kamu belajar dengan\n memberikan beragam fitur seperti "
                        "materi kuliah dan latihan soal"),
         QStringLiteral("assets/images/onboarding_1.png")},
        {QStringLiteral("Beragam Materi Pembelajaran Menantimu"),
         QStringLiteral("Kamu dapat dengan mudah memilih materi\n pembelajaran yang sesuai dengan "
                        "kebutuhanmu"),
         QStringLiteral("assets/images/onboarding_2.png")},
        {QStringLiteral("Kurikulum yang dirancang oleh Pakar di Bidangnya"),
         QStringLiteral(
             "Materi pembelajaran di VELORA App dirancang oleh dosen-dosen ternama loh.."),
         QStringLiteral("assets/images/onboarding_3.png")},
    };
}

} // namespace

OnboardingView::OnboardingView(QWidget* parent)
    : QWidget(parent)
    , m_slides(introductionSlides()) {
    setObjectName(QStringLiteral("onboarding"));
    setAccessibleName(QStringLiteral("Onboarding"));
    setAutoFillBackground(true);
    // Built before the pager and the dots, which read their starting index from it.
    m_controller = new OnboardingController(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 50, 20, 50);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    auto* logo = new AssetImageView(kLogo, this);
    logo->setImageHeight(40);
    logo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    top->addWidget(logo, 0, Qt::AlignVCenter);
    top->addStretch(1);
    auto* skip = new TextLinkButton(QStringLiteral("Lewati"), this);
    // The arrow is drawn once, in the theme's primary colour at construction time.
    skip->setTrailingIcon(DrawnIcons::arrowForward(AppTheme::current().primary, 20));
    m_skip = skip;
    connect(m_skip, &QPushButton::clicked, this, &OnboardingView::leaveToSignIn);
    top->addWidget(m_skip, 0, Qt::AlignVCenter);
    column->addLayout(top);

    m_pages = new SwipePageView(this);
    m_pages->setObjectName(QStringLiteral("onboardingPages"));
    QList<SwipePageView::PageBuilder> builders;
    for (const OnboardingSlide& slide : m_slides) {
        // Each builder captures its slide by value, so a page does not depend on m_slides when it
        // is built.
        builders << [slide]() -> QWidget* {
            auto* page = new OnboardingSlideView(slide);
            page->setProperty(SwipePageView::kKeepAliveProperty, true);
            return page;
        };
    }
    // The pager opens on the controller's index, which is 0 for a fresh controller.
    m_pages->setPages(builders, m_controller->currentIndex());
    // Each page change is pushed into the controller, which then notifies showCurrentSlide.
    connect(m_pages, &SwipePageView::currentIndexChanged, m_controller,
            &OnboardingController::updateIndex);
    column->addWidget(m_pages, 1);

    auto* dots = new QHBoxLayout;
    dots->setSpacing(0);
    dots->addStretch(1);
    for (int i = 0; i < m_slides.size(); ++i) {
        // Every dot starts from the same current index and its own position, so only the dot at
        // index 0 begins active.
        auto* dot = new DotIndicator(m_controller->currentIndex(), i, this);
        dots->addWidget(dot);
        m_dots << dot;
    }
    dots->addStretch(1);
    column->addLayout(dots);
    column->addSpacing(20);

    // Two buttons spread evenly: equal room before, between and after them.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_signUp = new SecondaryButton(
        QStringLiteral("Sign Up"), [this]() { leaveToSignUp(); }, kButtonWidth);
    buttons->addWidget(m_signUp);
    buttons->addStretch(1);
    m_signIn = new PrimaryButton(
        QStringLiteral("Sign In"), [this]() { leaveToSignIn(); }, kButtonWidth);
    buttons->addWidget(m_signIn);
    buttons->addStretch(1);
    column->addLayout(buttons);

    // Connected last, after all the dots exist, because showCurrentSlide walks m_dots.
    connect(m_controller, &OnboardingController::changed, this, &OnboardingView::showCurrentSlide);
    m_pages->setFocus();
}

void OnboardingView::showCurrentSlide() {
    // Each dot decides for itself whether to animate, so all of them are simply given the new
    // index.
    const int current = m_controller->currentIndex();
    for (DotIndicator* dot : m_dots) {
        dot->setCurrentIndex(current);
    }
}

void OnboardingView::leaveToSignIn() {
    // The preference write is not awaited, so navigation proceeds at once.
    fireAndForget(m_controller->onboardingStatus());
    // Without a navigator above this widget nothing navigates, even though onboardingStatus was
    // already called.
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pushReplacementNamed(AppRoutes::auth);
    }
}

void OnboardingView::leaveToSignUp() {
    fireAndForget(m_controller->onboardingStatus());
    if (Navigator* navigator = Navigator::of(this)) {
        // Sign Up skips the named route and places an AuthView built with 1 directly.
        navigator->pushReplacement(new AuthView(1));
    }
}

} // namespace velora
