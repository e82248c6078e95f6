#pragma once

#include <QJsonArray>
#include <QString>

namespace velora::dev {

// The published texts of the account pages: notifications, privacy notices and terms, read
// from the demo data and checked so that every record is one the client can read.
class AccountContent {
public:
    bool load(const QString& dataDir, QString* error);

    // The active notifications that are not deleted, in file order (the client's display order).
    QJsonArray publishedNotifications() const;
    // Every privacy and terms record, inactive ones included (the client keeps the active ones).
    const QJsonArray& privacyPolicies() const { return m_privacyPolicies; }
    const QJsonArray& termsAndConditions() const { return m_termsAndConditions; }

private:
    QJsonArray m_notifications;
    QJsonArray m_privacyPolicies;
    QJsonArray m_termsAndConditions;
};

} // namespace velora::dev
