#pragma once

#include <QDateTime>

#include <optional>

namespace velora::dev {

// The service's idea of "now", always UTC. Tests fix or move it to expire codes without waiting.
class Clock {
public:
    QDateTime now() const;

    void setFixed(const QDateTime& instant);
    void advance(qint64 seconds);
    void useSystemTime();

private:
    std::optional<QDateTime> m_fixed;
    qint64 m_offsetMs = 0;
};

} // namespace velora::dev
