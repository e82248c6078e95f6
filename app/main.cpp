// The module's entry: configuration, video engine, connectivity watch, window options, then the
// application root with its shared state objects.

#include "app.h"
#include "app_entry.h"
#include "app_state.h"
#include "core/assets/asset_paths.h"
#include "core/async/fire_and_forget.h"
#include "core/config/app_config.h"
#include "core/diagnostics/focus_probe.h"
#include "core/network/connectivity_service.h"
#include "core/ui/after_first_frame.h"
#include "core/ui/navigator.h"
#include "platform/startup_failure_report.h"
#include "platform/video_engine.h"
#include "platform/window_manager.h"
#include "presentation/themes/app_fonts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

namespace velora {

namespace {

WindowOptions mainWindowOptions() {
    WindowOptions options;
    options.title = QStringLiteral("VELORAG App");
    options.size = QSize(800, 600);
    options.centre = true;
    options.fullScreen = true;
    options.backgroundColour = QColor(0, 0, 0, 0);
    options.skipTaskbar = false;
    options.hideTitleBar = true;
    return options;
}

QCoro::Task<void> applyWindowOptions() {
    WindowManager& windows = WindowManager::instance();
    co_await windows.waitUntilReadyToShow(mainWindowOptions());
    co_await windows.setFullScreen(true);
    co_await windows.show();
    co_await windows.focus();
}

} // namespace

// Returns 0 once the application root is built and started, and 2 when the configuration file
// cannot be loaded. In the failure case the error is reported and nothing else is set up.
int runEntry(QWidget* rootView, const QString& assetsPath) {
    // Names the data folder after the host's company and product.
    QCoreApplication::setOrganizationName(QStringLiteral("com.velora"));
    QCoreApplication::setApplicationName(QStringLiteral("velora_apps"));
    // An empty path leaves the asset root as it was.
    if (!assetsPath.isEmpty()) {
        AssetPaths::setRoot(assetsPath);
    }

    QString error;
    const QString envPath = AppConfig::envFilePath();
    const std::optional<AppConfig> config = AppConfig::loadFromFile(envPath, &error);
    if (!config) {
        reportStartupFailure(error);
        return 2;
    }
    // Installed before anything below runs, so the video engine, the window manager and `MyApp`
    // see the loaded configuration.
    AppConfig::install(*config);

    VideoEngine::initialize();
    // The splash draws no text and needs no network: the application's fonts and the
    // connectivity watch (the system's network backend) wait until it is on the screen.
    AfterFirstFrame::run(rootView, [] {
        AppFonts::load();
        ConnectivityService::instance().initialize();
    });

    WindowManager::instance().ensureInitialized(rootView);
    fireAndForget(applyWindowOptions());

    // The root widget is the parent of `MyApp`, so its lifetime follows the view the engine
    // supplied.
    auto* app = new MyApp(navigatorKey(), createStateHost(platformSecureStore()), rootView);
    // A layout is created only when the root has none, so a layout the engine set up is reused.
    // Either way the app is added to it.
    if (rootView->layout() == nullptr) {
        auto* layout = new QVBoxLayout(rootView);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    rootView->layout()->addWidget(app);
    // This also runs after the first frame, so the connectivity service is already initialized by
    // the earlier callback. The `QPointer` turns the call into a no-op if the app was destroyed
    // before the frame showed.
    AfterFirstFrame::run(rootView, [app = QPointer<MyApp>(app)] {
        if (app) {
            app->followConnectivity(ConnectivityService::instance());
        }
    });
    FocusProbe::installIfAsked();
    // Started last, once the widget is placed and the deferred work is queued.
    app->start();
    return 0;
}

} // namespace velora

extern "C" VELORA_APP_EXPORT int velora_app_main(const VeloraAppEntryArgs* args) {
    // Rejects a null argument block, one whose `structSize` is smaller than this build's
    // `VeloraAppEntryArgs`, or one without a root view. It returns 1, unlike the 2 that `runEntry`
    // returns for a configuration failure.
    if (args == nullptr || args->structSize < static_cast<int>(sizeof(VeloraAppEntryArgs)) ||
        args->rootView == nullptr) {
        std::fprintf(stderr, "velora: the engine gave no view to start in\n");
        return 1;
    }
    // A null assets path becomes an empty string, which `runEntry` treats as keeping the default
    // asset root.
    const QString assets = args->assetsPath ? QString::fromUtf8(args->assetsPath) : QString();
    return velora::runEntry(static_cast<QWidget*>(args->rootView), assets);
}
