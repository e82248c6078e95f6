#include "native_host_embedding.h"

#include "engine_log.h"

#include <QWidget>
#include <QWindow>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace velora::engine {

NativeHostEmbedding::NativeHostEmbedding(QWidget* view)
    : m_view(view) {}

NativeHostEmbedding::~NativeHostEmbedding() {
    // The view goes before its foreign parent: hand its window back to no parent first.
    if (!m_view.isNull() && m_view->windowHandle() != nullptr && m_host != nullptr) {
        m_view->windowHandle()->setParent(nullptr);
    }
}

void NativeHostEmbedding::observeHostMessage(void* hostWindow) {
#if defined(_WIN32)
    if (m_host != nullptr || m_view.isNull() || hostWindow == nullptr ||
        m_view->windowHandle() == nullptr) {
        return;
    }
    const auto host = static_cast<HWND>(hostWindow);
    const auto view = reinterpret_cast<HWND>(m_view->winId());
    if (GetAncestor(view, GA_PARENT) != host) {
        return;
    }
    m_host.reset(QWindow::fromWinId(reinterpret_cast<WId>(host)));
    if (m_host == nullptr) {
        qCWarning(lcEngine) << "the host's window cannot hold the view";
        return;
    }
    m_view->windowHandle()->setParent(m_host.get());
    m_view->show();
    // In the host's pixels; Qt takes the new size from the window's own size message.
    RECT client{};
    GetClientRect(host, &client);
    MoveWindow(view, 0, 0, client.right - client.left, client.bottom - client.top, TRUE);
    qCDebug(lcEngine) << "view embedded in the host's window";
#else
    Q_UNUSED(hostWindow);
#endif
}

} // namespace velora::engine
