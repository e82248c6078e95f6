#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class QEvent;
class QWidget;

namespace velora {

class TopLevelWidget;

// A top-level window of the host on Qt, with the life cycle of the Windows host's windows:
// created hidden at a DPI-scaled place, a content window filling it, quitting when closed.
class HostWindow {
public:
    HostWindow();
    virtual ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // Origin and size in logical pixels, scaled by the DPI of the screen nearest the origin.
    // The window stays hidden until `Show`.
    bool Create(const QString& title, const QPoint& origin, const QSize& size);
    void Destroy();
    bool Show();

    // Makes `content` a child filling the client area, with the focus.
    void SetContentWindow(QWidget* content);
    QRect ClientArea() const;
    void SetQuitWhenClosed(bool quit_when_closed) { quit_when_closed_ = quit_when_closed; }

    QWidget* GetHandle() const;

protected:
    // Sees every event of the window before Qt's own handling; true when it is consumed.
    virtual bool HandleWindowEvent(QEvent* event);
    virtual bool OnCreate() { return true; }
    virtual void OnDestroy() {}

private:
    bool quit_when_closed_ = false;
    QPointer<TopLevelWidget> window_;
    QPointer<QWidget> content_;
};

} // namespace velora
