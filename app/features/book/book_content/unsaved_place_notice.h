#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace velora {

class BookProvider;

// Tells the student when the reading place could not be saved: in the reader whenever a save
// fails, and once more after leaving it when the place is still not on the service.
class UnsavedPlaceNotice : public QObject {
    Q_OBJECT
public:
    static inline const QString kText = QStringLiteral("Posisi baca belum tersimpan");

    // Says it over `reader` while the reader lives.
    UnsavedPlaceNotice(BookProvider& books, QWidget* reader);

    // Sends what is pending and, when a place is still not saved, says so over `below` (the
    // page under the reader, which outlives it).
    static QCoro::Task<void> flushAndTell(QPointer<BookProvider> books, QPointer<QWidget> below);
};

} // namespace velora
