#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace velora {

// A book of the catalogue.
struct Book {
    QString bookId;
    QString authorId;
    QString bookCategoryId;
    QString bookUuid;
    QString bookTitle;
    QString slug;
    QString description;
    QString thumbnail; // an image name or a full address
    QString headerColor;
    QString headerTextColor;
    QString totalPages; // a number written as text; readers parse it themselves
    bool isActive = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    bool operator==(const Book&) const = default;
};

} // namespace velora
