/*
 * Builds the application root: an AppScope holding the state host fills a margin-free layout, its
 * navigator is attached to the global key, and any 401 reply signs out through the session of the
 * requesting widget's scope. Before the window closes, a close delay runs the book-progress save
 * and the exam settling, each only when that object exists and has work. The theme is applied at
 * construction and again, after a fade from a snapshot of the old look, on each ThemeNotifier
 * change. start() opens the splash route.
 */
#include "app.h"

#include "core/network/api_client.h"
#include "core/network/connectivity_service.h"
#include "core/ui/accessible_buttons.h"
#include "core/ui/window_close_delay.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/book_provider.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/themes/app_theme.h"
#include "presentation/themes/theme_applier.h"
#include "presentation/themes/theme_notifier.h"
#include "presentation/widgets/focus_ring.h"
#include "presentation/widgets/network_error_dialog_prompts.h"
#include "route_table.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace velora {

namespace {

// Checks isCreated first so that asking never creates a BookProvider, which would start its loads.
bool hasUnsavedProgress(AppScope& scope) {
    return scope.state().isCreated<BookProvider>() &&
           scope.state().read<BookProvider>().hasUnsavedProgress();
}

bool hasExamWork(AppScope& scope) {
    return scope.state().isCreated<ExamProvider>() &&
           scope.state().read<ExamProvider>().hasWorkBeforeQuit();
}

// Finishes at once when nothing is pending, so the close task can await it unconditionally.
QCoro::Task<void> saveProgress(AppScope& scope) {
    if (hasUnsavedProgress(scope)) {
        co_await scope.state().read<BookProvider>().flushPendingProgress();
    }
}

QCoro::Task<void> settleExam(AppScope& scope) {
    if (hasExamWork(scope)) {
        co_await scope.state().read<ExamProvider>().settleBeforeQuit();
    }
}

} // namespace

MyApp::MyApp(NavigatorKey& key, std::unique_ptr<StateHost> state, QWidget* parent)
    : QWidget(parent)
    , m_key(key) {
    setObjectName(QStringLiteral("myApp"));
    installAccessibleButtons();
    setWindowTitle(QStringLiteral("VELORA Apps"));
    // The one supported locale; dates are formatted with its names.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The scope must exist before the navigator is set up and attached, since the navigator
    // belongs to it.
    m_scope = new AppScope(std::move(state), this);
    layout->addWidget(m_scope);

    m_scope->navigator().setRouteFactory(&RouteTable::build);
    m_key.attach(&m_scope->navigator());
    NetworkErrorDialogPrompts::install();

    // A 401 anywhere signs out through the session object of this tree.
    ApiClient::client().setUnauthorizedAction([](QWidget* context) -> QCoro::Task<void> {
        // The scope is found from the widget that made the request; with no enclosing scope the
        // 401 is ignored.
        AppScope* scope = AppScope::of(context);
        if (scope) {
            co_await scope->state().read<AuthProvider>().handleUnauthorized();
        }
    });

    // A page turned, an answer chosen or a finish asked for just before quitting reaches the
    // service before the window goes; each wait is bounded, so the window closes also without
    // the service.
    AppScope* scope = m_scope;
    new WindowCloseDelay(
        this, [scope] { return hasUnsavedProgress(*scope) || hasExamWork(*scope); },
        [scope]() -> QCoro::Task<void> {
            // Both go out together: the close waits for the longer of the two, not their sum.
            QCoro::Task<void> progress = saveProgress(*scope);
            QCoro::Task<void> exam = settleExam(*scope);
            co_await std::move(progress);
            co_await std::move(exam);
        });
    m_focusRing = new FocusRing(this);

    ThemeNotifier& theme = m_scope->state().read<ThemeNotifier>();
    connect(&theme, &ThemeNotifier::changed, this, [this]() { followTheme(true); });
    // Applies the starting theme without a fade.
    followTheme(false);
}

MyApp::~MyApp() {
    // Detaches only if the key still points at this navigator, so a navigator attached later stays
    // attached.
    if (m_key.navigator() == &m_scope->navigator()) {
        m_key.attach(nullptr);
    }
}

void MyApp::keyPressEvent(QKeyEvent* event) {
    // Only a plain Escape that the navigator reports as handled stops here; modified or unhandled
    // keys go to the default handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        m_scope->navigator().handleEscape()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MyApp::start() {
    m_scope->navigator().pushNamed(AppRoutes::splash);
}

void MyApp::followConnectivity(ConnectivityService& connectivity) {
    AppScope* scope = m_scope;
    connect(&connectivity, &ConnectivityService::connectionReturned, this, [scope] {
        // Only a book state that exists: creating one here would start its loads.
        if (scope->state().isCreated<BookProvider>()) {
            scope->state().read<BookProvider>().sendPlacesNotSaved();
        }
    });
}

void MyApp::followTheme(bool animate) {
    const bool dark = m_scope->state().read<ThemeNotifier>().isDarkMode();
    // The fade needs a visible window with area to grab; otherwise the theme switches at once.
    if (animate && isVisible() && width() > 0 && height() > 0) {
        // Cross-fade from a picture of the old theme.
        if (!m_fadeOverlay) {
            // Created once and reused; it lets mouse events through, so clicks during the fade
            // reach the widgets below.
            m_fadeOverlay = new QLabel(this);
            m_fadeOverlay->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        // Grabbed before the new theme is applied, so the picture shows the old look.
        m_fadeOverlay->setPixmap(grab());
        m_fadeOverlay->setGeometry(rect());
        // A new opacity effect per change; setGraphicsEffect deletes the effect the label held
        // before.
        auto* effect = new QGraphicsOpacityEffect(m_fadeOverlay);
        m_fadeOverlay->setGraphicsEffect(effect);
        m_fadeOverlay->show();
        // Keeps the snapshot above the child widgets while the theme underneath is swapped.
        m_fadeOverlay->raise();
        // Takes the snapshot from opaque to clear over kThemeChangeMs (200 ms); the animation
        // deletes itself when stopped, and the overlay hides when it finishes.
        auto* fade = new QPropertyAnimation(effect, "opacity", m_fadeOverlay);
        fade->setDuration(kThemeChangeMs);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        connect(fade, &QPropertyAnimation::finished, m_fadeOverlay, &QWidget::hide);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    const AppTheme theme = dark ? darkTheme() : lightTheme();
    AppTheme::setCurrent(theme);
    velora::applyTheme(theme, this);
}

} // namespace velora
