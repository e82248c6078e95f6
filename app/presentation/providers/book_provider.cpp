#include "presentation/providers/book_provider.h"

#include "core/async/fire_and_forget.h"
#include "core/async/signal_wait.h"
#include "core/async/wakeup.h"
#include "core/errors/app_exception.h"
#include "data/repositories/reply_texts.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/session_ticket.h"
#include "presentation/reading/book_page_text.h"
#include "presentation/reading/reader_spread.h"
#include "presentation/widgets/html/html_visible_text.h"

#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QDebug>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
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
    m_pageTextsWatcher = new QFutureWatcher<QList<BookPageText>>(this);
    connect(m_pageTextsWatcher, &QFutureWatcherBase::finished, this,
            &BookProvider::takePreparedPageTexts);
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
    const SessionTicket ticket;
    m_isLoading = true;
    m_categoriesLoad.begin();
    notifyListeners();
    try {
        const std::function<QCoro::Task<QList<BookCategoryModel>>()> request = [this] {
            return m_repository.getBookCategories();
        };
        m_bookCategories =
            co_await m_authProvider->handleApiRequest<QList<BookCategoryModel>>(request);
        m_errorMessage.reset();
        m_categoriesLoad.succeed();
    } catch (const std::exception& error) {
        logLine(textFormOf(error));
        if (!ticket.isSuperseded()) {
            m_bookCategories.clear();
            m_errorMessage = ReplyTexts::failureSentence(error);
            m_categoriesLoad.fail(*m_errorMessage);
        } else {
            m_categoriesLoad.abandon();
        }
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
    m_booksLoad.begin();
    notifyListeners();
    co_await fetchBookCategories();
    const SessionTicket ticket;
    try {
        const std::function<QCoro::Task<QList<BookModel>>()> request = [this] {
            return requestBooksOfUser();
        };
        QList<BookModel> books =
            co_await m_authProvider->handleApiRequest<QList<BookModel>>(request);
        if (!ticket.isStale()) {
            m_books = std::move(books);
            m_errorMessage.reset();
            m_booksLoad.succeed();
        } else {
            m_booksLoad.abandon();
        }
    } catch (const std::exception& error) {
        const QString text =
            ReplyTexts::failureSentenceAfter(QStringLiteral("Gagal memuat materi: "), error);
        logLine(text);
        if (!ticket.isSuperseded()) {
            m_books.clear();
            m_errorMessage = text;
            m_booksLoad.fail(text);
        } else {
            m_booksLoad.abandon();
        }
    }
    m_isLoading = false;
    notifyListeners();
}

QCoro::Task<void> BookProvider::fetchBookReadSessions(QString userId) {
    const SessionTicket ticket;
    m_readSessionsLoad.begin();
    try {
        const std::function<QCoro::Task<QList<BookReadSessionModel>>()> request = [this, userId] {
            return m_repository.getBookReadSessions(userId);
        };
        QList<BookReadSessionModel> sessions =
            co_await m_authProvider->handleApiRequest<QList<BookReadSessionModel>>(request);
        logLine(QStringLiteral("Book read sessions fetched: %1 sessions").arg(sessions.size()));
        if (!ticket.isStale()) {
            m_bookReadSessions = std::move(sessions);
            m_errorMessage.reset();
            m_readSessionsLoad.succeed();
        } else {
            m_readSessionsLoad.abandon();
        }
    } catch (const std::exception& error) {
        const QString text =
            ReplyTexts::failureSentenceAfter(QStringLiteral("Gagal memuat sesi baca: "), error);
        logLine(QStringLiteral("Error fetching book read sessions: ") + text);
        if (!ticket.isSuperseded()) {
            m_bookReadSessions.clear();
            m_errorMessage = text;
            m_readSessionsLoad.fail(text);
        } else {
            m_readSessionsLoad.abandon();
        }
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
    if (std::shared_ptr<SessionStart> underWay = m_sessionStarts.value(bookId)) {
        logLine(QStringLiteral("Sesi untuk Book ID ") + bookId +
                QStringLiteral(" sedang dimulai, menunggu hasilnya..."));
        co_await joinSessionStart(std::move(underWay));
        co_return;
    }
    const auto start = std::make_shared<SessionStart>();
    m_sessionStarts.insert(bookId, start);
    try {
        co_await startOrResumeOnService(bookId);
    } catch (...) {
        start->failure = std::current_exception();
    }
    start->ended = true;
    // A reset meanwhile may have dropped this start, and a newer one may have taken its place.
    if (m_sessionStarts.value(bookId) == start) {
        m_sessionStarts.remove(bookId);
    }
    Q_EMIT sessionStartEnded(bookId);
    if (start->failure) {
        std::rethrow_exception(start->failure);
    }
}

QCoro::Task<void> BookProvider::joinSessionStart(std::shared_ptr<const SessionStart> start) {
    Wakeup ended;
    bool providerGone = false;
    connect(this, &BookProvider::sessionStartEnded, &ended, [&ended, start] {
        if (start->ended) {
            ended.wake();
        }
    });
    connect(this, &QObject::destroyed, &ended, [&ended, &providerGone] {
        providerGone = true;
        ended.end();
    });
    co_await ended;
    if (providerGone) {
        throw AppException(kStartFailedText);
    }
    if (start->failure) {
        std::rethrow_exception(start->failure);
    }
}

QCoro::Task<void> BookProvider::startOrResumeOnService(QString bookId) {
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
    const SessionTicket ticket;
    try {
        co_await m_repository.createBookReadSession(request);
        logLine(QStringLiteral("createBookReadSession"));
    } catch (const std::exception& error) {
        logLine(QStringLiteral("❌ Error creating book read session: ") + textFormOf(error));
        if (!ticket.isSuperseded()) {
            m_errorMessage = ReplyTexts::failureSentence(error);
        }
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
    // Counted while under way, so that quitting can wait for it.
    struct UnderWay {
        BookProvider* provider;
        explicit UnderWay(BookProvider* p)
            : provider(p) {
            ++provider->m_savesUnderWay;
        }
        ~UnderWay() {
            --provider->m_savesUnderWay;
            Q_EMIT provider->progressSaveEnded();
        }
    } underWay(this);
    // This save takes over the owed one; it owes it again only if it fails and no newer save
    // has started since.
    const quint64 attempt = ++m_savesStarted;
    m_saveOwed = false;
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
        if (attempt == m_savesStarted) {
            m_saveOwed = true;
        }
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

QCoro::Task<void> BookProvider::flushPendingProgress(int waitMs) {
    // An owed save is sent once more with each flush, never more often.
    if (m_debounceTimer.isActive() || m_saveOwed) {
        m_debounceTimer.stop();
        logLine(QStringLiteral("⏩ Pending progress save sent at once for Book ID: ") +
                m_pendingBookId);
        fireAndForget(updateReadingProgress(m_pendingBookId));
    }
    const QDeadlineTimer deadline(waitMs);
    QPointer<BookProvider> self(this);
    while (self && self->m_savesUnderWay > 0 && !deadline.hasExpired()) {
        if (!co_await awaitSignalWithin(
                self.data(), &BookProvider::progressSaveEnded,
                std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime())))) {
            co_return;
        }
    }
}

QCoro::Task<void> BookProvider::resetBookData() {
    if (m_readerLoadInFlight) {
        // A load under way belongs to the old session: it is dropped and ends nothing.
        ++m_loadGeneration;
        m_readerLoadInFlight = false;
        m_isLoading = false;
    }
    m_categoriesLoad.reset();
    m_booksLoad.reset();
    m_readSessionsLoad.reset();
    m_books.clear();
    m_bookCategories.clear();
    m_bookReadSessions.clear();
    m_saveOwed = false;
    m_sessionStarts.clear();
    emptyOpenBook();
    m_activeBook.reset();
    m_errorMessage.reset();
    m_currentPageIndex = 0;
    clearSearch();
    logLine(QStringLiteral("Book data reset."));
    notifyListeners();
    co_return;
}

void BookProvider::emptyOpenBook() {
    m_tableOfContents.clear();
    m_bookContents.clear();
    m_bibliographies.clear();
    m_expansionStates.clear();
    m_currentContent.reset();
    m_currentPageIndex = 0;
    m_pageTexts.reset();
    m_pageTextsOf = 0;
}

QCoro::Task<void> BookProvider::loadBookData(QString bookId) {
    // A newer load (another book opened meanwhile) supersedes this one: its results are
    // dropped, and only the newest load ends the loading state.
    const quint64 generation = ++m_loadGeneration;
    m_readerLoadInFlight = true;
    m_isLoading = true;
    m_errorMessage.reset();
    emptyOpenBook();
    notifyListeners();

    // The three start together; each task runs until its first wait when it is created.
    auto tableOfContentsTask = fetchTableOfContents(bookId);
    auto contentsTask = fetchBookContents(bookId);
    auto bibliographiesTask = fetchBibliographies(bookId);
    ReaderFetchOutcome<TableOfContentModel> tableOfContents =
        co_await std::move(tableOfContentsTask);
    ReaderFetchOutcome<BookContentModel> contents = co_await std::move(contentsTask);
    ReaderFetchOutcome<BibliographyModel> bibliographies = co_await std::move(bibliographiesTask);
    if (generation != m_loadGeneration) {
        logLine(QStringLiteral("Book load superseded for book ID: ") + bookId);
        co_return;
    }

    std::optional<QString> failure;
    quint64 failedAt = 0;
    for (const auto& [text, endedAt] :
         {std::pair{tableOfContents.failure, tableOfContents.endedAt},
          std::pair{contents.failure, contents.endedAt},
          std::pair{bibliographies.failure, bibliographies.endedAt}}) {
        if (text && (!failure || endedAt > failedAt)) {
            failure = text;
            failedAt = endedAt;
        }
    }
    if (failure) {
        const QString text = QStringLiteral("Gagal memuat data buku: ") + *failure;
        m_errorMessage = text;
        logLine(QStringLiteral("❌ ") + text);
        emptyOpenBook();
    } else {
        m_tableOfContents = std::move(tableOfContents.records);
        m_expansionStates = QList<bool>(m_tableOfContents.size(), false);
        m_bookContents = std::move(contents.records);
        m_bibliographies = std::move(bibliographies.records);
        m_errorMessage.reset();
        if (sessionIndexOf(bookId) < 0) {
            const std::optional<UserModel>& user = m_authProvider->user();
            if (user) {
                const QString userId = user->userId;
                co_await fetchBookReadSessions(userId);
                if (generation != m_loadGeneration) {
                    logLine(QStringLiteral("Book load superseded for book ID: ") + bookId);
                    co_return;
                }
            } else {
                logLine(QStringLiteral("Warning: User ID not found, cannot fetch read sessions."));
            }
        }
        restoreSavedSpread(bookId);
        if (m_expansionStates.isEmpty() && !m_tableOfContents.isEmpty()) {
            m_expansionStates = QList<bool>(m_tableOfContents.size(), false);
        }
        preparePageTexts(generation);
    }
    m_readerLoadInFlight = false;
    m_isLoading = false;
    notifyListeners();
}

bool BookProvider::pagesNumberedInOrder() const {
    for (qsizetype k = 0; k < m_bookContents.size(); ++k) {
        if (m_bookContents.at(k).pageNumber != k + 1) {
            return false;
        }
    }
    return true;
}

void BookProvider::restoreSavedSpread(const QString& bookId) {
    const qsizetype sessionIndex = sessionIndexOf(bookId);
    if (sessionIndex < 0) {
        logLine(QStringLiteral("Sesi baca untuk buku ID ") + bookId +
                QStringLiteral(" tidak ditemukan. Akan dimulai dari awal."));
    }
    if (m_bookContents.isEmpty()) {
        logLine(QStringLiteral("Warning: Book contents are empty after fetch."));
        m_currentContent.reset();
        m_currentPageIndex = 0;
        return;
    }
    const qint64 savedPage =
        sessionIndex >= 0 ? m_bookReadSessions.at(sessionIndex).currentPageNumber : 1;
    const int pageCount = static_cast<int>(m_bookContents.size());
    // The saved value is the left page's position plus 1; it names a page number only when the
    // pages carry the numbers 1 to N in order. Otherwise the position itself is restored.
    int position = -1;
    if (pagesNumberedInOrder()) {
        position = positionOfPage(savedPage);
    } else if (savedPage >= 1 && savedPage <= pageCount) {
        position = static_cast<int>(savedPage - 1);
    }
    if (position < 0) {
        logLine(QStringLiteral("Peringatan: Konten untuk halaman %1 tidak ditemukan. Kembali ke "
                               "halaman 1.")
                    .arg(savedPage));
        position = 0;
    }
    position = ReaderSpread::clampToPages(ReaderSpread::leftPositionOf(position), pageCount);
    // Restored without goToPage: opening a book saves nothing.
    m_currentPageIndex = position;
    m_currentContent = m_bookContents.at(position);
    logLine(QStringLiteral("Berhasil mengatur halaman aktif ke %1 (konten halaman: %2)")
                .arg(position)
                .arg(m_currentContent->pageNumber));
}

QCoro::Task<BookProvider::ReaderFetchOutcome<TableOfContentModel>>
BookProvider::fetchTableOfContents(QString bookId) {
    logLine(QStringLiteral("Fetching TOC for book ID: ") + bookId);
    ReaderFetchOutcome<TableOfContentModel> outcome;
    try {
        const std::function<QCoro::Task<QList<TableOfContentModel>>()> request = [this, bookId] {
            return m_repository.getTableOfContents(bookId);
        };
        outcome.records =
            co_await m_authProvider->handleApiRequest<QList<TableOfContentModel>>(request);
        logLine(QStringLiteral("TOC fetched successfully: %1 items").arg(outcome.records.size()));
    } catch (const std::exception& error) {
        outcome.failure =
            QStringLiteral("Gagal memuat daftar isi: ") + ReplyTexts::failureSentence(error);
        logLine(QStringLiteral("Error fetching TOC: ") + textFormOf(error));
    }
    outcome.endedAt = ++m_readerFetchesEnded;
    co_return outcome;
}

QCoro::Task<BookProvider::ReaderFetchOutcome<BookContentModel>>
BookProvider::fetchBookContents(QString bookId) {
    logLine(QStringLiteral("Fetching Book Contents for book ID: ") + bookId);
    ReaderFetchOutcome<BookContentModel> outcome;
    try {
        const std::function<QCoro::Task<QList<BookContentModel>>()> request = [this, bookId] {
            return m_repository.getBookContent(bookId);
        };
        outcome.records =
            co_await m_authProvider->handleApiRequest<QList<BookContentModel>>(request);
        std::stable_sort(outcome.records.begin(), outcome.records.end(),
                         [](const BookContentModel& a, const BookContentModel& b) {
                             return a.pageNumber < b.pageNumber;
                         });
        logLine(QStringLiteral("Book contents fetched and sorted: %1 pages")
                    .arg(outcome.records.size()));
    } catch (const std::exception& error) {
        outcome.failure =
            QStringLiteral("Gagal memuat konten buku: ") + ReplyTexts::failureSentence(error);
        logLine(QStringLiteral("Error fetching book contents: ") + textFormOf(error));
    }
    outcome.endedAt = ++m_readerFetchesEnded;
    co_return outcome;
}

QCoro::Task<BookProvider::ReaderFetchOutcome<BibliographyModel>>
BookProvider::fetchBibliographies(QString bookId) {
    ReaderFetchOutcome<BibliographyModel> outcome;
    try {
        const std::function<QCoro::Task<QList<BibliographyModel>>()> request = [this, bookId] {
            return m_repository.getBibliographies(bookId);
        };
        outcome.records =
            co_await m_authProvider->handleApiRequest<QList<BibliographyModel>>(request);
    } catch (const std::exception& error) {
        outcome.failure =
            QStringLiteral("Gagal memuat bibliografi: ") + ReplyTexts::failureSentence(error);
        logLine(QStringLiteral("Error fetching bibliographies: ") + textFormOf(error));
    }
    outcome.endedAt = ++m_readerFetchesEnded;
    co_return outcome;
}

int BookProvider::positionOfPage(qint64 pageNumber) const {
    for (qsizetype k = 0; k < m_bookContents.size(); ++k) {
        if (m_bookContents.at(k).pageNumber == pageNumber) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

bool BookProvider::showSpread(int index) {
    const int pageCount = static_cast<int>(m_bookContents.size());
    const int position = ReaderSpread::clampToPages(index, pageCount);
    if (pageCount == 0 || position == m_currentPageIndex) {
        logLine(
            QStringLiteral("goToPage skipped: Index %1 is same as current or invalid.").arg(index));
        return false;
    }
    m_currentPageIndex = position;
    m_currentContent = m_bookContents.at(position);
    logLine(QStringLiteral("Internal state updated to page index: %1 (Content page: %2)")
                .arg(position)
                .arg(m_currentContent->pageNumber));
    notifyListeners();

    logLine(QStringLiteral("🤔 Checking _activeBook before calling handlePageChange: ") +
            (m_activeBook
                 ? QStringLiteral("Book(%1, %2)").arg(m_activeBook->bookId, m_activeBook->bookTitle)
                 : QStringLiteral("null")));
    if (m_activeBook) {
        logLine(QStringLiteral("✅ _activeBook is NOT null. Calling handlePageChange..."));
        handlePageChange(m_activeBook->bookId);
    } else {
        logLine(QStringLiteral("❌ _activeBook IS NULL. handlePageChange skipped!"));
    }
    return true;
}

void BookProvider::goToPage(int index) {
    showSpread(index);
}

void BookProvider::goToPageByOffset(int offset) {
    const int pageCount = static_cast<int>(m_bookContents.size());
    if (pageCount == 0) {
        return;
    }
    int target = ReaderSpread::clampToPages(m_currentPageIndex + offset, pageCount);
    if (target % 2 != 0 && target < pageCount - 1) {
        target -= 1;
    }
    target = ReaderSpread::clampToPages(target, pageCount);
    if (target != m_currentPageIndex) {
        goToPage(target);
    }
}

void BookProvider::navigateToPage(qint64 pageNumber) {
    if (m_bookContents.isEmpty()) {
        logLine(QStringLiteral("Error: Konten buku belum dimuat, tidak bisa navigasi."));
        return;
    }
    const int position = positionOfPage(pageNumber);
    if (position < 0) {
        logLine(QStringLiteral("Peringatan: Tidak ada konten yang ditemukan untuk halaman %1 dari "
                               "TOC.")
                    .arg(pageNumber));
        return;
    }
    const int left = ReaderSpread::clampToPages(ReaderSpread::leftPositionOf(position),
                                                static_cast<int>(m_bookContents.size()));
    logLine(QStringLiteral("Navigating from TOC (page %1) to display index: %2")
                .arg(pageNumber)
                .arg(left));
    goToPage(left);
}

void BookProvider::toggleExpansion(int index) {
    if (index < 0 || index >= m_expansionStates.size()) {
        logLine(QStringLiteral("Warning: Invalid index %1 for toggleExpansion. List length: %2")
                    .arg(index)
                    .arg(m_expansionStates.size()));
        return;
    }
    m_expansionStates[index] = !m_expansionStates.at(index);
    notifyListeners();
}

QString BookProvider::spreadLabel() const {
    return ReaderSpread::label(m_currentPageIndex, static_cast<int>(m_bookContents.size()));
}

bool BookProvider::canGoToPreviousSpread() const {
    return ReaderSpread::canGoToPrevious(m_currentPageIndex);
}

bool BookProvider::canGoToNextSpread() const {
    return ReaderSpread::canGoToNext(m_currentPageIndex, static_cast<int>(m_bookContents.size()));
}

QString BookProvider::stripHtml(const QString& html) {
    return BookPageText::visibleText(html);
}

void BookProvider::preparePageTexts(quint64 generation) {
    // Prepared ahead of the first search on a worker thread, from copies of the pages: the
    // worker shares nothing with the window, and the window never waits for it.
    QStringList pages;
    pages.reserve(m_bookContents.size());
    for (const BookContentModel& page : std::as_const(m_bookContents)) {
        pages.append(page.contentValue);
    }
    m_pageTextsPreparedFor = generation;
    m_pageTextsWatcher->setFuture(QtConcurrent::run([pages = std::move(pages)] {
        QList<BookPageText> texts;
        texts.reserve(pages.size());
        for (const QString& page : pages) {
            texts.append(BookPageText(page));
        }
        return texts;
    }));
}

void BookProvider::takePreparedPageTexts() {
    QList<BookPageText> texts = m_pageTextsWatcher->result();
    // A newer load, or a search that prepared the texts itself, makes these stale or needless.
    if (m_pageTextsPreparedFor == m_loadGeneration && m_pageTextsOf != m_loadGeneration &&
        texts.size() == m_bookContents.size()) {
        m_pageTexts = std::make_shared<const QList<BookPageText>>(std::move(texts));
        m_pageTextsOf = m_loadGeneration;
    }
}

bool BookProvider::isSearchTextReady() const {
    return m_pageTexts && m_pageTextsOf == m_loadGeneration &&
           m_pageTexts->size() == m_bookContents.size();
}

const QList<BookPageText>& BookProvider::pageTexts() {
    if (!isSearchTextReady()) {
        QList<BookPageText> texts;
        texts.reserve(m_bookContents.size());
        for (const BookContentModel& page : std::as_const(m_bookContents)) {
            texts.append(BookPageText(page.contentValue));
        }
        m_pageTexts = std::make_shared<const QList<BookPageText>>(std::move(texts));
        m_pageTextsOf = m_loadGeneration;
    }
    return *m_pageTexts;
}

qsizetype BookProvider::searchTextLength(int position) const {
    if (!isSearchTextReady() || position < 0 || position >= m_pageTexts->size()) {
        return position >= 0 && position < m_bookContents.size()
                   ? BookPageText(m_bookContents.at(position).contentValue).length()
                   : 0;
    }
    return m_pageTexts->at(position).length();
}

void BookProvider::searchInBookContent(const QString& query) {
    m_searchQuery = query;
    m_searchResultContentIndices.clear();
    m_searchResultCharIndices.clear();
    m_currentSearchIndex = -1;
    logLine(QStringLiteral("Searching for: '") + query + QLatin1Char('\''));

    if (!query.isEmpty()) {
        const QString needle = HtmlVisibleText::queryForm(query);
        const QList<BookPageText>& texts = pageTexts();
        for (qsizetype k = 0; k < texts.size(); ++k) {
            for (int offset : texts.at(k).occurrences(needle)) {
                m_searchResultContentIndices.append(static_cast<int>(k));
                m_searchResultCharIndices.append(offset);
            }
        }
        logLine(
            QStringLiteral("Search results found: %1").arg(m_searchResultContentIndices.size()));
    }

    bool moved = false;
    if (hasSearchResults()) {
        m_currentSearchIndex = 0;
        moved = showSpread(ReaderSpread::leftPositionOf(m_searchResultContentIndices.first()));
    }
    if (!moved) {
        notifyListeners();
    }
}

void BookProvider::moveToSearchResult(const QString& logPrefix) {
    const int contentIndex = m_searchResultContentIndices.at(m_currentSearchIndex);
    const int displayIndex = ReaderSpread::leftPositionOf(contentIndex);
    logLine(logPrefix + QStringLiteral("%1 (Content Index: %2, Display Index: %3)")
                            .arg(m_currentSearchIndex)
                            .arg(contentIndex)
                            .arg(displayIndex));
    if (!showSpread(displayIndex)) {
        notifyListeners();
    }
}

void BookProvider::navigateToNextSearchResult() {
    if (!canGoToNextSearchResult()) {
        return;
    }
    ++m_currentSearchIndex;
    moveToSearchResult(QStringLiteral("Navigating to next search result: Index "));
}

void BookProvider::navigateToPreviousSearchResult() {
    if (!canGoToPreviousSearchResult()) {
        return;
    }
    --m_currentSearchIndex;
    moveToSearchResult(QStringLiteral("Navigating to previous search result: Index "));
}

bool BookProvider::canGoToPreviousSearchResult() const {
    return hasSearchResults() && m_currentSearchIndex > 0;
}

bool BookProvider::canGoToNextSearchResult() const {
    return hasSearchResults() && m_currentSearchIndex < m_searchResultContentIndices.size() - 1;
}

std::optional<int> BookProvider::currentSearchResultCharIndex() const {
    if (m_currentSearchIndex < 0 || m_currentSearchIndex >= m_searchResultCharIndices.size()) {
        return std::nullopt;
    }
    return m_searchResultCharIndices.at(m_currentSearchIndex);
}

void BookProvider::clearSearch() {
    m_searchQuery.clear();
    m_searchResultContentIndices.clear();
    m_searchResultCharIndices.clear();
    m_currentSearchIndex = -1;
    logLine(QStringLiteral("Search cleared."));
    notifyListeners();
}

void BookProvider::clearBookContent() {
    emptyOpenBook();
    clearSearch();
    logLine(QStringLiteral("Book content cleared."));
    notifyListeners();
}

} // namespace velora
