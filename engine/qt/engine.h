#pragma once

#include "app_module.h"
#include "native_host_embedding.h"
#include "plugin_registrar.h"

#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

namespace velora::engine {

class EngineView;

// One running module: its code, the plug-in registrars and the next-frame callback.
class Engine : public QObject {
    Q_OBJECT
public:
    using FrameCallback = void (*)(void*);

    Engine(AppModule module, EngineView* view);

    const AppModule& module() const { return m_module; }

    // Created at the first request for a name, kept for the engine's life.
    PluginRegistrar* registrar(const QString& pluginName);
    bool isPluginRegistered(const QString& pluginName) const;

    // One shot: runs after the next frame, then is forgotten.
    void setNextFrameCallback(FrameCallback callback, void* userData);

    // Nothing is claimed: a Qt host's window is in the same Qt, which already hands the view
    // every change it needs, and a Windows host's messages only tell the view where it lives.
    bool handleTopLevelMessage(void* window, quint32 message, quintptr wparam, qintptr lparam,
                               qintptr* result);

    // Qt keeps the machine's font list itself; what is left to the engine is to lay the
    // view's text out again with the fonts now installed.
    void reloadSystemFonts();

private:
    void onFrameDrawn();

    AppModule m_module;
    QPointer<EngineView> m_view;
    NativeHostEmbedding m_embedding;
    std::map<QString, std::unique_ptr<PluginRegistrar>> m_registrars;
    FrameCallback m_nextFrameCallback = nullptr;
    void* m_nextFrameUserData = nullptr;
};

} // namespace velora::engine
