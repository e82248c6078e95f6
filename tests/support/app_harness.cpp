/*
 * Builds the application root for tests and can rebuild it. The constructor first refuses to run
 * outside a private home, then installs the config and fonts once and calls build. build installs
 * a fresh shared client and creates and shows the root over the harness's own secure store. start
 * sets the splash wait before opening the initial route. restart drops the root and clears
 * preferences before building again, so the secure store and data folder members outlive every
 * root the harness makes.
 */
#include "support/app_harness.h"

#include "app_state.h"
#include "core/network/api_client.h"
#include "core/storage/preferences.h"
#include "core/ui/navigator.h"
#include "presentation/themes/app_fonts.h"
#include "splash/splash_view.h"
#include "support/private_home.h"

namespace velora::test {

AppHarness::AppHarness(AppConfig config, QSize windowSize)
    : m_config(std::move(config))
    , m_windowSize(windowSize) {
    // A non-empty problem ends the whole test program through qFatal, not just the current test.
    // That keeps tests from touching the user's real home.
    if (const QString problem = privateHomeProblem(); !problem.isEmpty()) {
        qFatal("AppHarness: %s. The tests run in a home of their own: through ctest, or one "
               "program with scripts/in-test-home.sh.",
               qPrintable(problem));
    }
    // The config is installed before build, because build reads its base URL and API key to make
    // the client.
    AppConfig::install(m_config);
    AppFonts::load();
    build();
}

AppHarness::~AppHarness() {
    // The root goes before its data folder.
    m_app.reset();
}

void AppHarness::build() {
    ApiClient::install(
        std::make_unique<ApiClient>(ApiClientOptions{m_config.baseUrl, m_config.apiKey}));
    // The root gets the harness's secure store member. That is why what was stored before restart
    // is still there afterwards.
    m_app = std::make_unique<MyApp>(navigatorKey(), createStateHost(m_secureStore));
    m_app->resize(m_windowSize);
    m_app->show();
}

void AppHarness::start(int splashWaitMs) {
    // The wait is set before m_app->start so the splash that start opens uses the shortened wait.
    // The default of 0 skips the wait entirely.
    SplashView::setWaitDuration(std::chrono::milliseconds(splashWaitMs));
    m_app->start();
}

void AppHarness::restart(int splashWaitMs) {
    // The old root goes first, then preferences are reset, so the new root starts with empty
    // preferences and never runs beside the old one.
    m_app.reset();
    Preferences::reset();
    build();
    start(splashWaitMs);
}

} // namespace velora::test
