#pragma once

#include <QPointer>
#include <memory>

class QWidget;
class QWindow;

namespace velora::engine {

// Windows: the host takes the view's window handle and makes it a child of its own window with
// SetParent, behind Qt's back. Once the host's window speaks (its messages pass the engine
// first) and the view sits inside it, the view's Qt window is parented to a foreign window for
// that handle, so Qt treats it as the child it now is, and it is shown. Elsewhere the host is a
// Qt widget and places the view itself: nothing to do.
class NativeHostEmbedding {
public:
    explicit NativeHostEmbedding(QWidget* view);
    ~NativeHostEmbedding();
    NativeHostEmbedding(const NativeHostEmbedding&) = delete;
    NativeHostEmbedding& operator=(const NativeHostEmbedding&) = delete;

    // A message of the host's top-level window, before the host handles it.
    void observeHostMessage(void* hostWindow);
    bool isEmbedded() const { return m_host != nullptr; }

private:
    QPointer<QWidget> m_view;
    // The foreign window standing for the host's handle; Qt never destroys the handle itself.
    std::unique_ptr<QWindow> m_host;
};

} // namespace velora::engine
