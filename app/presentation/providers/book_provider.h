#pragma once

#include "core/ui/change_notifier.h"
#include "domain/repositories/book_repository.h"
#include "presentation/providers/book_catalogue.h"
#include "presentation/providers/book_job_context.h"
#include "presentation/providers/book_pages.h"
#include "presentation/providers/book_search.h"
#include "presentation/providers/last_fetch_error.h"
#include "presentation/providers/read_sessions.h"
#include "presentation/providers/reading_progress.h"

#include <QCoroTask>

namespace velora {

class AuthProvider;

// The book state object the screens read. It follows the session (a signed-in, verified user
// loads everything anew, anyone else is reset) and hands each job to its own part:
// `BookCatalogue` (categories and books), `ReadSessions` (the student's reading sessions and
// their starts), `ReadingProgress` (saving the reading place), `BookPages` (the book open in
// the reader and its spreads) and `BookSearch` (the search inside that book).
class BookProvider : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr int kProgressSaveDelayMs = ReadingProgress::kProgressSaveDelayMs;
    static constexpr int kPendingSaveWaitMs = ReadingProgress::kPendingSaveWaitMs;

    BookProvider(BookRepository& repository, AuthProvider& authProvider, QObject* parent = nullptr);

    // Whether any load of this object is under way.
    bool isLoading() const {
        return m_catalogue.isLoading() || m_sessions.isLoading() || m_pages.isLoading();
    }
    // The text of the fetch that failed last, none once a later fetch succeeded; each load's
    // own outcome is in its load state below.
    const std::optional<QString>& errorMessage() const {
        // A load that tells nobody (a session's creation) is taken in here.
        m_fetchError.follow();
        return m_fetchError.text();
    }

    // Catalogue and sessions.
    const QList<BookModel>& books() const { return m_catalogue.books(); }
    const QList<BookCategoryModel>& bookCategories() const { return m_catalogue.bookCategories(); }
    const QList<BookReadSessionModel>& bookReadSessions() const {
        return m_sessions.bookReadSessions();
    }
    // The sessions as the student left them: the page they moved to in each book, saved or not.
    // What every card and label that shows a reading place reads.
    QList<BookReadSessionModel> readingPlaces() const {
        return m_progress.withPlacesMovedTo(m_sessions.bookReadSessions());
    }
    const LoadState& categoriesLoad() const { return m_catalogue.categoriesLoad(); }
    const LoadState& booksLoad() const { return m_catalogue.booksLoad(); }
    const LoadState& readSessionsLoad() const { return m_sessions.readSessionsLoad(); }
    QCoro::Task<void> fetchBooks() { return m_catalogue.fetchBooks(); }
    QCoro::Task<void> fetchBookCategories() { return m_catalogue.fetchBookCategories(); }
    QCoro::Task<void> fetchBookReadSessions(QString userId) {
        return m_sessions.fetchBookReadSessions(std::move(userId));
    }
    QCoro::Task<void> startOrResumeBookSession(QString bookId) {
        return m_sessions.startOrResumeBookSession(std::move(bookId));
    }
    QCoro::Task<void> createBookReadSession(BookReadSessionRequestModel request) {
        return m_sessions.createBookReadSession(std::move(request));
    }

    // The update rule of the registration: stores the session object, then loads or resets.
    void update(AuthProvider& authProvider);
    QCoro::Task<void> resetBookData();

    // Saving the reading place.
    const std::optional<BookModel>& activeBook() const { return m_progress.activeBook(); }
    void setActiveBook(BookModel book) { m_progress.setActiveBook(std::move(book)); }
    const QTimer& debounceTimer() const { return m_progress.debounceTimer(); }
    // Schedules the save of the current left page, 800 ms after the last change.
    void handlePageChange(const QString& bookId) {
        m_progress.handlePageChange(bookId, m_pages.currentPageIndex());
    }
    QCoro::Task<void> updateReadingProgress(QString bookId) {
        return m_progress.updateReadingProgress(std::move(bookId));
    }
    QCoro::Task<void> flushPendingProgress(int waitMs = kPendingSaveWaitMs) {
        return m_progress.flushPendingProgress(waitMs);
    }
    bool hasUnsavedProgress() const { return m_progress.hasUnsavedProgress(); }
    // Whether a place the student moved to is owed after a save of it failed.
    bool hasPlaceNotSaved() const { return m_progress.hasPlaceNotSaved(); }
    // The service is reachable again: the places not saved go out (one save at a time).
    void sendPlacesNotSaved() { m_progress.sendPlacesNotSaved(); }

    // The open book of the reader.
    QCoro::Task<void> loadBookData(QString bookId) {
        return m_pages.loadBookData(std::move(bookId));
    }
    const LoadState& readerLoad() const { return m_pages.readerLoad(); }
    const QList<TableOfContentModel>& tableOfContents() const { return m_pages.tableOfContents(); }
    const QList<BookContentModel>& bookContents() const { return m_pages.bookContents(); }
    const QList<BibliographyModel>& bibliographies() const { return m_pages.bibliographies(); }
    const QList<bool>& expansionStates() const { return m_pages.expansionStates(); }
    int currentPageIndex() const { return m_pages.currentPageIndex(); }
    const std::optional<BookContentModel>& currentContent() const {
        return m_pages.currentContent();
    }
    void goToPage(int index) { m_pages.goToPage(index); }
    void goToPageByOffset(int offset) { m_pages.goToPageByOffset(offset); }
    void navigateToPage(qint64 pageNumber) { m_pages.navigateToPage(pageNumber); }
    void toggleExpansion(int index) { m_pages.toggleExpansion(index); }
    QString spreadLabel() const { return m_pages.spreadLabel(); }
    bool canGoToPreviousSpread() const { return m_pages.canGoToPreviousSpread(); }
    bool canGoToNextSpread() const { return m_pages.canGoToNextSpread(); }
    // Forgets the open book's pages and search; the catalogue and sessions stay.
    void clearBookContent();

    // In-book search.
    const QString& searchQuery() const { return m_search.searchQuery(); }
    const QList<int>& searchResultContentIndices() const {
        return m_search.searchResultContentIndices();
    }
    const QList<int>& searchResultCharIndices() const { return m_search.searchResultCharIndices(); }
    int currentSearchIndex() const { return m_search.currentSearchIndex(); }
    void searchInBookContent(const QString& query) { m_search.searchInBookContent(query); }
    // The visible text of a page: entities decoded, inline tags joined, embeds left out.
    static QString stripHtml(const QString& html);
    qsizetype searchTextLength(int position) const { return m_search.searchTextLength(position); }
    bool isSearchTextReady() const { return m_search.isSearchTextReady(); }
    void navigateToNextSearchResult() { m_search.navigateToNextSearchResult(); }
    void navigateToPreviousSearchResult() { m_search.navigateToPreviousSearchResult(); }
    bool hasSearchResults() const { return m_search.hasSearchResults(); }
    bool canGoToPreviousSearchResult() const { return m_search.canGoToPreviousSearchResult(); }
    bool canGoToNextSearchResult() const { return m_search.canGoToNextSearchResult(); }
    std::optional<int> currentSearchResultCharIndex() const {
        return m_search.currentSearchResultCharIndex();
    }
    void clearSearch() { m_search.clearSearch(); }

    // The parts, for code that needs one job alone.
    const BookCatalogue& catalogue() const { return m_catalogue; }
    const ReadingProgress& readingProgress() const { return m_progress; }
    const BookPages& pages() const { return m_pages; }

Q_SIGNALS:
    // A progress save ended, saved or not.
    void progressSaveEnded();
    // A start of `startOrResumeBookSession` ended, started or not.
    void sessionStartEnded(const QString& bookId);
    // A save of the book's reading place failed: the service may not hold it.
    void placeNotSaved(const QString& bookId);

private:
    // Loads the sessions, then sends the places an earlier run could not save.
    QCoro::Task<void> loadSessionsAndSendOwedPlaces(QString userId);
    // A part changed: passed on.
    void partChanged();

    BookJobContext m_context;
    BookCatalogue m_catalogue;
    ReadSessions m_sessions;
    ReadingProgress m_progress;
    BookPages m_pages;
    BookSearch m_search;
    mutable LastFetchError m_fetchError;
};

} // namespace velora
