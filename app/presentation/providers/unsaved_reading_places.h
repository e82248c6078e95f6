#pragma once

#include <QHash>
#include <QString>

namespace velora {

// The reading places a student moved to that the service has not confirmed, kept in the
// preferences so that a restart sends them again: per student, the page of each book.
class UnsavedReadingPlaces {
public:
    static inline const QString kPreferenceKey = QStringLiteral("unsaved_reading_places");

    QHash<QString, qint64> placesOf(const QString& userId) const;
    // Replaces the student's places; an empty set removes them.
    void keep(const QString& userId, const QHash<QString, qint64>& places);
};

} // namespace velora
