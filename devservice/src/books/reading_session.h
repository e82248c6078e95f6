#pragma once

#include <QDateTime>
#include <QString>

namespace velora::dev {

// A student's reading session of one book: the saved page and when it was last touched.
struct ReadingSession {
    QString sessionId;
    QString sessionUuid;
    QString userId;
    QString bookId;
    qint64 currentPageNumber = 1;
    QDateTime createdAt;
    QDateTime updatedAt;
};

} // namespace velora::dev
