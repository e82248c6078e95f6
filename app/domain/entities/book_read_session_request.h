#pragma once

#include <QString>

namespace velora {

// What creates or updates a reading session.
struct BookReadSessionRequest {
    QString bookId;
    QString userId;
    qint64 currentPageNumber = 0;

    bool operator==(const BookReadSessionRequest&) const = default;
};

} // namespace velora
