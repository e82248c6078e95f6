#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace velora {

// Runs work once `view` has drawn its first frame: on the turn of the event loop after the first
// paint pass that reaches it, so the frame is complete first. What the first screen does not
// need to be drawn waits here, so that the window appears sooner.
class AfterFirstFrame : public QObject {
    Q_OBJECT
public:
    static void run(QWidget* view, std::function<void()> work);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AfterFirstFrame(QWidget* view, std::function<void()> work);

    QWidget* m_view;
    std::function<void()> m_work;
    bool m_painted = false;
};

} // namespace velora
