#pragma once

#ifdef _WIN32

#include <QSize>
#include <QString>
#include <optional>

class QWidget;

namespace velora {

// The Windows host's own top-level window around the module's view. There the view is a
// native child of a window Qt does not manage, so the window manager sets title, size, place
// and full screen on that window directly. None while the view's window is Qt's own.
class NativeHostWindow {
public:
    static std::optional<NativeHostWindow> around(QWidget* view);

    void setTitle(const QString& title);
    // In device-independent pixels, as the module's options give it.
    void resize(QSize size);
    void centreOnItsScreen();
    void setFullScreen(bool on);
    bool isFullScreen() const;
    void show();
    void focus();
    void close();
    bool isVisible() const;
    QSize screenSize() const;

private:
    explicit NativeHostWindow(void* handle)
        : m_handle(handle) {}
    void* m_handle;
};

} // namespace velora

#endif
