#pragma once

#include <QString>

namespace velora::engine {

// What the engine keeps for one plug-in: its registration name and whether its entry has
// declared that it serves the module.
class PluginRegistrar {
public:
    explicit PluginRegistrar(const QString& name);

    const QString& name() const { return m_name; }
    bool isRegistered() const { return m_registered; }
    void markRegistered() { m_registered = true; }

private:
    QString m_name;
    bool m_registered = false;
};

} // namespace velora::engine
