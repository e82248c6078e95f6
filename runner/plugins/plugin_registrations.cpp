#include "plugin_registrations.h"

// The module reaches the native side of the plug-ins it uses through its own platform layer, so
// their entries only record that they are registered. The others have nothing to serve.
namespace velora {

void RegisterConnectivityMonitorPlugin(VeloraPluginRegistrarRef registrar) {
    // Served by the module's connectivity monitor.
    VeloraPluginRegistrarMarkRegistered(registrar);
}

void RegisterFileSelectorPlugin(VeloraPluginRegistrarRef /*registrar*/) {
    // No screen selects files: nothing to serve.
}

void RegisterFirebaseAuthPlugin(VeloraPluginRegistrarRef /*registrar*/) {
    // Registered and never called: no Firebase code is linked.
}

void RegisterFirebaseCorePlugin(VeloraPluginRegistrarRef /*registrar*/) {
    // Registered and never called: no Firebase code is linked.
}

void RegisterSecureStoragePlugin(VeloraPluginRegistrarRef registrar) {
    // Served by the module's secure store.
    VeloraPluginRegistrarMarkRegistered(registrar);
}

void RegisterVideoLibrariesPlugin(VeloraPluginRegistrarRef /*registrar*/) {
    // The video engine's libraries come with the module's media toolkit: nothing to load here.
}

void RegisterVideoViewPlugin(VeloraPluginRegistrarRef registrar) {
    // Served by the module's video engine and view.
    VeloraPluginRegistrarMarkRegistered(registrar);
}

void RegisterPermissionHandlerPlugin(VeloraPluginRegistrarRef /*registrar*/) {
    // The desktop asks for no run-time permissions: nothing to serve.
}

void RegisterScreenInformationPlugin(VeloraPluginRegistrarRef registrar) {
    // Served by the module's window manager, which reads the screens.
    VeloraPluginRegistrarMarkRegistered(registrar);
}

void RegisterUrlLauncherPlugin(VeloraPluginRegistrarRef registrar) {
    // Served by the module's URL launcher.
    VeloraPluginRegistrarMarkRegistered(registrar);
}

void RegisterVolumeControlPlugin(VeloraPluginRegistrarRef /*registrar*/) {
    // No screen changes the system volume: nothing to serve.
}

void RegisterWebViewPlugin(VeloraPluginRegistrarRef /*registrar*/) {
    // No screen embeds a web page: nothing to serve.
}

void RegisterWindowManagerPlugin(VeloraPluginRegistrarRef registrar) {
    // Served by the module's window manager.
    VeloraPluginRegistrarMarkRegistered(registrar);
}

} // namespace velora
