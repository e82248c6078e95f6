#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace velora {

// The student's answer to one question within one submission.
struct ExamAttempt {
    qint64 examAttemptId = 0;
    qint64 userId = 0;
    qint64 examId = 0;
    qint64 examQuestionId = 0;
    QString examSubmissionId; // decimal text, as every exam record gives it
    QString examAttemptUuid;  // "" until the service has stored the answer
    bool isCorrect = false;
    // The option code as the service keeps it, or the option's plain text for an answer
    // chosen on this machine and not yet stored; "" when no option is chosen.
    QString selectedOption;
    QString attemptStatus; // the name of an AttemptStatus
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    bool operator==(const ExamAttempt&) const = default;
};

} // namespace velora
