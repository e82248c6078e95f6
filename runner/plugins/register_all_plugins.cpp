/*
 * Pairs each plug-in's registration name with its function and walks the table once per engine,
 * asking the engine for the registrar of each name.
 */
#include "register_all_plugins.h"

#include "plugin_registrations.h"

namespace velora {

namespace {

struct PluginEntry {
    const char* registration_name;
    // Receives the registrar that VeloraEngineGetPluginRegistrar returns for registration_name.
    void (*register_plugin)(VeloraPluginRegistrarRef);
};

// Thirteen entries, one per declared function; their order is the order of registration.
constexpr PluginEntry kPlugins[] = {
    {"ConnectivityMonitorPlugin", RegisterConnectivityMonitorPlugin},
    {"FileSelectorPlugin", RegisterFileSelectorPlugin},
    {"FirebaseAuthPlugin", RegisterFirebaseAuthPlugin},
    {"FirebaseCorePlugin", RegisterFirebaseCorePlugin},
    {"SecureStoragePlugin", RegisterSecureStoragePlugin},
    {"VideoLibrariesPlugin", RegisterVideoLibrariesPlugin},
    {"VideoViewPlugin", RegisterVideoViewPlugin},
    {"PermissionHandlerPlugin", RegisterPermissionHandlerPlugin},
    {"ScreenInformationPlugin", RegisterScreenInformationPlugin},
    {"UrlLauncherPlugin", RegisterUrlLauncherPlugin},
    {"VolumeControlPlugin", RegisterVolumeControlPlugin},
    {"WebViewPlugin", RegisterWebViewPlugin},
    {"WindowManagerPlugin", RegisterWindowManagerPlugin},
};

} // namespace

void RegisterAllPlugins(VeloraEngineRef engine) {
    for (const PluginEntry& plugin : kPlugins) {
        plugin.register_plugin(VeloraEngineGetPluginRegistrar(engine, plugin.registration_name));
    }
}

} // namespace velora
