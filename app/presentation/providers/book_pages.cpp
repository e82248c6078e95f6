#include "presentation/providers/book_pages.h"

#include "core/diagnostics/log_categories.h"
#include "data/repositories/reply_texts.h"
#include "domain/repositories/book_repository.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/read_sessions.h"
#include "presentation/reading/reader_spread.h"

#include <algorithm>
#include <functional>

namespace velora {

BookPages::BookPages(BookJobContext& context, ReadSessions& sessions, QObject* parent)
    : ChangeNotifier(parent)
    , m_context(context)
    , m_sessions(sessions) {}

QCoro::Task<void> BookPages::loadBookData(QString bookId) {
    // A newer load (another book opened meanwhile) supersedes this one: its results are
    // dropped, and only the newest load ends the loading state.
    const quint64 generation = ++m_loadGeneration;
    if (!m_loadCounted) {
        m_readerLoad.begin();
        m_loadCounted = true;
    }
    m_context.lastFetchError.reset();
    emptyOpenBook();
    notifyListeners();

    // The three start together; each task runs until its first wait when it is created.
    auto tableOfContentsTask = fetchTableOfContents(bookId);
    auto contentsTask = fetchBookContents(bookId);
    auto bibliographiesTask = fetchBibliographies(bookId);
    FetchOutcome<TableOfContentModel> tableOfContents = co_await std::move(tableOfContentsTask);
    FetchOutcome<BookContentModel> contents = co_await std::move(contentsTask);
    FetchOutcome<BibliographyModel> bibliographies = co_await std::move(bibliographiesTask);
    if (generation != m_loadGeneration) {
        qCInfo(lcReader).noquote() << QStringLiteral("Book load superseded for book ID: ") + bookId;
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
        m_context.lastFetchError = text;
        qCInfo(lcReader).noquote() << QStringLiteral("❌ ") + text;
        emptyOpenBook();
        m_loadCounted = false;
        m_readerLoad.fail(text);
        notifyListeners();
        co_return;
    }
    m_tableOfContents = std::move(tableOfContents.records);
    m_expansionStates = QList<bool>(m_tableOfContents.size(), false);
    m_bookContents = std::move(contents.records);
    m_bibliographies = std::move(bibliographies.records);
    m_context.lastFetchError.reset();
    if (!m_sessions.sessionOf(bookId)) {
        const std::optional<UserModel>& user = m_context.auth->user();
        if (user) {
            const QString userId = user->userId;
            co_await m_sessions.fetchBookReadSessions(userId);
            if (generation != m_loadGeneration) {
                qCInfo(lcReader).noquote()
                    << QStringLiteral("Book load superseded for book ID: ") + bookId;
                co_return;
            }
        } else {
            qCInfo(lcReader).noquote()
                << QStringLiteral("Warning: User ID not found, cannot fetch read sessions.");
        }
    }
    restoreSavedSpread(bookId);
    if (m_expansionStates.isEmpty() && !m_tableOfContents.isEmpty()) {
        m_expansionStates = QList<bool>(m_tableOfContents.size(), false);
    }
    m_loadCounted = false;
    m_readerLoad.succeed();
    Q_EMIT pagesLoaded(generation);
    notifyListeners();
}

bool BookPages::pagesNumberedInOrder() const {
    for (qsizetype k = 0; k < m_bookContents.size(); ++k) {
        if (m_bookContents.at(k).pageNumber != k + 1) {
            return false;
        }
    }
    return true;
}

void BookPages::restoreSavedSpread(const QString& bookId) {
    const std::optional<BookReadSessionModel> session = m_sessions.sessionOf(bookId);
    if (!session) {
        qCInfo(lcReader).noquote()
            << QStringLiteral("Sesi baca untuk buku ID ") + bookId +
                   QStringLiteral(" tidak ditemukan. Akan dimulai dari awal.");
    }
    if (m_bookContents.isEmpty()) {
        qCInfo(lcReader).noquote()
            << QStringLiteral("Warning: Book contents are empty after fetch.");
        m_currentContent.reset();
        m_currentPageIndex = 0;
        return;
    }
    const qint64 savedPage = session ? session->currentPageNumber : 1;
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
        qCInfo(lcReader).noquote()
            << QStringLiteral("Peringatan: Konten untuk halaman %1 tidak ditemukan. Kembali ke "
                              "halaman 1.")
                   .arg(savedPage);
        position = 0;
    }
    position = ReaderSpread::clampToPages(ReaderSpread::leftPositionOf(position), pageCount);
    // Restored without goToPage: opening a book saves nothing.
    m_currentPageIndex = position;
    m_currentContent = m_bookContents.at(position);
    qCInfo(lcReader).noquote() << QStringLiteral(
                                      "Berhasil mengatur halaman aktif ke %1 (konten halaman: %2)")
                                      .arg(position)
                                      .arg(m_currentContent->pageNumber);
}

QCoro::Task<BookPages::FetchOutcome<TableOfContentModel>>
BookPages::fetchTableOfContents(QString bookId) {
    qCInfo(lcReader).noquote() << QStringLiteral("Fetching TOC for book ID: ") + bookId;
    FetchOutcome<TableOfContentModel> outcome;
    try {
        const std::function<QCoro::Task<QList<TableOfContentModel>>()> request = [this, bookId] {
            return m_context.repository.getTableOfContents(bookId);
        };
        outcome.records =
            co_await m_context.auth->handleApiRequest<QList<TableOfContentModel>>(request);
        qCInfo(lcReader).noquote()
            << QStringLiteral("TOC fetched successfully: %1 items").arg(outcome.records.size());
    } catch (const std::exception& error) {
        outcome.failure =
            QStringLiteral("Gagal memuat daftar isi: ") + ReplyTexts::failureSentence(error);
        qCInfo(lcReader).noquote() << QStringLiteral("Error fetching TOC: ") + textFormOf(error);
    }
    outcome.endedAt = ++m_fetchesEnded;
    co_return outcome;
}

QCoro::Task<BookPages::FetchOutcome<BookContentModel>>
BookPages::fetchBookContents(QString bookId) {
    qCInfo(lcReader).noquote() << QStringLiteral("Fetching Book Contents for book ID: ") + bookId;
    FetchOutcome<BookContentModel> outcome;
    try {
        const std::function<QCoro::Task<QList<BookContentModel>>()> request = [this, bookId] {
            return m_context.repository.getBookContent(bookId);
        };
        outcome.records =
            co_await m_context.auth->handleApiRequest<QList<BookContentModel>>(request);
        std::stable_sort(outcome.records.begin(), outcome.records.end(),
                         [](const BookContentModel& a, const BookContentModel& b) {
                             return a.pageNumber < b.pageNumber;
                         });
        qCInfo(lcReader).noquote() << QStringLiteral("Book contents fetched and sorted: %1 pages")
                                          .arg(outcome.records.size());
    } catch (const std::exception& error) {
        outcome.failure =
            QStringLiteral("Gagal memuat konten buku: ") + ReplyTexts::failureSentence(error);
        qCInfo(lcReader).noquote()
            << QStringLiteral("Error fetching book contents: ") + textFormOf(error);
    }
    outcome.endedAt = ++m_fetchesEnded;
    co_return outcome;
}

QCoro::Task<BookPages::FetchOutcome<BibliographyModel>>
BookPages::fetchBibliographies(QString bookId) {
    FetchOutcome<BibliographyModel> outcome;
    try {
        const std::function<QCoro::Task<QList<BibliographyModel>>()> request = [this, bookId] {
            return m_context.repository.getBibliographies(bookId);
        };
        outcome.records =
            co_await m_context.auth->handleApiRequest<QList<BibliographyModel>>(request);
    } catch (const std::exception& error) {
        outcome.failure =
            QStringLiteral("Gagal memuat bibliografi: ") + ReplyTexts::failureSentence(error);
        qCInfo(lcReader).noquote()
            << QStringLiteral("Error fetching bibliographies: ") + textFormOf(error);
    }
    outcome.endedAt = ++m_fetchesEnded;
    co_return outcome;
}

int BookPages::positionOfPage(qint64 pageNumber) const {
    for (qsizetype k = 0; k < m_bookContents.size(); ++k) {
        if (m_bookContents.at(k).pageNumber == pageNumber) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

bool BookPages::showSpread(int index) {
    const int pageCount = static_cast<int>(m_bookContents.size());
    const int position = ReaderSpread::clampToPages(index, pageCount);
    if (pageCount == 0 || position == m_currentPageIndex) {
        qCInfo(lcReader).noquote()
            << QStringLiteral("goToPage skipped: Index %1 is same as current or invalid.")
                   .arg(index);
        return false;
    }
    m_currentPageIndex = position;
    m_currentContent = m_bookContents.at(position);
    qCInfo(lcReader).noquote() << QStringLiteral(
                                      "Internal state updated to page index: %1 (Content page: %2)")
                                      .arg(position)
                                      .arg(m_currentContent->pageNumber);
    notifyListeners();
    Q_EMIT spreadMoved(position);
    return true;
}

void BookPages::goToPage(int index) {
    showSpread(index);
}

void BookPages::goToPageByOffset(int offset) {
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

void BookPages::navigateToPage(qint64 pageNumber) {
    if (m_bookContents.isEmpty()) {
        qCInfo(lcReader).noquote()
            << QStringLiteral("Error: Konten buku belum dimuat, tidak bisa navigasi.");
        return;
    }
    const int position = positionOfPage(pageNumber);
    if (position < 0) {
        qCInfo(lcReader).noquote()
            << QStringLiteral("Peringatan: Tidak ada konten yang ditemukan untuk halaman %1 dari "
                              "TOC.")
                   .arg(pageNumber);
        return;
    }
    const int left = ReaderSpread::clampToPages(ReaderSpread::leftPositionOf(position),
                                                static_cast<int>(m_bookContents.size()));
    qCInfo(lcReader).noquote() << QStringLiteral(
                                      "Navigating from TOC (page %1) to display index: %2")
                                      .arg(pageNumber)
                                      .arg(left);
    goToPage(left);
}

void BookPages::toggleExpansion(int index) {
    if (index < 0 || index >= m_expansionStates.size()) {
        qCInfo(lcReader).noquote()
            << QStringLiteral("Warning: Invalid index %1 for toggleExpansion. List length: %2")
                   .arg(index)
                   .arg(m_expansionStates.size());
        return;
    }
    m_expansionStates[index] = !m_expansionStates.at(index);
    notifyListeners();
}

QString BookPages::spreadLabel() const {
    return ReaderSpread::label(m_currentPageIndex, static_cast<int>(m_bookContents.size()));
}

bool BookPages::canGoToPreviousSpread() const {
    return ReaderSpread::canGoToPrevious(m_currentPageIndex);
}

bool BookPages::canGoToNextSpread() const {
    return ReaderSpread::canGoToNext(m_currentPageIndex, static_cast<int>(m_bookContents.size()));
}

void BookPages::emptyOpenBook() {
    m_tableOfContents.clear();
    m_bookContents.clear();
    m_bibliographies.clear();
    m_expansionStates.clear();
    m_currentContent.reset();
    m_currentPageIndex = 0;
}

void BookPages::reset() {
    if (m_loadCounted) {
        // A load under way belongs to the old session: it is dropped and ends nothing.
        ++m_loadGeneration;
        m_loadCounted = false;
        m_readerLoad.abandon();
    }
    m_readerLoad.reset();
    emptyOpenBook();
}

} // namespace velora
