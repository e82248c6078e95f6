/*
 * Keeps the plug-in's name; registration starts false until markRegistered.
 */
#include "plugin_registrar.h"

namespace velora::engine {

PluginRegistrar::PluginRegistrar(const QString& name)
    : m_name(name) {}

} // namespace velora::engine
