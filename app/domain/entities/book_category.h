#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace velora {

// A category of books within a major.
struct BookCategory {
    QString bookCategoryId;
    QString majorId;
    QString bookCategoryUuid;
    QString bookCategoryName;
    std::optional<QString> thumbnail; // none: the placeholder picture
    bool isActive = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    bool operator==(const BookCategory&) const = default;
};

} // namespace velora
