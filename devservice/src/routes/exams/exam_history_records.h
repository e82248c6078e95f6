#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace velora::dev {

// One try of a user at an exam. An empty grade means not graded yet.
struct SubmissionRecord {
    QString id;
    QString uuid;
    QString userId;
    QString examId;
    qint64 score = 0;
    QString grade;
    QDateTime createdAt;
    QDateTime updatedAt;

    bool isGraded() const { return !grade.isEmpty(); }
    // The record as the client reads it (also the stored form).
    QJsonObject toJson() const;
    static std::optional<SubmissionRecord> fromJson(const QJsonObject& json);
};

// The time window of a try.
struct SessionRecord {
    QString id;
    QString uuid;
    QString submissionId;
    bool running = false;
    QDateTime startedAt;
    QDateTime finishedAt;
    QDateTime createdAt;
    QDateTime updatedAt;

    QJsonObject toJson() const;
    static std::optional<SessionRecord> fromJson(const QJsonObject& json);
};

// The answer to one question within one try.
struct AttemptRecord {
    QString id;
    QString uuid;
    QString userId;
    QString examId;
    QString questionId;
    QString submissionId;
    QString selectedOption; // the option's code, or ""
    bool correct = false;
    QString status;
    QDateTime createdAt;
    QDateTime updatedAt;

    QJsonObject toJson() const;
    static std::optional<AttemptRecord> fromJson(const QJsonObject& json);
};

} // namespace velora::dev
