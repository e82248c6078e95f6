#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace velora {

// The time window of one try at an exam.
struct ExamSession {
    qint64 examSessionId = 0;
    QString examSubmissionId; // decimal text, as every exam record gives it
    QString examSessionUuid;
    bool isRunning = false; // stays set after the end has passed until the try is closed
    QDateTime sessionStartedAt;
    QDateTime sessionFinishedAt;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    bool operator==(const ExamSession&) const = default;
};

} // namespace velora
