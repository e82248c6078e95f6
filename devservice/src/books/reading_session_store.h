#pragma once

#include "books/reading_session.h"
#include "core/id_sequence.h"
#include "core/persistent_store.h"

#include <QJsonObject>
#include <QList>

#include <optional>

namespace velora::dev {

class Clock;

// The reading sessions, at most one per user and book.
class ReadingSessionStore : public PersistentStore {
    Q_OBJECT

public:
    explicit ReadingSessionStore(const Clock& clock, QObject* parent = nullptr);

    bool loadSeed(const QString& folder, QString* error);

    // In the order they were created.
    QList<ReadingSession> sessionsOf(const QString& userId) const;
    std::optional<ReadingSession> findByUuid(const QString& sessionUuid) const;
    std::optional<ReadingSession> find(const QString& userId, const QString& bookId) const;

    ReadingSession create(const QString& userId, const QString& bookId, qint64 page);
    // Stores the page and stamps "updated_at", also when the page is unchanged.
    ReadingSession savePage(const QString& sessionUuid, qint64 page);

    static QJsonObject record(const ReadingSession& session);

    QString sectionName() const override { return QStringLiteral("book_read_sessions"); }
    QJsonValue saveState() const override;
    bool restoreState(const QJsonValue& state, QString* error) override;

private:
    static std::optional<ReadingSession> fromRecord(const QJsonObject& record);
    bool adopt(const QJsonArray& records, QString* error);

    const Clock& m_clock;
    QList<ReadingSession> m_sessions;
    IdSequence m_ids;
};

} // namespace velora::dev
