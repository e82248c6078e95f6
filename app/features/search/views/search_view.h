#pragma once

#include "data/models/book_category_model.h"
#include "data/models/book_model.h"
#include "data/models/exam_model.h"
#include "presentation/providers/search_filter.h"
#include "presentation/widgets/list_load_status.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace velora {

class AuthProvider;
class BookProvider;
class ExamProvider;
class FilterChip;
class ListLoadView;
class PullToRefreshArea;
class SearchField;
class SearchHitCard;
class SearchProvider;

// The catalogue search: books and practice exams of the student's major found by title,
// narrowed to one kind by the filter chips. A book opens its table of contents with a reading
// session started or resumed, an exam opens the exam page.
class SearchView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kHint = QStringLiteral("Cari materi atau latihan...");
    static inline const QString kNoResultText =
        QStringLiteral("Konten yang kamu cari tidak ditemukan.");
    static inline const QString kUnknownCategory = QStringLiteral("Unknown Category");

    explicit SearchView(QWidget* parent = nullptr);

    SearchField* searchField() const { return m_field; }
    FilterChip* chip(SearchFilter filter) const;
    QList<SearchHitCard*> hitCards() const;
    bool isShowingNoResult() const;
    // The place of the hits: busy, failed with "Coba Lagi", not found, or the hits.
    ListLoadView* listView() const { return m_list; }
    bool isShowingSkeleton() const { return m_skeleton != nullptr; }
    // Whether a tapped book is starting its session; further book taps wait for it.
    bool isOpeningBook() const { return m_openingBook; }
    PullToRefreshArea* results() const { return m_results; }

    // The name of the first category whose id is the book's; "Unknown Category" (and a log
    // line) when none is.
    static QString categoryNameOf(const BookModel& book,
                                  const QList<BookCategoryModel>& categories);

private:
    void attach();
    void rebuildResults();
    void refreshChips();
    void reloadLists();
    void retryFailedLoads();
    // How the loads of the lists the filter searches stand; "succeeded" when no hit was found in
    // lists that are there.
    ListLoadStatus listsStatus(bool noHits) const;
    void openHit(const SearchHitCard* card);
    static QCoro::Task<void> openBook(QPointer<SearchView> self, BookModel book);

    QPointer<SearchProvider> m_search;
    QPointer<BookProvider> m_books;
    QPointer<ExamProvider> m_exams;
    QPointer<AuthProvider> m_auth;
    SearchField* m_field = nullptr;
    QList<FilterChip*> m_chips;
    PullToRefreshArea* m_results = nullptr;
    ListLoadView* m_list = nullptr;
    QWidget* m_skeleton = nullptr;
    bool m_openingBook = false;
};

} // namespace velora
