#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/book_model.h"
#include "data/models/book_read_session_model.h"
#include "presentation/providers/book_job_context.h"
#include "presentation/providers/load_job.h"
#include "presentation/providers/unsaved_reading_places.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimer>
#include <optional>
#include <utility>

namespace velora {

class ReadSessions;

// The saving of the reading place: the book whose page moves are saved, the save scheduled
// 800 ms after the last move, and the places the service has not confirmed yet. Saves go out
// one at a time, the newest place of a book wins, and a place stays owed (also across a
// restart) until a save of it has been answered.
class ReadingProgress : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr int kProgressSaveDelayMs = 800;
    // How long quitting or leaving the reader waits for a pending save to reach the service.
    static constexpr int kPendingSaveWaitMs = 2000;

    ReadingProgress(BookJobContext& context, ReadSessions& sessions, QObject* parent = nullptr);

    const std::optional<BookModel>& activeBook() const { return m_activeBook; }
    void setActiveBook(BookModel book);
    const QTimer& debounceTimer() const { return m_debounceTimer; }

    // The reader moved to the spread whose left page is at `position`: saved for the active
    // book, if there is one.
    void pageMoved(int position);
    // Schedules the save of `position` for the book, 800 ms after the last change.
    void handlePageChange(const QString& bookId, int position);
    // Saves the position recorded by the last page change, after any save under way; never
    // fails.
    QCoro::Task<void> updateReadingProgress(QString bookId);
    // Sends a pending or owed place at once and waits for the saves, at most `waitMs`; ends at
    // once when nothing is pending or under way. Never fails.
    QCoro::Task<void> flushPendingProgress(int waitMs = kPendingSaveWaitMs);
    // Whether a save is scheduled, on its way to the service, or owed after a failure.
    bool hasUnsavedProgress() const {
        return m_debounceTimer.isActive() || m_saves.isLoading() || !m_owed.isEmpty();
    }
    // Whether a place is owed after a save of its book failed.
    bool hasPlaceNotSaved() const;
    // The page moved to in the book that the service has not confirmed, if any.
    std::optional<qint64> unsavedPageOf(const QString& bookId) const;
    // Takes up the places of `userId` that an earlier run could not save; they are sent with
    // the next save (`sendOwedPlaces`).
    void takeUpPlacesOf(const QString& userId);
    // Sends every owed place, one save at a time; a place whose save fails waits for the next
    // chance (a page move, a flush, opening a book, a request that succeeds, the connection
    // coming back, the next start).
    void sendOwedPlaces();
    // Sends the places whose save failed, unless a save or the sessions' load is under way (it
    // sends them itself as it ends).
    void sendPlacesNotSaved();
    // `sessions` with the page of each book the student moved to laid over the saved one: the
    // student's own newest place, saved or not.
    QList<BookReadSessionModel> withPlacesMovedTo(QList<BookReadSessionModel> sessions) const;
    // At sign-out: forgets the active book and the owed places of this run (those kept on disk
    // stay with their student); a scheduled save stays and finds no user.
    void reset();

Q_SIGNALS:
    // A progress save ended, saved or not.
    void progressSaveEnded();
    // A save of the book's place failed: the service may not hold it.
    void placeNotSaved(const QString& bookId);

private:
    enum class Outcome { Saved, Failed, Dropped };
    // Owes the place recorded by the last page change.
    void oweRecordedPlace(const QString& bookId);
    QCoro::Task<void> sendUntilSettled();
    std::optional<std::pair<QString, qint64>>
    nextToSend(const QHash<QString, qint64>& failed) const;
    // One save within the saves' `run`; what it reads is filed only while the run is current.
    QCoro::Task<Outcome> saveOnce(QString bookId, qint64 page, const LoadRun& run);
    QCoro::Task<void> waitWhileSending(int waitMs);
    void settle(const QString& bookId, qint64 page);
    void keepOwedPlaces();

    BookJobContext& m_context;
    ReadSessions& m_sessions;
    std::optional<BookModel> m_activeBook;
    QTimer m_debounceTimer;
    QString m_pendingBookId;
    int m_pendingPageIndex = 0;
    // The newest place of each book not yet confirmed by the service.
    QHash<QString, qint64> m_owed;
    // The page the service confirmed last for a book, by this object's own saves.
    QHash<QString, qint64> m_confirmed;
    // Books whose stored page is not known: a save of them failed, maybe after it was applied.
    QSet<QString> m_uncertain;
    // The saves under way: one run at a time, which a sign-out makes stale. The places are
    // what pages show, told as the saves end, so the run itself tells nobody.
    ChangeNotifier m_savesOwner;
    LoadJob<void> m_saves;
    // Whose owed places are kept on disk.
    QString m_userId;
    UnsavedReadingPlaces m_kept;
    bool m_keptOnDisk = false;
};

} // namespace velora
