/*
 * Keeps each student's unconfirmed reading pages as one JSON object in the preferences under
 * kPreferenceKey, keyed by user id and then by each book's key. storedPlaces reads and parses the
 * whole object, placesOf picks out one student's entry, and keep rewrites the whole object with
 * that student's entry replaced or removed.
 */
#include "presentation/providers/unsaved_reading_places.h"

#include "core/storage/preferences.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace velora {

namespace {

// Missing or unparsable text yields an empty object, so both callers treat it as nothing stored.
QJsonObject storedPlaces() {
    const QString text =
        Preferences::instance().getString(UnsavedReadingPlaces::kPreferenceKey).value_or(QString());
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

QHash<QString, qint64> UnsavedReadingPlaces::placesOf(const QString& userId) const {
    QHash<QString, qint64> places;
    const QJsonObject ofUser = storedPlaces().value(userId).toObject();
    for (auto it = ofUser.begin(); it != ofUser.end(); ++it) {
        const qint64 page = it.value().toInteger();
        // Pages below 1 are dropped, and so are values that are not numbers, since toInteger gives
        // 0 for them.
        if (page >= 1) {
            places.insert(it.key(), page);
        }
    }
    return places;
}

void UnsavedReadingPlaces::keep(const QString& userId, const QHash<QString, qint64>& places) {
    if (userId.isEmpty()) {
        return;
    }
    QJsonObject all = storedPlaces();
    if (places.isEmpty()) {
        all.remove(userId);
    } else {
        QJsonObject ofUser;
        for (auto it = places.begin(); it != places.end(); ++it) {
            ofUser.insert(it.key(), it.value());
        }
        all.insert(userId, ofUser);
    }
    // Once the last student's entry is gone, the key itself is removed rather than an empty object
    // being stored.
    if (all.isEmpty()) {
        Preferences::instance().remove(kPreferenceKey);
        return;
    }
    Preferences::instance().setString(
        kPreferenceKey, QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)));
}

} // namespace velora
