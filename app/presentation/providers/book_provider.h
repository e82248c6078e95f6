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

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QTimer>
#include <optional>

namespace velora {

class AuthProvider;

// The book catalogue of the student's major, the categories, the student's reading sessions,
// the open book of the reader and the saving of the reading progress. Follows the session: a
// signed-in, verified user loads everything anew, anyone else is reset.
class BookProvider : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr int kProgressSaveDelayMs = 800;

    BookProvider(BookRepository& repository, AuthProvider& authProvider, QObject* parent = nullptr);

    // Catalogue and sessions.
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const QList<BookModel>& books() const { return m_books; }
    const QList<BookCategoryModel>& bookCategories() const { return m_bookCategories; }
    const QList<BookReadSessionModel>& bookReadSessions() const { return m_bookReadSessions; }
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
    // an AppException whose message the caller shows.
    QCoro::Task<void> startOrResumeBookSession(QString bookId);
    // Fails with the repository's error.
    QCoro::Task<void> createBookReadSession(BookReadSessionRequestModel request);
    void setActiveBook(BookModel book);

    // Schedules the save of the current left page, 800 ms after the last change.
    void handlePageChange(const QString& bookId);
    // Saves the position recorded by the last page change; never fails.
    QCoro::Task<void> updateReadingProgress(QString bookId);

    QCoro::Task<void> resetBookData();
    void clearSearch();

private:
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
};

} // namespace velora
