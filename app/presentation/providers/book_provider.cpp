#include "presentation/providers/book_provider.h"

#include "core/async/fire_and_forget.h"
#include "core/errors/app_exception.h"
#include "presentation/providers/auth_provider.h"

#include <QDebug>
#include <QStringList>
#include <functional>

namespace velora {

namespace {

const QString kNoMajorText = QStringLiteral("Major ID pengguna tidak ditemukan.");
const QString kInvalidUserText = QStringLiteral("Sesi pengguna tidak valid. Silakan login ulang.");
const QString kSyncFailedText = QStringLiteral("Gagal menyinkronkan sesi baca.");
const QString kStartFailedText = QStringLiteral("Gagal memulai sesi baca baru.");

void logLine(const QString& line) {
    qInfo().noquote() << line;
}

} // namespace

BookProvider::BookProvider(BookRepository& repository, AuthProvider& authProvider, QObject* parent)
    : ChangeNotifier(parent)
    , m_repository(repository)
    , m_authProvider(&authProvider) {
    m_debounceTimer.setSingleShot(true);
    m_debounceTimer.setInterval(kProgressSaveDelayMs);
    connect(&m_debounceTimer, &QTimer::timeout, this, [this] {
        logLine(QStringLiteral("⏰ Debounce finished! Calling updateReadingProgress for Book ID: ") +
                m_pendingBookId);
        fireAndForget(updateReadingProgress(m_pendingBookId));
    });
}

void BookProvider::update(AuthProvider& authProvider) {
    m_authProvider = &authProvider;
    const std::optional<UserModel>& user = authProvider.user();
    if (authProvider.isAuthenticated() && user && user->verifiedStatus) {
        logLine(
            QStringLiteral("[BookProvider] User is logging in. Fetching books and sessions..."));
        fireAndForget(fetchBooks());
        fireAndForget(fetchBookReadSessions(user->userId));
    } else {
        logLine(
            QStringLiteral("[BookProvider] User logged out or not ready. Resetting book data..."));
        fireAndForget(resetBookData());
    }
}

QCoro::Task<void> BookProvider::fetchBookCategories() {
    m_isLoading = true;
    notifyListeners();
    try {
        const std::function<QCoro::Task<QList<BookCategoryModel>>()> request = [this] {
            return m_repository.getBookCategories();
        };
        m_bookCategories =
            co_await m_authProvider->handleApiRequest<QList<BookCategoryModel>>(request);
        m_errorMessage.reset();
    } catch (const std::exception& error) {
        m_bookCategories.clear();
        m_errorMessage = textFormOf(error);
        logLine(*m_errorMessage);
    }
    m_isLoading = false;
    notifyListeners();
}

QCoro::Task<QList<BookModel>> BookProvider::requestBooksOfUser() {
    const std::optional<UserModel>& user = m_authProvider->user();
    if (!user || !user->majorId) {
        throw AppException(kNoMajorText);
    }
    const QString majorId = *user->majorId;
    co_return co_await m_repository.getBooks(majorId);
}

QCoro::Task<void> BookProvider::fetchBooks() {
    m_isLoading = true;
    notifyListeners();
    co_await fetchBookCategories();
    try {
        const std::function<QCoro::Task<QList<BookModel>>()> request = [this] {
            return requestBooksOfUser();
        };
        m_books = co_await m_authProvider->handleApiRequest<QList<BookModel>>(request);
        m_errorMessage.reset();
    } catch (const std::exception& error) {
        m_books.clear();
        m_errorMessage = QStringLiteral("Gagal memuat materi: ") + textFormOf(error);
        logLine(*m_errorMessage);
    }
    m_isLoading = false;
    notifyListeners();
}

QCoro::Task<void> BookProvider::fetchBookReadSessions(QString userId) {
    try {
        const std::function<QCoro::Task<QList<BookReadSessionModel>>()> request = [this, userId] {
            return m_repository.getBookReadSessions(userId);
        };
        m_bookReadSessions =
            co_await m_authProvider->handleApiRequest<QList<BookReadSessionModel>>(request);
        logLine(QStringLiteral("Book read sessions fetched: %1 sessions")
                    .arg(m_bookReadSessions.size()));
        m_errorMessage.reset();
    } catch (const std::exception& error) {
        m_bookReadSessions.clear();
        m_errorMessage = QStringLiteral("Gagal memuat sesi baca: ") + textFormOf(error);
        logLine(QStringLiteral("Error fetching book read sessions: ") + *m_errorMessage);
    }
}

qsizetype BookProvider::sessionIndexOf(const QString& bookId) const {
    for (qsizetype i = 0; i < m_bookReadSessions.size(); ++i) {
        if (m_bookReadSessions.at(i).bookId == bookId) {
            return i;
        }
    }
    return -1;
}

QCoro::Task<void> BookProvider::startOrResumeBookSession(QString bookId) {
    const std::optional<UserModel>& user = m_authProvider->user();
    if (!user) {
        throw AppException(kInvalidUserText);
    }
    const QString userId = user->userId;
    co_await fetchBookReadSessions(userId);

    const qsizetype index = sessionIndexOf(bookId);
    logLine(QStringLiteral("📚 Mengecek sesi untuk Book ID: ") + bookId +
            QStringLiteral(". Apakah ada? ") +
            (index >= 0 ? QStringLiteral("true") : QStringLiteral("false")));

    if (index >= 0) {
        logLine(QStringLiteral("Sesi sudah ada. Mengupdate timestamp..."));
        const BookReadSessionModel session = m_bookReadSessions.at(index);
        try {
            // The page stays; the service renews "updated_at", which puts the book first among
            // the last-read books.
            const BookReadSessionRequestModel request(bookId, userId, session.currentPageNumber);
            co_await m_repository.updateBookReadSession(request, session.bookReadSessionUuid);
            co_await fetchBookReadSessions(userId);
            notifyListeners();
            logLine(QStringLiteral("✅ Timestamp sesi berhasil diupdate dan data sesi diperbarui."));
        } catch (const std::exception& error) {
            logLine(QStringLiteral("❌ Error saat mengupdate sesi: ") + textFormOf(error));
            throw AppException(kSyncFailedText);
        }
        co_return;
    }

    logLine(QStringLiteral("Sesi belum ada, membuat sesi baru di server..."));
    try {
        const BookReadSessionRequestModel request(bookId, userId, 1);
        co_await m_repository.createBookReadSession(request);
        co_await fetchBookReadSessions(userId);
        notifyListeners();
        logLine(QStringLiteral("✅ Sesi baru berhasil dibuat dan data sesi diperbarui."));
    } catch (const std::exception& error) {
        logLine(QStringLiteral("❌ Error saat membuat sesi baru: ") + textFormOf(error));
        throw AppException(kStartFailedText);
    }
}

QCoro::Task<void> BookProvider::createBookReadSession(BookReadSessionRequestModel request) {
    try {
        co_await m_repository.createBookReadSession(request);
        logLine(QStringLiteral("createBookReadSession"));
    } catch (const std::exception& error) {
        m_errorMessage = textFormOf(error);
        logLine(QStringLiteral("❌ Error creating book read session: ") + *m_errorMessage);
        throw;
    }
}

void BookProvider::setActiveBook(BookModel book) {
    m_activeBook = std::move(book);
    notifyListeners();
}

void BookProvider::handlePageChange(const QString& bookId) {
    if (m_debounceTimer.isActive()) {
        m_debounceTimer.stop();
        logLine(QStringLiteral("⏳ Debounce cancelled for previous page."));
    }
    logLine(QStringLiteral("⏳ Scheduling update for Book ID: ") + bookId +
            QStringLiteral(" after 800ms debounce..."));
    // The position is taken now: opening another book before the timer fires must not move
    // this book's save.
    m_pendingBookId = bookId;
    m_pendingPageIndex = m_currentPageIndex;
    m_debounceTimer.start();
}

QString BookProvider::sessionsForLog() const {
    QStringList items;
    for (const BookReadSessionModel& session : m_bookReadSessions) {
        items.append(
            QStringLiteral("Book %1: Page %2").arg(session.bookId).arg(session.currentPageNumber));
    }
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QCoro::Task<void> BookProvider::updateReadingProgress(QString bookId) {
    const std::optional<UserModel>& user = m_authProvider->user();
    if (!user) {
        logLine(QStringLiteral("Cannot update progress, user not logged in."));
        co_return;
    }
    const QString userId = user->userId;
    const int position = m_pendingPageIndex;
    const qint64 pageToSave = position + 1;
    logLine(
        QStringLiteral("🔍 updateReadingProgress called for Book ID: %1. Current Index: %2. Page "
                       "to Save: %3")
            .arg(bookId)
            .arg(position)
            .arg(pageToSave));
    logLine(QStringLiteral("📚 Current _bookReadSessions: ") + sessionsForLog());

    qsizetype index = sessionIndexOf(bookId);
    if (index < 0) {
        logLine(QStringLiteral("Sesi baca untuk buku ") + bookId +
                QStringLiteral(" tidak ditemukan di state lokal. Fetching ulang..."));
        co_await fetchBookReadSessions(userId);
        index = sessionIndexOf(bookId);
        if (index < 0) {
            logLine(
                QStringLiteral("Sesi baca masih tidak ditemukan setelah fetch ulang. Progres tidak "
                               "dapat diupdate."));
            co_return;
        }
    }
    const BookReadSessionModel session = m_bookReadSessions.at(index);
    logLine(QStringLiteral("📊 Comparing progress: Saved=%1, ToSave=%2")
                .arg(session.currentPageNumber)
                .arg(pageToSave));
    if (session.currentPageNumber == pageToSave) {
        logLine(
            QStringLiteral("Progres tidak berubah (halaman %1), update dilewati.").arg(pageToSave));
        co_return;
    }

    logLine(
        QStringLiteral("🚀 Mengupdate progres untuk Book ID: %1 ke halaman: %2 (dari indeks kiri: "
                       "%3)")
            .arg(bookId)
            .arg(pageToSave)
            .arg(position));
    logLine(QStringLiteral("📡 Attempting API call to update progress..."));
    try {
        const BookReadSessionRequestModel request(bookId, userId, pageToSave);
        co_await m_repository.updateBookReadSession(request, session.bookReadSessionUuid);
    } catch (const std::exception& error) {
        logLine(QStringLiteral("❌ Gagal mengupdate progres baca ke server: ") + textFormOf(error));
        co_return;
    }
    logLine(QStringLiteral("✅ Progres baca berhasil diupdate ke server."));

    // The list may have been replaced while the save was under way (a reload, a sign-out):
    // the saved session is looked up again rather than written at a stale position.
    index = sessionIndexOf(bookId);
    if (index < 0) {
        co_return;
    }
    BookReadSessionModel saved;
    saved.bookReadSessionId = session.bookReadSessionId;
    saved.bookId = session.bookId;
    saved.userId = session.userId;
    saved.bookReadSessionUuid = session.bookReadSessionUuid;
    saved.createdAt = session.createdAt;
    saved.currentPageNumber = pageToSave;
    saved.updatedAt = QDateTime::currentDateTime();
    m_bookReadSessions[index] = saved;
}

QCoro::Task<void> BookProvider::resetBookData() {
    m_books.clear();
    m_bookCategories.clear();
    m_bookReadSessions.clear();
    m_tableOfContents.clear();
    m_bookContents.clear();
    m_bibliographies.clear();
    m_expansionStates.clear();
    m_currentContent.reset();
    m_activeBook.reset();
    m_errorMessage.reset();
    m_currentPageIndex = 0;
    clearSearch();
    logLine(QStringLiteral("Book data reset."));
    notifyListeners();
    co_return;
}

void BookProvider::clearSearch() {
    m_searchQuery.clear();
    m_searchResultContentIndices.clear();
    m_searchResultCharIndices.clear();
    m_currentSearchIndex = -1;
    logLine(QStringLiteral("Search cleared."));
    notifyListeners();
}

} // namespace velora
