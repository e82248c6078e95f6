/*
 * Declares one registration function per native plug-in. Each takes the registrar the engine hands
 * out under the plug-in's name, and register_all_plugins.cpp calls them in the order of its table.
 * A new plug-in needs a declaration here, a definition, and an entry in that table.
 */
#pragma once

#include "velora_engine.h"

// The registration entries of the native plug-ins, one per plug-in.
namespace velora {

void RegisterConnectivityMonitorPlugin(VeloraPluginRegistrarRef registrar);
void RegisterFileSelectorPlugin(VeloraPluginRegistrarRef registrar);
void RegisterFirebaseAuthPlugin(VeloraPluginRegistrarRef registrar);
void RegisterFirebaseCorePlugin(VeloraPluginRegistrarRef registrar);
void RegisterSecureStoragePlugin(VeloraPluginRegistrarRef registrar);
void RegisterVideoLibrariesPlugin(VeloraPluginRegistrarRef registrar);
void RegisterVideoViewPlugin(VeloraPluginRegistrarRef registrar);
void RegisterPermissionHandlerPlugin(VeloraPluginRegistrarRef registrar);
void RegisterScreenInformationPlugin(VeloraPluginRegistrarRef registrar);
void RegisterUrlLauncherPlugin(VeloraPluginRegistrarRef registrar);
void RegisterVolumeControlPlugin(VeloraPluginRegistrarRef registrar);
void RegisterWebViewPlugin(VeloraPluginRegistrarRef registrar);
void RegisterWindowManagerPlugin(VeloraPluginRegistrarRef registrar);

} // namespace velora
