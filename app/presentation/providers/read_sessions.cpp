/*
 * Keeps the student's read sessions in a load job that notifies this object, and runs the
 * repository requests that fetch, create and renew them. startOrResumeBookSession files a shared
 * SessionStart per book before its first await, so a second call for the same book joins it
 * through the sessionStartEnded signal instead of sending again. The service work itself is done
 * by startOrResumeOnService: it refetches, renews or creates, then refetches again. After each
 * await, the LoadRun of the job in use tells whether the work was orphaned or went stale.
 * recordSavedPage writes pages confirmed by ReadingProgress into the list without notifying.
 */
#include "presentation/providers/read_sessions.h"

#include "core/async/wakeup.h"
#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "data/repositories/reply_texts.h"
#include "domain/repositories/book_repository.h"

#include <QStringList>
#include <functional>

namespace velora {

namespace {

// Thrown when renewing an existing session fails.
const QString kSyncFailedText = QStringLiteral("Gagal menyinkronkan sesi baca.");
// Thrown when creating a session fails, when the object goes away during a start, or when a joined
// start cannot learn its outcome.
const QString kStartFailedText = QStringLiteral("Gagal memulai sesi baca baru.");

} // namespace

// m_sessions reports its changes to this object, so pages watching ReadSessions hear them; the
// creation and start jobs report only to m_untoldOwner.
ReadSessions::ReadSessions(BookJobContext& context, QObject* parent)
    : ChangeNotifier(parent)
    , m_context(context)
    , m_sessions(*this, &context.client)
    , m_creation(m_untoldOwner, &context.client)
    , m_starts(m_untoldOwner, &context.client) {}

QCoro::Task<void> ReadSessions::fetchBookReadSessions(QString userId) {
    // The request is handed to the load job as a callable, so the job decides when to run it.
    const std::function<QCoro::Task<QList<BookReadSessionModel>>()> request = [this, userId] {
        return m_context.guarded<QList<BookReadSessionModel>>(
            [this, userId] { return m_context.repository.getBookReadSessions(userId); });
    };
    // The sessions last fetched stay: a failed reload never hides what was read.
    const std::function<QString(const std::exception&)> failureText =
        [](const std::exception& error) {
            // The returned text is what the load job is given for its failure, and it is also
            // logged.
            const QString text =
                ReplyTexts::failureSentenceAfter(QStringLiteral("Gagal memuat sesi baca: "), error);
            qCInfo(lcBooks).noquote()
                << QStringLiteral("Error fetching book read sessions: ") + text;
            return text;
        };
    QCoro::Task<bool> loading = m_sessions.load(request, failureText);
    // load yields true only for a load whose result was taken; only then is the new count logged.
    if (co_await std::move(loading)) {
        qCInfo(lcBooks).noquote() << QStringLiteral("Book read sessions fetched: %1 sessions")
                                         .arg(m_sessions.value().size());
    }
}

// A linear scan that returns the first match, or -1. For example, with sessions for books A, B, A,
// the call indexOf("A") returns 0.
qsizetype ReadSessions::indexOf(const QString& bookId) const {
    const QList<BookReadSessionModel>& sessions = m_sessions.value();
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        if (sessions.at(i).bookId == bookId) {
            return i;
        }
    }
    return -1;
}

std::optional<BookReadSessionModel> ReadSessions::sessionOf(const QString& bookId) const {
    const qsizetype index = indexOf(bookId);
    if (index < 0) {
        return std::nullopt;
    }
    // Returns a copy, so later changes to the list do not reach the caller.
    return m_sessions.value().at(index);
}

void ReadSessions::recordSavedPage(const QString& bookId, qint64 page) {
    // The list may have been replaced while the save was under way (a reload, a sign-out): the
    // session is looked up again rather than written at a stale position.
    const qsizetype index = indexOf(bookId);
    if (index < 0) {
        return;
    }
    // The list is copied, changed at one index, and then handed back whole to the job.
    QList<BookReadSessionModel> sessions = m_sessions.value();
    const BookReadSessionModel& session = sessions.at(index);
    // The identity fields and createdAt are carried over; the page and a local updatedAt are set.
    BookReadSessionModel saved;
    saved.bookReadSessionId = session.bookReadSessionId;
    saved.bookId = session.bookId;
    saved.userId = session.userId;
    saved.bookReadSessionUuid = session.bookReadSessionUuid;
    saved.createdAt = session.createdAt;
    saved.currentPageNumber = page;
    saved.updatedAt = QDateTime::currentDateTime();
    sessions[index] = saved;
    // Told as the saves end.
    m_sessions.setValueUntold(std::move(sessions));
}

QCoro::Task<void> ReadSessions::startOrResumeBookSession(QString bookId) {
    // A start for this book is still running, so this call waits for it and shares its outcome.
    if (std::shared_ptr<SessionStart> underWay = m_sessionStarts.value(bookId)) {
        qCInfo(lcBooks).noquote() << QStringLiteral("Sesi untuk Book ID ") + bookId +
                                         QStringLiteral(" sedang dimulai, menunggu hasilnya...");
        co_await joinSessionStart(std::move(underWay));
        co_return;
    }
    // Filed before any await, so a call arriving during the requests finds it.
    const auto start = std::make_shared<SessionStart>();
    m_sessionStarts.insert(bookId, start);
    LoadRun run = m_starts.begin();
    try {
        QCoro::Task<void> starting = startOrResumeOnService(bookId, run);
        co_await std::move(starting);
    } catch (...) {
        // The failure is held so that the bookkeeping below still runs before it is rethrown.
        start->failure = std::current_exception();
    }
    // Set before the signal, so the joiners' filter at 130 sees this start as ended.
    start->ended = true;
    // Once orphaned, no member is touched; only the outcome is passed to the caller.
    if (run.isOrphaned()) {
        // Those who joined heard of the end with this object's destruction.
        if (start->failure) {
            std::rethrow_exception(start->failure);
        }
        co_return;
    }
    // The caller says a failure; the start itself keeps no outcome.
    m_starts.succeed(run, false);
    // A reset meanwhile may have dropped this start, and a newer one may have taken its place.
    if (m_sessionStarts.value(bookId) == start) {
        m_sessionStarts.remove(bookId);
    }
    // Emitted on success and on failure alike, so joiners wake in both cases.
    Q_EMIT sessionStartEnded(bookId);
    if (start->failure) {
        std::rethrow_exception(start->failure);
    }
}

QCoro::Task<void> ReadSessions::joinSessionStart(std::shared_ptr<const SessionStart> start) {
    Wakeup ended;
    bool sessionsGone = false;
    // The signal fires for every book, so each joiner wakes only when its own start has ended.
    // Connecting with `ended` as context drops the connection when this coroutine ends.
    connect(this, &ReadSessions::sessionStartEnded, &ended, [&ended, start] {
        if (start->ended) {
            ended.wake();
        }
    });
    // If this object is destroyed, no signal will come, so the wait is ended here instead.
    connect(this, &QObject::destroyed, &ended, [&ended, &sessionsGone] {
        sessionsGone = true;
        ended.end();
    });
    co_await ended;
    if (sessionsGone) {
        throw AppException(kStartFailedText);
    }
    // A joiner fails with the same exception as the call that ran the start.
    if (start->failure) {
        std::rethrow_exception(start->failure);
    }
}

QCoro::Task<void> ReadSessions::startOrResumeOnService(QString bookId, const LoadRun& run) {
    const std::optional<UserModel> user = m_context.user();
    if (!user) {
        throw AppException(BookJobContext::kNoSessionText);
    }
    const QString userId = user->userId;
    // The list is refetched first, so the choice between renewing and creating rests on the
    // service's current sessions; the fetch never throws.
    QCoro::Task<void> fetching = fetchBookReadSessions(userId);
    co_await std::move(fetching);
    if (run.isOrphaned()) {
        throw AppException(kStartFailedText);
    }

    const std::optional<BookReadSessionModel> session = sessionOf(bookId);
    qCInfo(lcBooks).noquote() << QStringLiteral("📚 Mengecek sesi untuk Book ID: ") + bookId +
                                     QStringLiteral(". Apakah ada? ") +
                                     (session ? QStringLiteral("true") : QStringLiteral("false"));

    // With an existing session, its saved page is sent again, and only the timestamp moves.
    if (session) {
        qCInfo(lcBooks).noquote() << QStringLiteral("Sesi sudah ada. Mengupdate timestamp...");
        try {
            // The page stays; the service renews "updated_at", which puts the book first among
            // the last-read books.
            const BookReadSessionRequestModel request(bookId, userId, session->currentPageNumber);
            QCoro::Task<QList<BookReadSessionModel>> renewing =
                m_context.repository.updateBookReadSession(request, session->bookReadSessionUuid);
            co_await std::move(renewing);
            if (run.isOrphaned()) {
                throw AppException(kSyncFailedText);
            }
            QCoro::Task<void> fetching = fetchBookReadSessions(userId);
            co_await std::move(fetching);
            qCInfo(lcBooks).noquote()
                << QStringLiteral("✅ Timestamp sesi berhasil diupdate dan data sesi diperbarui.");
        } catch (const std::exception& error) {
            qCInfo(lcBooks).noquote()
                << QStringLiteral("❌ Error saat mengupdate sesi: ") + textFormOf(error);
            throw AppException(kSyncFailedText);
        }
        co_return;
    }

    qCInfo(lcBooks).noquote() << QStringLiteral("Sesi belum ada, membuat sesi baru di server...");
    try {
        // A new session starts at page 1.
        const BookReadSessionRequestModel request(bookId, userId, 1);
        QCoro::Task<QList<BookReadSessionModel>> creating =
            m_context.repository.createBookReadSession(request);
        co_await std::move(creating);
        if (run.isOrphaned()) {
            throw AppException(kStartFailedText);
        }
        QCoro::Task<void> fetching = fetchBookReadSessions(userId);
        co_await std::move(fetching);
        qCInfo(lcBooks).noquote() << QStringLiteral(
            "✅ Sesi baru berhasil dibuat dan data sesi diperbarui.");
    } catch (const std::exception& error) {
        qCInfo(lcBooks).noquote() << QStringLiteral("❌ Error saat membuat sesi baru: ") +
                                         textFormOf(error);
        throw AppException(kStartFailedText);
    }
}

// The outcome is filed in m_creation unless the run was orphaned, and the original exception is
// then rethrown to the caller.
QCoro::Task<void> ReadSessions::createBookReadSession(BookReadSessionRequestModel request) {
    LoadRun run = m_creation.begin();
    std::exception_ptr failure;
    std::optional<QString> failureText;
    try {
        QCoro::Task<QList<BookReadSessionModel>> creating =
            m_context.repository.createBookReadSession(request);
        co_await std::move(creating);
        qCInfo(lcBooks).noquote() << QStringLiteral("createBookReadSession");
    } catch (const std::exception& error) {
        qCInfo(lcBooks).noquote() << QStringLiteral("❌ Error creating book read session: ") +
                                         textFormOf(error);
        failure = std::current_exception();
        // Only the shown sentence is filed in the job; the caller gets the exception itself.
        failureText = ReplyTexts::failureSentence(error);
    }
    if (!run.isOrphaned()) {
        if (failureText) {
            m_creation.fail(run, *failureText);
        } else {
            m_creation.succeed(run, false);
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void ReadSessions::reset() {
    // A load under way belongs to the session that ended: what it reads is dropped.
    m_sessions.reset();
    m_creation.reset();
    // Starts still running keep their own SessionStart; the check at 117 stops them from removing
    // entries filed after this point.
    m_sessionStarts.clear();
}

QString ReadSessions::sessionsForLog() const {
    QStringList items;
    for (const BookReadSessionModel& session : m_sessions.value()) {
        items.append(
            QStringLiteral("Book %1: Page %2").arg(session.bookId).arg(session.currentPageNumber));
    }
    // For example, book A at page 3 and book B at page 7 give "[Book A: Page 3, Book B: Page 7]";
    // an empty list gives "[]".
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace velora
