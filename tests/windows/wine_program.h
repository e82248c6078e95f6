#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace velora::test {

// The Windows program of the ready folder, run under the test run's Wine session (its own
// prefix and X server, see tests/runner/win32/wine_session.sh).
class WineProgram {
public:
    WineProgram(QString session, QString state)
        : m_session(std::move(session))
        , m_state(std::move(state)) {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_process, &QProcess::readyRead,
                         [this] { m_output += m_process.readAll(); });
    }
    ~WineProgram() { stop(); }
    WineProgram(const WineProgram&) = delete;
    WineProgram& operator=(const WineProgram&) = delete;

    // A Linux path as the program sees it (Wine maps the root to drive Z:).
    static QString windowsPath(const QString& path) {
        return QStringLiteral("Z:") + QDir::toNativeSeparators(QDir(path).absolutePath());
    }

    void setVariable(const QString& name, const QString& value) { m_variables.insert(name, value); }

    bool start(const QString& program, const QStringList& arguments = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The test process itself draws on that X server; the program must not inherit a Qt
        // platform meant for it.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(m_variables);
        m_process.setProcessEnvironment(environment);
        m_process.start(m_session,
                        QStringList{QStringLiteral("run"), m_state, program} + arguments);
        return m_process.waitForStarted(30000);
    }

    void stop() {
        if (m_process.state() != QProcess::NotRunning) {
            // The Wine loader process is the Windows process: ending it ends the program.
            m_process.kill();
            m_process.waitForFinished(30000);
        }
    }

    QProcess& process() { return m_process; }
    QByteArray output() const { return m_output; }

    // Where the session's X server is, as DISPLAY wants it.
    static QByteArray display(const QString& state) {
        QFile file(QDir(state).filePath(QStringLiteral("display")));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return ":" + file.readAll().trimmed();
    }

private:
    QString m_session;
    QString m_state;
    QProcessEnvironment m_variables;
    QProcess m_process;
    QByteArray m_output;
};

} // namespace velora::test
