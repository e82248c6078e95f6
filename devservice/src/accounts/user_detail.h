#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace velora::dev {

// The profile part of an account, created with it at registration.
struct UserDetail {
    QString detailId;
    QString detailUuid;
    QString userId;
    QString fullName;
    QString institutionName;
    std::optional<QDate> dateOfBirth;
    QString profilePicture;
    QDateTime createdAt;
    QDateTime updatedAt;
};

} // namespace velora::dev
