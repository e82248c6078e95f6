#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/book_model.h"
#include "presentation/providers/book_job_context.h"

#include <QCoroTask>
#include <QString>
#include <QTimer>
#include <optional>

namespace velora {

class ReadSessions;

// The saving of the reading place: the book whose page moves are saved, the save scheduled
// 800 ms after the last move, the saves under way and a save still owed after a failure.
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
    // Saves the position recorded by the last page change; never fails.
    QCoro::Task<void> updateReadingProgress(QString bookId);
    // Sends a pending or owed save at once and waits for it, at most `waitMs`; ends at once
    // when no save is pending or under way. Never fails.
    QCoro::Task<void> flushPendingProgress(int waitMs = kPendingSaveWaitMs);
    // Whether a save is scheduled, on its way to the service, or failed and owed.
    bool hasUnsavedProgress() const {
        return m_debounceTimer.isActive() || m_savesUnderWay > 0 || m_saveOwed;
    }
    // Forgets the active book and an owed save, at sign-out; a scheduled save stays and finds
    // no user.
    void reset();

Q_SIGNALS:
    // A progress save ended, saved or not.
    void progressSaveEnded();

private:
    BookJobContext& m_context;
    ReadSessions& m_sessions;
    std::optional<BookModel> m_activeBook;
    QTimer m_debounceTimer;
    QString m_pendingBookId;
    int m_pendingPageIndex = 0;
    int m_savesUnderWay = 0;
    // Counts the saves started; only the failure of the newest one leaves a save owed.
    quint64 m_savesStarted = 0;
    bool m_saveOwed = false;
};

} // namespace velora
