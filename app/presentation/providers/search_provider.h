#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/book_model.h"
#include "data/models/exam_model.h"
#include "presentation/providers/search_filter.h"
#include "presentation/providers/search_hit.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace velora {

class AuthProvider;

// The catalogue search over the books and exams already held by their state objects: the
// query, the kind filter and the hits. Sends no request of its own.
class SearchProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit SearchProvider(QObject* parent = nullptr);

    const QList<BookModel>& books() const { return m_books; }
    const QList<ExamModel>& exams() const { return m_exams; }
    AuthProvider* authProvider() const { return m_authProvider.data(); }
    const QString& query() const { return m_query; }
    SearchFilter filter() const { return m_filter; }

    // The update rule of the registration: the lists as the book and exam objects hold them now.
    // Each of these notifies only when it changed something.
    void updateDependencies(const QList<BookModel>& books, const QList<ExamModel>& exams,
                            AuthProvider& authProvider);
    // Stored as typed: no trimming, no case change.
    void performSearch(const QString& query);
    void setFilter(SearchFilter filter);

    // Computed on every read: the books, then the exams, whose title contains the query
    // (ignoring letter case; everything for an empty query), kept by the filter and sorted
    // together by lower-cased title.
    QList<SearchHit> searchResults() const;

private:
    QList<BookModel> m_books;
    QList<ExamModel> m_exams;
    QPointer<AuthProvider> m_authProvider;
    QString m_query;
    SearchFilter m_filter = SearchFilter::all;
};

} // namespace velora
