#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace velora {

// Holds back the closing of the window that shows `content` while work that must still reach
// the service is pending: the close waits for `finish`, which bounds its own wait, and then
// goes ahead. A second close while it waits is absorbed; nothing blocks the UI thread.
class WindowCloseDelay : public QObject {
    Q_OBJECT
public:
    WindowCloseDelay(QWidget* content, std::function<bool()> isPending,
                     std::function<QCoro::Task<void>()> finish);

    bool isHoldingClose() const { return m_holding; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();
    QCoro::Task<void> finishThenClose();

    QPointer<QWidget> m_content;
    QPointer<QWidget> m_window;
    std::function<bool()> m_isPending;
    std::function<QCoro::Task<void>()> m_finish;
    bool m_holding = false;
    bool m_released = false;
};

} // namespace velora
