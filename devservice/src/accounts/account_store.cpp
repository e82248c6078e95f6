/*
 * Keeps accounts and their user details in memory, fills them from seed files or a saved state,
 * and writes them back out. loadSeed and restoreState both hand their JSON lists to adopt, which
 * validates everything and swaps the lists in only when the whole input passes. Lookups scan the
 * lists one by one and return the first match. create and update change the lists and emit
 * changed, and saveState writes the same users and user_details shape that restoreState reads.
 */
#include "accounts/account_store.h"

#include "accounts/account_json.h"
#include "accounts/user_detail_json.h"
#include "core/clock.h"
#include "core/json_data_file.h"
#include "core/random_text.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace velora::dev {

namespace {
// These keys are shared by saveState and restoreState, so a saved state reads back under the same
// names.
const QString kUsersKey = QStringLiteral("users");
const QString kDetailsKey = QStringLiteral("user_details");
} // namespace

AccountStore::AccountStore(const Clock& clock, QObject* parent)
    : PersistentStore(parent)
    , m_clock(clock) {}

// Both files must read successfully before adopt runs. A failure in either leaves the store as it
// was, with the error already filled in by JsonDataFile.
bool AccountStore::loadSeed(const QString& dataDir, QString* error) {
    const auto users = JsonDataFile::readList(dataDir, QStringLiteral("users.json"), error);
    if (!users) {
        return false;
    }
    const auto details =
        JsonDataFile::readList(dataDir, QStringLiteral("user_details.json"), error);
    if (!details) {
        return false;
    }
    return adopt(*users, *details, error);
}

// Builds everything in locals and assigns the members only at the end, so any failure leaves the
// previous accounts, details and id sequences in place.
bool AccountStore::adopt(const QJsonArray& users, const QJsonArray& details, QString* error) {
    QList<Account> accounts;
    QList<UserDetail> userDetails;
    IdSequence userIds;
    IdSequence detailIds;
    QSet<QString> ids;
    QSet<QString> emails;
    QSet<QString> phones;
    for (const QJsonValue& item : users) {
        const std::optional<Account> account = AccountJson::fromStored(item.toObject(), error);
        if (!account) {
            return false;
        }
        const QString email = account->email.toLower();
        // Phone numbers are compared exactly as given, and accounts without a phone number never
        // collide with each other.
        if (ids.contains(account->userId) || emails.contains(email) ||
            (account->phoneNumber && phones.contains(*account->phoneNumber))) {
            *error = QStringLiteral("user \"%1\": id, e-mail or phone number used twice")
                         .arg(account->email);
            return false;
        }
        ids.insert(account->userId);
        emails.insert(email);
        if (account->phoneNumber) {
            phones.insert(*account->phoneNumber);
        }
        // Every loaded user id is passed to the sequence that create later draws new ids from.
        userIds.observe(account->userId);
        accounts.append(*account);
    }
    // Details are read only after all users, because each detail must name a user id collected
    // above. Several details for one user are not refused here, and detailOf returns the first of
    // them.
    for (const QJsonValue& item : details) {
        const std::optional<UserDetail> detail = UserDetailJson::fromRecord(item.toObject(), error);
        if (!detail) {
            return false;
        }
        if (!ids.contains(detail->userId)) {
            *error =
                QStringLiteral("user detail \"%1\" names an unknown user").arg(detail->detailId);
            return false;
        }
        detailIds.observe(detail->detailId);
        userDetails.append(*detail);
    }
    m_accounts = accounts;
    m_details = userDetails;
    m_userIds = userIds;
    m_detailIds = detailIds;
    return true;
}

std::optional<Account> AccountStore::findById(const QString& userId) const {
    for (const Account& account : m_accounts) {
        if (account.userId == userId) {
            return account;
        }
    }
    return std::nullopt;
}

std::optional<Account> AccountStore::findByUuid(const QString& userUuid) const {
    for (const Account& account : m_accounts) {
        if (account.userUuid == userUuid) {
            return account;
        }
    }
    return std::nullopt;
}

// The compare is case-insensitive to agree with the lower-cased uniqueness check in adopt.
std::optional<Account> AccountStore::findByEmail(const QString& email) const {
    for (const Account& account : m_accounts) {
        if (account.email.compare(email, Qt::CaseInsensitive) == 0) {
            return account;
        }
    }
    return std::nullopt;
}

std::optional<Account> AccountStore::findByPhone(const QString& phoneNumber) const {
    for (const Account& account : m_accounts) {
        if (account.phoneNumber && *account.phoneNumber == phoneNumber) {
            return account;
        }
    }
    return std::nullopt;
}

std::optional<UserDetail> AccountStore::detailOf(const QString& userId) const {
    for (const UserDetail& detail : m_details) {
        if (detail.userId == userId) {
            return detail;
        }
    }
    return std::nullopt;
}

// The account and its detail get one shared timestamp and fresh ids from the two sequences, and
// changed is emitted once, after both are appended. Nothing here checks the e-mail against
// existing accounts, so callers must do that first.
Account AccountStore::create(const Registration& registration) {
    const QDateTime now = m_clock.now();
    Account account;
    account.userId = m_userIds.next();
    account.userUuid = RandomText::uuid();
    account.email = registration.email;
    account.passwordHash = registration.passwordHash;
    account.verified = false;
    account.roleId = QString::fromLatin1(kStudentRoleId);
    account.majorId = registration.majorId;
    account.createdAt = now;
    account.updatedAt = now;
    m_accounts.append(account);

    UserDetail detail;
    detail.detailId = m_detailIds.next();
    detail.detailUuid = RandomText::uuid();
    detail.userId = account.userId;
    detail.fullName = registration.fullName;
    detail.institutionName = registration.institutionName;
    detail.dateOfBirth = registration.dateOfBirth;
    detail.createdAt = now;
    detail.updatedAt = now;
    m_details.append(detail);

    emit changed();
    return account;
}

// The copy is stamped before the search, so the returned account carries the new updated_at even
// when no stored account has that id. In that case nothing is stored and changed is not emitted.
Account AccountStore::update(Account account) {
    account.updatedAt = m_clock.now();
    for (Account& existing : m_accounts) {
        if (existing.userId == account.userId) {
            existing = account;
            emit changed();
            break;
        }
    }
    return account;
}

// Users are written with their password hash through AccountJson::stored, so adopt's hash check
// passes when the state is restored.
QJsonValue AccountStore::saveState() const {
    QJsonArray users;
    for (const Account& account : m_accounts) {
        users.append(AccountJson::stored(account));
    }
    QJsonArray details;
    for (const UserDetail& detail : m_details) {
        details.append(UserDetailJson::record(detail));
    }
    return QJsonObject{{kUsersKey, users}, {kDetailsKey, details}};
}

// Anything other than an object holding two arrays is refused before adopt is called. A non-object
// state becomes an empty object here and fails that same check.
bool AccountStore::restoreState(const QJsonValue& state, QString* error) {
    const QJsonObject object = state.toObject();
    if (!object.value(kUsersKey).isArray() || !object.value(kDetailsKey).isArray()) {
        *error = QStringLiteral("expected \"users\" and \"user_details\" lists");
        return false;
    }
    return adopt(object.value(kUsersKey).toArray(), object.value(kDetailsKey).toArray(), error);
}

} // namespace velora::dev
