#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace velora {

// The student's reading session of one book; its current page is the saved progress.
struct BookReadSession {
    QString bookReadSessionId;
    QString bookId;
    QString userId;
    QString bookReadSessionUuid; // the identifier used to update the session
    qint64 currentPageNumber = 0;
    QDateTime createdAt;
    QDateTime updatedAt; // the time of the last save; orders the last-read books
    std::optional<QDateTime> deletedAt;

    bool operator==(const BookReadSession&) const = default;
};

} // namespace velora
