#include "presentation/providers/reading_progress.h"

#include "core/async/fire_and_forget.h"
#include "core/async/signal_wait.h"
#include "core/diagnostics/log_categories.h"
#include "domain/repositories/book_repository.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/read_sessions.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <algorithm>

namespace velora {

ReadingProgress::ReadingProgress(BookJobContext& context, ReadSessions& sessions, QObject* parent)
    : ChangeNotifier(parent)
    , m_context(context)
    , m_sessions(sessions) {
    m_debounceTimer.setSingleShot(true);
    m_debounceTimer.setInterval(kProgressSaveDelayMs);
    connect(&m_debounceTimer, &QTimer::timeout, this, [this] {
        qCInfo(lcReader).noquote()
            << QStringLiteral("⏰ Debounce finished! Calling updateReadingProgress for Book ID: ") +
                   m_pendingBookId;
        fireAndForget(updateReadingProgress(m_pendingBookId));
    });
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

QCoro::Task<void> ReadingProgress::updateReadingProgress(QString bookId) {
    // Counted while under way, so that quitting can wait for it.
    struct UnderWay {
        ReadingProgress* progress;
        explicit UnderWay(ReadingProgress* p)
            : progress(p) {
            ++progress->m_savesUnderWay;
        }
        ~UnderWay() {
            --progress->m_savesUnderWay;
            Q_EMIT progress->progressSaveEnded();
        }
    } underWay(this);
    // This save takes over the owed one; it owes it again only if it fails and no newer save
    // has started since.
    const quint64 attempt = ++m_savesStarted;
    m_saveOwed = false;
    const std::optional<UserModel>& user = m_context.auth->user();
    if (!user) {
        qCInfo(lcReader).noquote() << QStringLiteral("Cannot update progress, user not logged in.");
        co_return;
    }
    const QString userId = user->userId;
    const int position = m_pendingPageIndex;
    const qint64 pageToSave = position + 1;
    qCInfo(lcReader).noquote()
        << QStringLiteral("🔍 updateReadingProgress called for Book ID: %1. Current Index: %2. "
                          "Page to Save: %3")
               .arg(bookId)
               .arg(position)
               .arg(pageToSave);
    qCInfo(lcReader).noquote() << QStringLiteral("📚 Current _bookReadSessions: ") +
                                      m_sessions.sessionsForLog();

    std::optional<BookReadSessionModel> session = m_sessions.sessionOf(bookId);
    if (!session) {
        qCInfo(lcReader).noquote()
            << QStringLiteral("Sesi baca untuk buku ") + bookId +
                   QStringLiteral(" tidak ditemukan di state lokal. Fetching ulang...");
        co_await m_sessions.fetchBookReadSessions(userId);
        session = m_sessions.sessionOf(bookId);
        if (!session) {
            qCInfo(lcReader).noquote() << QStringLiteral(
                "Sesi baca masih tidak ditemukan setelah fetch ulang. Progres tidak dapat "
                "diupdate.");
            co_return;
        }
    }
    qCInfo(lcReader).noquote() << QStringLiteral("📊 Comparing progress: Saved=%1, ToSave=%2")
                                      .arg(session->currentPageNumber)
                                      .arg(pageToSave);
    if (session->currentPageNumber == pageToSave) {
        qCInfo(lcReader).noquote()
            << QStringLiteral("Progres tidak berubah (halaman %1), update dilewati.")
                   .arg(pageToSave);
        co_return;
    }

    qCInfo(lcReader).noquote()
        << QStringLiteral("🚀 Mengupdate progres untuk Book ID: %1 ke halaman: %2 (dari indeks "
                          "kiri: %3)")
               .arg(bookId)
               .arg(pageToSave)
               .arg(position);
    qCInfo(lcReader).noquote() << QStringLiteral("📡 Attempting API call to update progress...");
    try {
        const BookReadSessionRequestModel request(bookId, userId, pageToSave);
        co_await m_context.repository.updateBookReadSession(request, session->bookReadSessionUuid);
    } catch (const std::exception& error) {
        qCInfo(lcReader).noquote()
            << QStringLiteral("❌ Gagal mengupdate progres baca ke server: ") + textFormOf(error);
        if (attempt == m_savesStarted) {
            m_saveOwed = true;
        }
        co_return;
    }
    qCInfo(lcReader).noquote() << QStringLiteral("✅ Progres baca berhasil diupdate ke server.");
    m_sessions.recordSavedPage(bookId, pageToSave);
}

QCoro::Task<void> ReadingProgress::flushPendingProgress(int waitMs) {
    // An owed save is sent once more with each flush, never more often.
    if (m_debounceTimer.isActive() || m_saveOwed) {
        m_debounceTimer.stop();
        qCInfo(lcReader).noquote()
            << QStringLiteral("Pending progress save sent at once for Book ID: ") + m_pendingBookId;
        fireAndForget(updateReadingProgress(m_pendingBookId));
    }
    const QDeadlineTimer deadline(waitMs);
    QPointer<ReadingProgress> self(this);
    while (self && self->m_savesUnderWay > 0 && !deadline.hasExpired()) {
        if (!co_await awaitSignalWithin(
                self.data(), &ReadingProgress::progressSaveEnded,
                std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime())))) {
            co_return;
        }
    }
}

void ReadingProgress::reset() {
    m_saveOwed = false;
    m_activeBook.reset();
}

} // namespace velora
