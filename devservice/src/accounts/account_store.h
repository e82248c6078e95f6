#pragma once

#include "accounts/account.h"
#include "accounts/user_detail.h"
#include "core/id_sequence.h"
#include "core/persistent_store.h"

#include <QList>

#include <optional>

namespace velora::dev {

class Clock;

// Accounts and their user details. E-mail addresses match without regard to case; phone
// numbers match exactly as sent.
class AccountStore : public PersistentStore {
    Q_OBJECT

public:
    struct Registration {
        QString email;
        QString passwordHash;
        QString fullName;
        QString majorId;
        std::optional<QDate> dateOfBirth;
        QString institutionName;
    };

    static constexpr auto kStudentRoleId = "2";

    explicit AccountStore(const Clock& clock, QObject* parent = nullptr);

    bool loadSeed(const QString& dataDir, QString* error);

    std::optional<Account> findById(const QString& userId) const;
    std::optional<Account> findByUuid(const QString& userUuid) const;
    std::optional<Account> findByEmail(const QString& email) const;
    std::optional<Account> findByPhone(const QString& phoneNumber) const;
    std::optional<UserDetail> detailOf(const QString& userId) const;
    QList<Account> accounts() const { return m_accounts; }

    // Creates an unverified account without a phone number, and its user detail.
    Account create(const Registration& registration);
    // Replaces the account with the same id and stamps "updated_at".
    Account update(Account account);

    QString sectionName() const override { return QStringLiteral("accounts"); }
    QJsonValue saveState() const override;
    bool restoreState(const QJsonValue& state, QString* error) override;

private:
    bool adopt(const QJsonArray& users, const QJsonArray& details, QString* error);

    const Clock& m_clock;
    QList<Account> m_accounts;
    QList<UserDetail> m_details;
    IdSequence m_userIds;
    IdSequence m_detailIds;
};

} // namespace velora::dev
