/*
 * While it exists, a ServiceRequestLog object installs a Qt message handler. The handler keeps,
 * under a mutex, messages from the velora.devservice category that contain " -> ", and forwards
 * every message to the handler it replaced. A static pointer lets the free handler reach the live
 * object, so a second object would overwrite it.
 */
#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace velora::test {

// Collects the request lines the in-process development service logs ("POST /auth/login/email
// -> 200") while it exists, and passes every message on to the previous handler.
class ServiceRequestLog {
public:
    ServiceRequestLog() {
        instance() = this;
        // The pointer is set before the handler is installed, so the very first message already
        // finds the log. The returned handler is kept both for forwarding and for restoring.
        m_previous = qInstallMessageHandler(&ServiceRequestLog::handle);
    }
    // Restores the replaced handler before clearing the pointer, so no message reaches handle()
    // after the log is gone.
    ~ServiceRequestLog() {
        qInstallMessageHandler(m_previous);
        instance() = nullptr;
    }
    ServiceRequestLog(const ServiceRequestLog&) = delete;
    ServiceRequestLog& operator=(const ServiceRequestLog&) = delete;

    // Returns a copy taken under the lock, so callers can iterate over it while new messages are
    // being added.
    QStringList lines() const {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    // How many requests went to `path` ("/auth/login/email"), whatever the answer.
    int count(const QString& method, const QString& path) const {
        int n = 0;
        for (const QString& line : lines()) {
            // The trailing space keeps "/auth/login/email?x" or "/auth/login/emails" from counting
            // toward "/auth/login/email". "POST /auth/login/email -> 200" does count.
            if (line.startsWith(method + ' ' + path + ' ')) {
                ++n;
            }
        }
        return n;
    }
    void clear() {
        QMutexLocker lock(&m_mutex);
        m_lines.clear();
    }

private:
    static ServiceRequestLog*& instance() {
        static ServiceRequestLog* log = nullptr;
        return log;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        ServiceRequestLog* log = instance();
        if (log && context.category && qstrcmp(context.category, "velora.devservice") == 0 &&
            message.contains(QLatin1String(" -> "))) {
            QMutexLocker lock(&log->m_mutex);
            log->m_lines << message;
        }
        // Forwarding happens after the lock has been released, so the previous handler never runs
        // while holding the mutex.
        if (log && log->m_previous) {
            log->m_previous(type, context, message);
        }
    }

    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace velora::test
