#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace velora {

// Runs `onResize` whenever the window a widget sits in changes size. The window is found again
// by `follow()`, which its widget calls when shown (it may have moved to another window).
class WindowResizeWatch : public QObject {
    Q_OBJECT
public:
    WindowResizeWatch(QWidget* widget, std::function<void()> onResize);

    // Watches the widget's window now (none while the widget is a window itself).
    void follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget;
    std::function<void()> m_onResize;
    QPointer<QWidget> m_window;
};

} // namespace velora
