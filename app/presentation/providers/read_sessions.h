#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/book_read_session_model.h"
#include "data/models/book_read_session_request_model.h"
#include "presentation/providers/book_job_context.h"
#include "presentation/providers/load_job.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <exception>
#include <memory>
#include <optional>

namespace velora {

// The student's reading sessions, one per book on the service with its saved page, and the
// starts of a session when a book is opened.
class ReadSessions : public ChangeNotifier {
    Q_OBJECT
public:
    explicit ReadSessions(BookJobContext& context, QObject* parent = nullptr);

    const QList<BookReadSessionModel>& bookReadSessions() const { return m_sessions.value(); }
    const LoadState& readSessionsLoad() const { return m_sessions.state(); }
    // How the last start of a session for the student ended (`createBookReadSession`).
    const LoadState& creationLoad() const { return m_creation.state(); }
    bool isLoading() const { return m_sessions.isLoading(); }
    // The first session of the book, if the list holds one.
    std::optional<BookReadSessionModel> sessionOf(const QString& bookId) const;
    // Records a page the service has confirmed for the book's session, at its place in the list.
    void recordSavedPage(const QString& bookId, qint64 page);

    // Never fails. Notifies as it ends, so that a page sees the load's outcome.
    QCoro::Task<void> fetchBookReadSessions(QString userId);
    // Makes sure the user has a session for the book and renews it on the service; fails with
    // an AppException whose message the caller shows. A call for a book whose start is still
    // under way joins it: no second request, and it ends as that start ends.
    QCoro::Task<void> startOrResumeBookSession(QString bookId);
    // Fails with the repository's error.
    QCoro::Task<void> createBookReadSession(BookReadSessionRequestModel request);
    // Empties the list, forgets its load's outcome and the starts under way; does not notify.
    void reset();
    // "[Book 1: Page 3, ...]", for the log.
    QString sessionsForLog() const;

Q_SIGNALS:
    // A start of `startOrResumeBookSession` ended, started or not.
    void sessionStartEnded(const QString& bookId);

private:
    struct SessionStart {
        bool ended = false;
        std::exception_ptr failure;
    };
    // Fails with the start's text; `run` tells whether this object is still there.
    QCoro::Task<void> startOrResumeOnService(QString bookId, const LoadRun& run);
    QCoro::Task<void> joinSessionStart(std::shared_ptr<const SessionStart> start);
    qsizetype indexOf(const QString& bookId) const;

    BookJobContext& m_context;
    LoadJob<QList<BookReadSessionModel>> m_sessions;
    // The loads no page watches (their callers hear how they end) tell nobody.
    ChangeNotifier m_untoldOwner;
    LoadJob<void> m_creation;
    LoadJob<void> m_starts;
    // The starts under way, by book.
    QHash<QString, std::shared_ptr<SessionStart>> m_sessionStarts;
};

} // namespace velora
