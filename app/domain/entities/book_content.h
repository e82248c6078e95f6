#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace velora {

// One page of a book's text.
struct BookContent {
    qint64 mainContentId = 0;
    QString bookId;
    QString mainContentUuid;
    QString contentValue; // the page's body as HTML
    qint64 contentIndex = 0;
    qint64 pageNumber = 0; // the pages of a book carry the numbers 1 to N
    bool isActive = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    bool operator==(const BookContent&) const = default;
};

} // namespace velora
