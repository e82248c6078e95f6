#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace velora {

// One try of a student at an exam, scored and graded by the service.
struct ExamSubmission {
    static inline const QString kPassGrade = QStringLiteral("PASS");

    QString examSubmissionId;
    QString userId;
    QString examId;
    QString examSubmissionUuid;
    qint64 submissionScore = 0;
    QString submissionGrade; // "" while not graded
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    bool isGraded() const { return !submissionGrade.isEmpty(); }
    bool isPassed() const { return submissionGrade == kPassGrade; }

    bool operator==(const ExamSubmission&) const = default;
};

} // namespace velora
