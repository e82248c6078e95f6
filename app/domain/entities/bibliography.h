#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace velora {

// One entry of a book's bibliography.
struct Bibliography {
    QString bibliographyId;
    QString bookId;
    QString bibliographyUuid;
    QString contentValue; // the entry as HTML
    qint64 contentIndex = 0;
    QString sourceUrl;
    bool isActive = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    bool operator==(const Bibliography&) const = default;
};

} // namespace velora
