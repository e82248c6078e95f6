#include "platform/media_thread.h"

#include <QCoreApplication>
#include <QThread>

namespace velora {

namespace {

QThread*& thread() {
    static QThread* running = nullptr;
    return running;
}

void endThread() {
    QThread* running = std::exchange(thread(), nullptr);
    if (!running) {
        return;
    }
    // Its players are released as its loop ends. A backend that never lets go would keep the
    // application from ending: after the bounded wait the thread is left to the process's end.
    running->quit();
    if (running->wait(MediaThread::kExitWaitMs)) {
        delete running;
    }
}

} // namespace

QThread* MediaThread::instance() {
    if (!thread()) {
        thread() = new QThread;
        thread()->setObjectName(QStringLiteral("velora-media"));
        thread()->start();
        qAddPostRoutine(endThread);
    }
    return thread();
}

} // namespace velora
