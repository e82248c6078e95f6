/*
 * Filters and sorts the book and exam lists it is handed by a query and a kind filter.
 * updateDependencies, performSearch and setFilter each store a value and notify listeners only
 * when it differs from the stored one. searchResults keeps no cache and recomputes the hits from
 * the stored state on every call.
 */
#include "presentation/providers/search_provider.h"

#include "presentation/providers/auth_provider.h"

#include <algorithm>

namespace velora {

SearchProvider::SearchProvider(QObject* parent)
    : ChangeNotifier(parent) {}

void SearchProvider::updateDependencies(const QList<BookModel>& books,
                                        const QList<ExamModel>& exams, AuthProvider& authProvider) {
    // Called on every notification of the book, exam and session objects: only a change of what
    // the search reads is announced. Lists still shared with their objects compare at once.
    if (m_books == books && m_exams == exams && m_authProvider == &authProvider) {
        return;
    }
    m_books = books;
    m_exams = exams;
    m_authProvider = &authProvider;
    notifyListeners();
}

void SearchProvider::performSearch(const QString& query) {
    if (query == m_query) {
        return;
    }
    m_query = query;
    notifyListeners();
}

void SearchProvider::setFilter(SearchFilter filter) {
    if (filter == m_filter) {
        return;
    }
    m_filter = filter;
    notifyListeners();
}

QList<SearchHit> SearchProvider::searchResults() const {
    // The query is lower-cased once here; each title is lower-cased as it is tested. For example,
    // "BIO" becomes "bio" and matches "Biology".
    const QString query = m_query.toLower();
    auto matches = [&query](const QString& title) {
        return query.isEmpty() || title.toLower().contains(query);
    };
    QList<SearchHit> hits;
    if (m_filter == SearchFilter::all || m_filter == SearchFilter::book) {
        for (const BookModel& book : m_books) {
            if (matches(book.bookTitle)) {
                hits.append(book);
            }
        }
    }
    if (m_filter == SearchFilter::all || m_filter == SearchFilter::exam) {
        for (const ExamModel& exam : m_exams) {
            if (matches(exam.examName)) {
                hits.append(exam);
            }
        }
    }
    // Books and exams are sorted as one list, so an exam titled "algebra" comes before a book
    // titled "Biology". Hits with the same lower-cased title may end up in either order.
    std::sort(hits.begin(), hits.end(), [](const SearchHit& left, const SearchHit& right) {
        return searchHitTitle(left).toLower() < searchHitTitle(right).toLower();
    });
    return hits;
}

} // namespace velora
