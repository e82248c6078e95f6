#pragma once

#include "app.h"
#include "core/config/app_config.h"
#include "platform/secure_store_in_memory.h"
#include "presentation/providers/auth_provider.h"
#include "support/scoped_data_folder.h"

#include <memory>

namespace velora::test {

// The application root as a test drives it: the real state objects over an in-memory secure
// store, a data folder of its own and the shared client pointed at the given service. It runs
// only inside a private test home (see private_home.h) and stops the test program otherwise.
//
//   AppHarness app({service.baseUrl(), service.apiKey(), service.storageUrl(),
//   service.ipEchoUrl()}); app.start();                       // opens "/", the splash (its wait is
//   shortened) QTRY_COMPARE(app.navigator().routeNames(), QStringList{"/onboarding"});
//   app.restart();                     // a new root over the same stores, as after a restart
class AppHarness {
public:
    explicit AppHarness(AppConfig config, QSize windowSize = QSize(1280, 800));
    ~AppHarness();

    // Opens the initial route; the splash waits `splashWaitMs` instead of 5 s.
    void start(int splashWaitMs = 0);
    // Destroys the root and builds a new one over the same secure store and preferences.
    void restart(int splashWaitMs = 0);

    MyApp& app() { return *m_app; }
    Navigator& navigator() { return m_app->scope().navigator(); }
    StateHost& state() { return m_app->scope().state(); }
    AuthProvider& auth() { return state().read<AuthProvider>(); }
    InMemorySecureStore& secureStore() { return m_secureStore; }
    QWidget* window() { return m_app.get(); }
    // The top entry's widget (a page, or a dialog's body holder).
    QWidget* top() { return navigator().topEntry(); }

private:
    void build();

    AppConfig m_config;
    QSize m_windowSize;
    ScopedDataFolder m_dataFolder;
    InMemorySecureStore m_secureStore;
    std::unique_ptr<MyApp> m_app;
};

} // namespace velora::test
