#include "presentation/providers/reading_progress.h"

#include "core/async/fire_and_forget.h"
#include "core/async/signal_wait.h"
#include "core/diagnostics/log_categories.h"
#include "core/network/api_client.h"
#include "domain/repositories/book_repository.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/read_sessions.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <algorithm>
#include <limits>

namespace velora {

ReadingProgress::ReadingProgress(BookJobContext& context, ReadSessions& sessions, QObject* parent)
    : ChangeNotifier(parent)
    , m_context(context)
    , m_sessions(sessions)
    , m_saves(m_savesOwner, &context.client) {
    m_debounceTimer.setSingleShot(true);
    m_debounceTimer.setInterval(kProgressSaveDelayMs);
    connect(&m_debounceTimer, &QTimer::timeout, this, [this] {
        qCInfo(lcReader).noquote()
            << QStringLiteral("⏰ Debounce finished! Calling updateReadingProgress for Book ID: ") +
                   m_pendingBookId;
        fireAndForget(updateReadingProgress(m_pendingBookId));
    });
    // Queued: the request's own caller files its reply first.
    connect(&m_context.client, &ApiClient::requestSucceeded, this,
            &ReadingProgress::sendPlacesNotSaved, Qt::QueuedConnection);
}

void ReadingProgress::setActiveBook(BookModel book) {
    m_activeBook = std::move(book);
    notifyListeners();
}

void ReadingProgress::pageMoved(int position) {
    qCInfo(lcReader).noquote()
        << QStringLiteral("🤔 Checking _activeBook before calling handlePageChange: ") +
               (m_activeBook ? QStringLiteral("Book(%1, %2)")
                                   .arg(m_activeBook->bookId, m_activeBook->bookTitle)
                             : QStringLiteral("null"));
    if (m_activeBook) {
        qCInfo(lcReader).noquote()
            << QStringLiteral("✅ _activeBook is NOT null. Calling handlePageChange...");
        handlePageChange(m_activeBook->bookId, position);
    } else {
        qCInfo(lcReader).noquote()
            << QStringLiteral("❌ _activeBook IS NULL. handlePageChange skipped!");
    }
}

void ReadingProgress::handlePageChange(const QString& bookId, int position) {
    if (m_debounceTimer.isActive()) {
        m_debounceTimer.stop();
        qCInfo(lcReader).noquote() << QStringLiteral("⏳ Debounce cancelled for previous page.");
    }
    qCInfo(lcReader).noquote() << QStringLiteral("⏳ Scheduling update for Book ID: ") + bookId +
                                      QStringLiteral(" after 800ms debounce...");
    // The position is taken now: opening another book before the timer fires must not move
    // this book's save.
    m_pendingBookId = bookId;
    m_pendingPageIndex = position;
    m_debounceTimer.start();
}

std::optional<qint64> ReadingProgress::unsavedPageOf(const QString& bookId) const {
    const auto found = m_owed.constFind(bookId);
    if (found == m_owed.constEnd()) {
        return std::nullopt;
    }
    return found.value();
}

bool ReadingProgress::hasPlaceNotSaved() const {
    for (auto it = m_owed.constBegin(); it != m_owed.constEnd(); ++it) {
        if (m_uncertain.contains(it.key())) {
            return true;
        }
    }
    return false;
}

void ReadingProgress::oweRecordedPlace(const QString& bookId) {
    const std::optional<UserModel> user = m_context.user();
    if (!user) {
        // Signed out before the save: the place belonged to the student who left.
        qCInfo(lcReader).noquote() << QStringLiteral("Cannot update progress, user not logged in.");
        return;
    }
    if (m_userId != user->userId) {
        takeUpPlacesOf(user->userId);
    }
    const qint64 pageToSave = m_pendingPageIndex + 1;
    qCInfo(lcReader).noquote()
        << QStringLiteral("🔍 updateReadingProgress called for Book ID: %1. Current Index: %2. "
                          "Page to Save: %3")
               .arg(bookId)
               .arg(m_pendingPageIndex)
               .arg(pageToSave);
    const auto owed = m_owed.constFind(bookId);
    if (owed == m_owed.constEnd() || owed.value() != pageToSave) {
        m_owed.insert(bookId, pageToSave);
        // The cards show the student's place before the service has it.
        notifyListeners();
    }
}

QCoro::Task<void> ReadingProgress::updateReadingProgress(QString bookId) {
    oweRecordedPlace(bookId);
    if (m_saves.isLoading()) {
        // The save under way sends this place after its own: one save at a time, in order.
        co_await waitWhileSending(std::numeric_limits<int>::max());
        co_return;
    }
    co_await sendUntilSettled();
}

void ReadingProgress::sendOwedPlaces() {
    if (!m_saves.isLoading() && !m_owed.isEmpty()) {
        fireAndForget(sendUntilSettled());
    }
}

void ReadingProgress::sendPlacesNotSaved() {
    if (m_saves.isLoading() || m_sessions.isLoading() || !hasPlaceNotSaved()) {
        return;
    }
    qCInfo(lcReader).noquote() << QStringLiteral(
        "The service answers again: sending the reading places not saved.");
    fireAndForget(sendUntilSettled());
}

QList<BookReadSessionModel>
ReadingProgress::withPlacesMovedTo(QList<BookReadSessionModel> sessions) const {
    for (BookReadSessionModel& session : sessions) {
        if (const std::optional<qint64> moved = unsavedPageOf(session.bookId)) {
            session.currentPageNumber = *moved;
        }
    }
    return sessions;
}

std::optional<std::pair<QString, qint64>>
ReadingProgress::nextToSend(const QHash<QString, qint64>& failed) const {
    std::optional<std::pair<QString, qint64>> next;
    for (auto it = m_owed.constBegin(); it != m_owed.constEnd(); ++it) {
        // A place that failed in this run waits for the next chance; a newer one goes now.
        if (failed.value(it.key()) != it.value() && (!next || it.key() == m_pendingBookId)) {
            // The book being read goes first.
            next = std::pair{it.key(), it.value()};
        }
    }
    return next;
}

QCoro::Task<void> ReadingProgress::sendUntilSettled() {
    if (m_saves.isLoading()) {
        co_return;
    }
    QHash<QString, qint64> failed;
    std::optional<std::pair<QString, qint64>> next = nextToSend(failed);
    if (!next) {
        co_return;
    }
    LoadRun run = m_saves.begin();
    bool stale = false;
    while (next) {
        QCoro::Task<Outcome> saving = saveOnce(next->first, next->second, run);
        const Outcome outcome = co_await std::move(saving);
        if (run.isOrphaned()) {
            co_return;
        }
        if (outcome == Outcome::Failed) {
            failed.insert(next->first, next->second);
        }
        // A sign-out (or another session) ends this run; the places owed now are another's.
        stale = run.isStale();
        next = stale ? std::nullopt : nextToSend(failed);
        if (!next) {
            // Ended before it is told, so that whoever waits for the saves sees them ended.
            m_saves.succeed(run, false);
        }
        Q_EMIT progressSaveEnded();
    }
    notifyListeners();
    if (stale) {
        // The places of a session that began meanwhile go in a run of their own.
        sendOwedPlaces();
    }
}

QCoro::Task<ReadingProgress::Outcome> ReadingProgress::saveOnce(QString bookId, qint64 page,
                                                                const LoadRun& run) {
    const std::optional<UserModel> user = m_context.user();
    if (!user || user->userId != m_userId) {
        // Signed out (or in as someone else) meanwhile: the places are not this student's.
        qCInfo(lcReader).noquote() << QStringLiteral("Cannot update progress, user not logged in.");
        m_owed.remove(bookId);
        co_return Outcome::Dropped;
    }
    const QString userId = user->userId;
    qCInfo(lcReader).noquote() << QStringLiteral("📚 Current _bookReadSessions: ") +
                                      m_sessions.sessionsForLog();
    std::optional<BookReadSessionModel> session = m_sessions.sessionOf(bookId);
    if (!session) {
        qCInfo(lcReader).noquote()
            << QStringLiteral("Sesi baca untuk buku ") + bookId +
                   QStringLiteral(" tidak ditemukan di state lokal. Fetching ulang...");
        QCoro::Task<void> fetching = m_sessions.fetchBookReadSessions(userId);
        co_await std::move(fetching);
        if (run.isStale()) {
            co_return Outcome::Dropped;
        }
        session = m_sessions.sessionOf(bookId);
        if (!session) {
            qCInfo(lcReader).noquote() << QStringLiteral(
                "Sesi baca masih tidak ditemukan setelah fetch ulang. Progres tidak dapat "
                "diupdate.");
            if (!m_sessions.readSessionsLoad().hasFailed()) {
                // The service has no session of the book: there is nothing to save it in.
                settle(bookId, page);
            }
            co_return m_sessions.readSessionsLoad().hasFailed() ? Outcome::Failed
                                                                : Outcome::Dropped;
        }
    }
    // Only a page this object knows the service holds is skipped as unchanged: after a save
    // whose answer was lost, the service may hold the page of that save instead.
    const qint64 known = m_confirmed.value(bookId, session->currentPageNumber);
    qCInfo(lcReader).noquote()
        << QStringLiteral("📊 Comparing progress: Saved=%1, ToSave=%2").arg(known).arg(page);
    if (!m_uncertain.contains(bookId) && known == page) {
        qCInfo(lcReader).noquote()
            << QStringLiteral("Progres tidak berubah (halaman %1), update dilewati.").arg(page);
        settle(bookId, page);
        co_return Outcome::Dropped;
    }

    qCInfo(lcReader).noquote()
        << QStringLiteral("🚀 Mengupdate progres untuk Book ID: %1 ke halaman: %2 (dari indeks "
                          "kiri: %3)")
               .arg(bookId)
               .arg(page)
               .arg(page - 1);
    qCInfo(lcReader).noquote() << QStringLiteral("📡 Attempting API call to update progress...");
    try {
        const BookReadSessionRequestModel request(bookId, userId, page);
        QCoro::Task<QList<BookReadSessionModel>> saving =
            m_context.repository.updateBookReadSession(request, session->bookReadSessionUuid);
        co_await std::move(saving);
    } catch (const std::exception& error) {
        qCInfo(lcReader).noquote()
            << QStringLiteral("❌ Gagal mengupdate progres baca ke server: ") + textFormOf(error);
        if (run.isStale()) {
            co_return Outcome::Failed;
        }
        m_uncertain.insert(bookId);
        keepOwedPlaces();
        Q_EMIT placeNotSaved(bookId);
        notifyListeners();
        co_return Outcome::Failed;
    }
    if (run.isStale()) {
        // What the service holds of a student who left is not the next one's to compare.
        co_return Outcome::Saved;
    }
    qCInfo(lcReader).noquote() << QStringLiteral("✅ Progres baca berhasil diupdate ke server.");
    m_confirmed.insert(bookId, page);
    m_uncertain.remove(bookId);
    m_sessions.recordSavedPage(bookId, page);
    settle(bookId, page);
    co_return Outcome::Saved;
}

void ReadingProgress::settle(const QString& bookId, qint64 page) {
    // A newer place asked for while this one was on its way stays owed.
    if (m_owed.value(bookId) == page) {
        m_owed.remove(bookId);
        keepOwedPlaces();
    }
}

void ReadingProgress::keepOwedPlaces() {
    // Written when a save fails, and again as the places it left get saved.
    if (m_owed.isEmpty() && !m_keptOnDisk) {
        return;
    }
    m_kept.keep(m_userId, m_owed);
    m_keptOnDisk = !m_owed.isEmpty();
}

void ReadingProgress::takeUpPlacesOf(const QString& userId) {
    if (m_userId == userId) {
        return;
    }
    m_userId = userId;
    m_owed = m_kept.placesOf(userId);
    m_keptOnDisk = !m_owed.isEmpty();
    // What a place kept from an earlier run did on the service is not known.
    for (auto it = m_owed.constBegin(); it != m_owed.constEnd(); ++it) {
        m_uncertain.insert(it.key());
    }
}

QCoro::Task<void> ReadingProgress::flushPendingProgress(int waitMs) {
    if (m_debounceTimer.isActive()) {
        m_debounceTimer.stop();
        qCInfo(lcReader).noquote()
            << QStringLiteral("Pending progress save sent at once for Book ID: ") + m_pendingBookId;
        oweRecordedPlace(m_pendingBookId);
    }
    // An owed place is sent once more with each flush, never more often.
    sendOwedPlaces();
    co_await waitWhileSending(waitMs);
}

QCoro::Task<void> ReadingProgress::waitWhileSending(int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    QPointer<ReadingProgress> self(this);
    while (self && self->m_saves.isLoading() && !deadline.hasExpired()) {
        if (!co_await awaitSignalWithin(
                self.data(), &ReadingProgress::progressSaveEnded,
                std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime())))) {
            co_return;
        }
    }
}

void ReadingProgress::reset() {
    // A save under way belongs to the student who left: what it hears is not filed.
    m_saves.reset();
    m_owed.clear();
    m_confirmed.clear();
    m_uncertain.clear();
    m_userId.clear();
    m_keptOnDisk = false;
    m_activeBook.reset();
}

} // namespace velora
