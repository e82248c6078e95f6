/*
 * Loads three JSON lists from the data folder (notifications, privacy policies and terms) and
 * checks every record before keeping a list. Each list goes through readChecked with its own
 * record check and id key. The first bad record stops the load, with a message naming the file and
 * the record's position counted from 1. load stops at the first file that fails, so later lists
 * are not read. publishedNotifications filters the kept notifications each time it is called.
 */
#include "routes/user/account_content.h"

#include "core/identifier_rules.h"
#include "core/iso_time.h"
#include "core/json_data_file.h"

#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <functional>

namespace velora::dev {

namespace {

using RecordCheck = std::function<QString(const QJsonObject&)>; // "" when the record is fine

bool isText(const QJsonObject& record, const char* key) {
    return record.value(QLatin1String(key)).isString();
}

// Accepts JSON numbers with no fraction, so 3 and 3.0 pass while 2.5, "3" and true fail.
bool isWholeNumber(const QJsonValue& value) {
    return value.isDouble() && std::trunc(value.toDouble()) == value.toDouble();
}

// Returns the first problem found or an empty string. Text fields are checked first, then the id
// formats, index, flag and times.
QString checkNotification(const QJsonObject& record) {
    for (const char* key :
         {"created_by", "notification_title", "notification_body", "direct_url"}) {
        if (!isText(record, key)) {
            return QStringLiteral("\"%1\" must be a string").arg(QLatin1String(key));
        }
    }
    if (!isCanonicalDecimal(record.value(QStringLiteral("notification_id")).toString())) {
        return QStringLiteral("\"notification_id\" must be a decimal string");
    }
    if (!isUrlSafe(record.value(QStringLiteral("notification_uuid")).toString())) {
        return QStringLiteral("\"notification_uuid\" must be letters, digits and \"-\"");
    }
    if (!isWholeNumber(record.value(QStringLiteral("index_number")))) {
        return QStringLiteral("\"index_number\" must be a whole number");
    }
    if (!record.value(QStringLiteral("is_active")).isBool()) {
        return QStringLiteral("\"is_active\" must be a boolean");
    }
    for (const char* key : {"created_at", "updated_at"}) {
        if (!fromIso(record.value(QLatin1String(key)).toString())) {
            return QStringLiteral("\"%1\" must be an ISO time").arg(QLatin1String(key));
        }
    }
    const QJsonValue deleted = record.value(QStringLiteral("deleted_at"));
    // deleted_at may be JSON null or a valid ISO time. A missing key reads as undefined rather
    // than null, so it fails.
    if (!deleted.isNull() && !(deleted.isString() && fromIso(deleted.toString()))) {
        return QStringLiteral("\"deleted_at\" must be null or an ISO time");
    }
    return {};
}

// The privacy and terms records carry "is_active" as true/false or 1/0, as the service does.
QString checkActiveFlag(const QJsonObject& record) {
    const QJsonValue active = record.value(QStringLiteral("is_active"));
    // The flag is kept as read, so replies show it in whichever form the file used.
    if (!active.isBool() && !isWholeNumber(active)) {
        return QStringLiteral("\"is_active\" must be a boolean or 0/1");
    }
    return {};
}

QString checkPrivacyPolicy(const QJsonObject& record) {
    if (!isText(record, "privacy_text")) {
        return QStringLiteral("\"privacy_text\" must be a string");
    }
    return checkActiveFlag(record);
}

QString checkTermsAndConditions(const QJsonObject& record) {
    if (!isText(record, "term_text") || !isText(record, "condition_text")) {
        return QStringLiteral("\"term_text\" and \"condition_text\" must be strings");
    }
    return checkActiveFlag(record);
}

// Reads one list and checks each record; `idKey` must be unique across the file.
bool readChecked(const QString& dataDir, const QString& fileName, const QString& idKey,
                 const RecordCheck& check, QJsonArray* into, QString* error) {
    const std::optional<QJsonArray> list = JsonDataFile::readList(dataDir, fileName, error);
    if (!list) {
        return false;
    }
    QSet<QString> ids;
    for (qsizetype i = 0; i < list->size(); ++i) {
        const QJsonObject record = list->at(i).toObject();
        const QString id = record.value(idKey).toString();
        // A non-object entry reads as an empty object, so the isObject test supplies the problem
        // instead of running the record check.
        QString problem = list->at(i).isObject() ? check(record) : QStringLiteral("not an object");
        // The id rule runs only after the record check passed, so each record reports one problem.
        // Only accepted ids are remembered; for example, a second record with id "1" after a first
        // "1" fails as not unique.
        if (problem.isEmpty() && (!isCanonicalDecimal(id) || ids.contains(id))) {
            problem = QStringLiteral("\"%1\" must be a unique decimal string").arg(idKey);
        }
        if (!problem.isEmpty()) {
            *error = QStringLiteral("%1, record %2: %3").arg(fileName).arg(i + 1).arg(problem);
            return false;
        }
        ids.insert(id);
    }
    *into = *list;
    return true;
}

} // namespace

bool AccountContent::load(const QString& dataDir, QString* error) {
    return readChecked(dataDir, QStringLiteral("notifications.json"),
                       QStringLiteral("notification_id"), checkNotification, &m_notifications,
                       error) &&
           readChecked(dataDir, QStringLiteral("privacy_policies.json"),
                       QStringLiteral("privacy_id"), checkPrivacyPolicy, &m_privacyPolicies,
                       error) &&
           readChecked(dataDir, QStringLiteral("terms_and_conditions.json"),
                       QStringLiteral("term_condition_id"), checkTermsAndConditions,
                       &m_termsAndConditions, error);
}

QJsonArray AccountContent::publishedNotifications() const {
    QJsonArray published;
    // Keeps only records whose is_active is JSON true and whose deleted_at is null, in file order.
    // Notification checks allow only boolean flags, so toBool sees a real boolean.
    for (const QJsonValue& item : m_notifications) {
        const QJsonObject record = item.toObject();
        if (record.value(QStringLiteral("is_active")).toBool() &&
            record.value(QStringLiteral("deleted_at")).isNull()) {
            published.append(record);
        }
    }
    return published;
}

} // namespace velora::dev
