#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/bibliography_model.h"
#include "data/models/book_category_model.h"
#include "data/models/book_content_model.h"
#include "data/models/book_model.h"
#include "data/models/book_read_session_model.h"
#include "data/models/book_read_session_request_model.h"
#include "data/models/table_of_content_model.h"
#include "domain/repositories/book_repository.h"
#include "presentation/providers/load_state.h"

#include <QCoroTask>
#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <exception>
#include <memory>
#include <optional>

namespace velora {

class AuthProvider;
class BookPageText;

// The book catalogue of the student's major, the categories, the student's reading sessions,
// the open book of the reader and the saving of the reading progress. Follows the session: a
// signed-in, verified user loads everything anew, anyone else is reset.
class BookProvider : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr int kProgressSaveDelayMs = 800;
    // How long quitting or leaving the reader waits for a pending save to reach the service.
    static constexpr int kPendingSaveWaitMs = 2000;

    BookProvider(BookRepository& repository, AuthProvider& authProvider, QObject* parent = nullptr);

    // Catalogue and sessions.
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const QList<BookModel>& books() const { return m_books; }
    const QList<BookCategoryModel>& bookCategories() const { return m_bookCategories; }
    const QList<BookReadSessionModel>& bookReadSessions() const { return m_bookReadSessions; }
    // Each list's own load: a page tells loading, failed and empty apart by it.
    const LoadState& categoriesLoad() const { return m_categoriesLoad; }
    const LoadState& booksLoad() const { return m_booksLoad; }
    const LoadState& readSessionsLoad() const { return m_readSessionsLoad; }
    // The book whose page changes are saved.
    const std::optional<BookModel>& activeBook() const { return m_activeBook; }
    // The pending progress save, running while one is scheduled.
    const QTimer& debounceTimer() const { return m_debounceTimer; }

    // The open book of the reader.
    const QList<TableOfContentModel>& tableOfContents() const { return m_tableOfContents; }
    const QList<BookContentModel>& bookContents() const { return m_bookContents; }
    const QList<BibliographyModel>& bibliographies() const { return m_bibliographies; }
    const QList<bool>& expansionStates() const { return m_expansionStates; }
    int currentPageIndex() const { return m_currentPageIndex; }
    const std::optional<BookContentModel>& currentContent() const { return m_currentContent; }
    const QString& searchQuery() const { return m_searchQuery; }
    const QList<int>& searchResultContentIndices() const { return m_searchResultContentIndices; }
    const QList<int>& searchResultCharIndices() const { return m_searchResultCharIndices; }
    int currentSearchIndex() const { return m_currentSearchIndex; }

    // The update rule of the registration: stores the session object, then loads or resets.
    void update(AuthProvider& authProvider);

    // Categories, then the books of the user's major.
    QCoro::Task<void> fetchBooks();
    QCoro::Task<void> fetchBookCategories();
    // Never fails and does not notify.
    QCoro::Task<void> fetchBookReadSessions(QString userId);
    // Makes sure the user has a session for the book and renews it on the service; fails with
    // an AppException whose message the caller shows. A call for a book whose start is still
    // under way joins it: no second request, and it ends as that start ends.
    QCoro::Task<void> startOrResumeBookSession(QString bookId);
    // Fails with the repository's error.
    QCoro::Task<void> createBookReadSession(BookReadSessionRequestModel request);
    void setActiveBook(BookModel book);

    // Schedules the save of the current left page, 800 ms after the last change.
    void handlePageChange(const QString& bookId);
    // Saves the position recorded by the last page change; never fails.
    QCoro::Task<void> updateReadingProgress(QString bookId);
    // Sends a pending or owed save at once and waits for it, at most `waitMs`; ends at once
    // when no save is pending or under way. Never fails.
    QCoro::Task<void> flushPendingProgress(int waitMs = kPendingSaveWaitMs);
    // Whether a save is scheduled, on its way to the service, or failed and owed: a failed save
    // is sent again at the next page change, on leaving the reader and at quit.
    bool hasUnsavedProgress() const {
        return m_debounceTimer.isActive() || m_savesUnderWay > 0 || m_saveOwed;
    }

    QCoro::Task<void> resetBookData();

    // The open book of the reader. Loads the table of contents, the pages and the bibliography
    // together and restores the saved spread; never fails (a failure leaves the book empty with
    // the error text set).
    QCoro::Task<void> loadBookData(QString bookId);
    // How one of the three loads of `loadBookData` ended: what it fetched, its failure text
    // (none on success) and when it ended, counted over every load.
    template <typename Record> struct ReaderFetchOutcome {
        QList<Record> records;
        std::optional<QString> failure;
        quint64 endedAt = 0;
    };
    // Each never fails and never notifies; the load that started them stores what they fetched,
    // unless a newer load has started since.
    QCoro::Task<ReaderFetchOutcome<TableOfContentModel>> fetchTableOfContents(QString bookId);
    QCoro::Task<ReaderFetchOutcome<BookContentModel>> fetchBookContents(QString bookId);
    QCoro::Task<ReaderFetchOutcome<BibliographyModel>> fetchBibliographies(QString bookId);
    // Counts the loads started; a load whose number is no longer the last one is superseded.
    quint64 loadGeneration() const { return m_loadGeneration; }

    // Shows the spread whose left page is at `index` and schedules the save of the new page.
    void goToPage(int index);
    // Moves by a number of pages: +2 the next spread, -2 the previous one.
    void goToPageByOffset(int offset);
    // Shows the spread of the page carrying `pageNumber`; an unknown number changes nothing.
    void navigateToPage(qint64 pageNumber);
    void toggleExpansion(int index);

    // The label under the spread and the moves it offers.
    QString spreadLabel() const;
    bool canGoToPreviousSpread() const;
    bool canGoToNextSpread() const;

    // In-book search over the pages' text as the student sees it.
    void searchInBookContent(const QString& query);
    // The visible text of a page: entities decoded, inline tags joined, embeds left out.
    static QString stripHtml(const QString& html);
    // The length of the searched text of the page at `position` (0 outside the pages).
    qsizetype searchTextLength(int position) const;
    // Whether the searched text of every page is ready (it is prepared ahead on a worker thread
    // after a load; a search before that prepares it itself).
    bool isSearchTextReady() const;
    void navigateToNextSearchResult();
    void navigateToPreviousSearchResult();
    bool hasSearchResults() const { return !m_searchResultContentIndices.isEmpty(); }
    bool canGoToPreviousSearchResult() const;
    bool canGoToNextSearchResult() const;
    // The offset of the current hit in its page's stripped, lower-cased text.
    std::optional<int> currentSearchResultCharIndex() const;
    void clearSearch();
    // Forgets the open book's pages and search; the catalogue and sessions stay.
    void clearBookContent();

Q_SIGNALS:
    // A progress save ended, saved or not.
    void progressSaveEnded();
    // A start of `startOrResumeBookSession` ended, started or not.
    void sessionStartEnded(const QString& bookId);

private:
    struct SessionStart {
        bool ended = false;
        std::exception_ptr failure;
    };
    QCoro::Task<void> startOrResumeOnService(QString bookId);
    QCoro::Task<void> joinSessionStart(std::shared_ptr<const SessionStart> start);
    // Shows the spread at `index`; false when it was already shown or there are no pages.
    bool showSpread(int index);
    void moveToSearchResult(const QString& logPrefix);
    int positionOfPage(qint64 pageNumber) const;
    void restoreSavedSpread(const QString& bookId);
    // Whether the pages carry the numbers 1 to N in order, so a saved page is a page number.
    bool pagesNumberedInOrder() const;
    void emptyOpenBook();
    void preparePageTexts(quint64 generation);
    void takePreparedPageTexts();
    const QList<BookPageText>& pageTexts();
    QCoro::Task<QList<BookModel>> requestBooksOfUser();
    qsizetype sessionIndexOf(const QString& bookId) const;
    QString sessionsForLog() const;

    BookRepository& m_repository;
    AuthProvider* m_authProvider;

    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    QList<BookModel> m_books;
    QList<BookCategoryModel> m_bookCategories;
    QList<BookReadSessionModel> m_bookReadSessions;
    LoadState m_categoriesLoad;
    LoadState m_booksLoad;
    LoadState m_readSessionsLoad;
    std::optional<BookModel> m_activeBook;
    QTimer m_debounceTimer;
    QString m_pendingBookId;
    int m_pendingPageIndex = 0;

    QList<TableOfContentModel> m_tableOfContents;
    QList<BookContentModel> m_bookContents;
    QList<BibliographyModel> m_bibliographies;
    QList<bool> m_expansionStates;
    int m_currentPageIndex = 0;
    std::optional<BookContentModel> m_currentContent;
    QString m_searchQuery;
    QList<int> m_searchResultContentIndices;
    QList<int> m_searchResultCharIndices;
    int m_currentSearchIndex = -1;
    // Counts ended reader loads, so a load knows which of its failed fetches ended last.
    quint64 m_readerFetchesEnded = 0;
    quint64 m_loadGeneration = 0;
    // The searched text of each page of the open book, for the pages of `m_pageTextsOf`.
    std::shared_ptr<const QList<BookPageText>> m_pageTexts;
    quint64 m_pageTextsOf = 0;
    QFutureWatcher<QList<BookPageText>>* m_pageTextsWatcher = nullptr;
    quint64 m_pageTextsPreparedFor = 0;
    int m_savesUnderWay = 0;
    // Counts the saves started; only the failure of the newest one leaves a save owed.
    quint64 m_savesStarted = 0;
    bool m_saveOwed = false;
    // The starts under way, by book.
    QHash<QString, std::shared_ptr<SessionStart>> m_sessionStarts;
    bool m_readerLoadInFlight = false;
};

} // namespace velora
