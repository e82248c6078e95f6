#pragma once

#include "core/ui/change_notifier.h"
#include "presentation/providers/load_job.h"

#include <QFutureWatcher>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace velora {

class BookPageText;
class BookPages;

// The search inside the open book, over the pages' text as the student sees it, with its list
// of hits and the current one. The searched text is prepared ahead on a worker thread after
// each load.
class BookSearch : public ChangeNotifier {
    Q_OBJECT
public:
    explicit BookSearch(BookPages& pages, QObject* parent = nullptr);
    ~BookSearch() override;

    const QString& searchQuery() const { return m_searchQuery; }
    const QList<int>& searchResultContentIndices() const { return m_searchResultContentIndices; }
    const QList<int>& searchResultCharIndices() const { return m_searchResultCharIndices; }
    int currentSearchIndex() const { return m_currentSearchIndex; }

    void searchInBookContent(const QString& query);
    // The length of the searched text of the page at `position` (0 outside the pages).
    qsizetype searchTextLength(int position) const;
    // Whether the searched text of every page is ready (a search before that prepares it).
    bool isSearchTextReady() const;
    void navigateToNextSearchResult();
    void navigateToPreviousSearchResult();
    bool hasSearchResults() const { return !m_searchResultContentIndices.isEmpty(); }
    bool canGoToPreviousSearchResult() const;
    bool canGoToNextSearchResult() const;
    // The offset of the current hit in its page's stripped, lower-cased text.
    std::optional<int> currentSearchResultCharIndex() const;
    void clearSearch();
    // Forgets the searched text of the pages, which are gone.
    void forgetPageTexts();

private:
    using PageTexts = std::shared_ptr<const QList<BookPageText>>;
    void preparePageTexts();
    void takePreparedPageTexts();
    const QList<BookPageText>& pageTexts();
    void moveToSearchResult(const QString& logPrefix);

    BookPages& m_pages;
    QString m_searchQuery;
    QList<int> m_searchResultContentIndices;
    QList<int> m_searchResultCharIndices;
    int m_currentSearchIndex = -1;
    // The searched text of each page of the open book. No page shows it, so its load tells
    // nobody: its owner is a notifier of its own.
    ChangeNotifier m_pageTextsOwner;
    LoadJob<PageTexts> m_pageTexts;
    // The preparation on the worker, for the pages loaded last.
    std::optional<LoadRun> m_preparing;
    QFutureWatcher<QList<BookPageText>>* m_pageTextsWatcher = nullptr;
};

} // namespace velora
