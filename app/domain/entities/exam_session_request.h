#pragma once

#include <QDateTime>
#include <QString>

namespace velora {

// The fields of a session that opens or closes.
struct ExamSessionRequest {
    QString userId;
    QString examSubmissionId;
    QString isRunning; // "1" when the session opens, "0" when it closes
    QDateTime sessionStartedAt;
    QDateTime sessionFinishedAt;

    bool operator==(const ExamSessionRequest&) const = default;
};

} // namespace velora
