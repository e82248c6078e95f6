/*
 * Ties a loaded module to its view. One registrar is created per plug-in name on first request and
 * kept for the engine's life. A one-shot frame callback is fired and cleared by the view's
 * frameDrawn signal. Host window messages go to the native embedding without being claimed, and
 * font reloads are re-sent as font-change events to the view and its descendant widgets.
 */
#include "engine.h"

#include "engine_view.h"

#include <QApplication>
#include <QEvent>

namespace velora::engine {

Engine::Engine(AppModule module, EngineView* view)
    : m_module(module)
    , m_view(view)
    , m_embedding(view) {
    connect(view, &EngineView::frameDrawn, this, &Engine::onFrameDrawn);
}

PluginRegistrar* Engine::registrar(const QString& pluginName) {
    if (pluginName.isEmpty()) {
        return nullptr;
    }
    // operator[] inserts an empty pointer for a new name, so repeated requests for one name return
    // the same registrar.
    auto& slot = m_registrars[pluginName];
    if (!slot) {
        slot = std::make_unique<PluginRegistrar>(pluginName);
    }
    return slot.get();
}

bool Engine::isPluginRegistered(const QString& pluginName) const {
    const auto found = m_registrars.find(pluginName);
    // find rather than operator[], so asking about a name never requested adds no entry and
    // answers false.
    return found != m_registrars.end() && found->second->isRegistered();
}

void Engine::setNextFrameCallback(FrameCallback callback, void* userData) {
    m_nextFrameCallback = callback;
    // Clearing the callback also drops the user data, so no stale pointer outlives it.
    m_nextFrameUserData = callback != nullptr ? userData : nullptr;
}

bool Engine::handleTopLevelMessage(void* window, quint32 /*message*/, quintptr /*wparam*/,
                                   qintptr /*lparam*/, qintptr* /*result*/) {
    m_embedding.observeHostMessage(window);
    return false;
}

void Engine::reloadSystemFonts() {
    if (m_view.isNull()) {
        return;
    }
    QList<QWidget*> widgets = m_view->findChildren<QWidget*>();
    // The view itself comes first, then every descendant.
    widgets.prepend(m_view.data());
    for (QWidget* widget : widgets) {
        QEvent fontsChanged(QEvent::ApplicationFontChange);
        QApplication::sendEvent(widget, &fontsChanged);
    }
}

void Engine::onFrameDrawn() {
    // The callback is copied and cleared before the call, so a callback that sets a new one keeps
    // it for the following frame.
    const FrameCallback callback = m_nextFrameCallback;
    void* const userData = m_nextFrameUserData;
    m_nextFrameCallback = nullptr;
    m_nextFrameUserData = nullptr;
    if (callback != nullptr) {
        callback(userData);
    }
}

} // namespace velora::engine
