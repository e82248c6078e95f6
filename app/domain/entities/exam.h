#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace velora {

// A practice exam of a major.
struct Exam {
    QString examId;
    QString majorId;
    QString createdById;
    QString examUuid;
    QString examName;
    QString slug;
    QString examType;
    qint64 examDuration = 0; // minutes
    std::optional<QString> examThumbnail;
    bool isActive = false;
    QString questionTotal; // the number of questions as the service writes it
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    bool operator==(const Exam&) const = default;
};

} // namespace velora
