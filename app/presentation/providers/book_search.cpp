/*
 * Searches the open book's visible page text and steps through the matches, moving the reader's
 * spread to each. Page texts are built from copies of the pages on a worker thread when BookPages
 * emits pagesLoaded, and dropped on pagesReplaced. A search that comes first builds them on the
 * calling thread, and the later worker result is then discarded. Matches are kept as two parallel
 * lists, page position and character offset, with m_currentSearchIndex pointing into both or -1.
 */
#include "presentation/providers/book_search.h"

#include "core/diagnostics/log_categories.h"
#include "presentation/providers/book_pages.h"
#include "presentation/reading/book_page_text.h"
#include "presentation/reading/reader_spread.h"
#include "presentation/widgets/html/html_visible_text.h"

#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

namespace velora {

BookSearch::BookSearch(BookPages& pages, QObject* parent)
    : ChangeNotifier(parent)
    , m_pages(pages)
    , m_pageTexts(m_pageTextsOwner, nullptr) {
    // Parented to this object, so it is deleted with it; its finished signal hands the worker's
    // result back to this object's thread.
    m_pageTextsWatcher = new QFutureWatcher<QList<BookPageText>>(this);
    connect(m_pageTextsWatcher, &QFutureWatcherBase::finished, this,
            &BookSearch::takePreparedPageTexts);
    connect(&m_pages, &BookPages::pagesLoaded, this, &BookSearch::preparePageTexts);
    connect(&m_pages, &BookPages::pagesReplaced, this, &BookSearch::forgetPageTexts);
}

BookSearch::~BookSearch() = default;

void BookSearch::preparePageTexts() {
    // Prepared ahead of the first search on a worker thread, from copies of the pages: the
    // worker shares nothing with the window, and the window never waits for it.
    QStringList pages;
    pages.reserve(m_pages.bookContents().size());
    for (const BookContentModel& page : m_pages.bookContents()) {
        pages.append(page.contentValue);
    }
    // Forgetting first drops the texts and run of the previous pages before a new run begins.
    forgetPageTexts();
    m_preparing.emplace(m_pageTexts.begin());
    // The lambda owns the moved copy, and setFuture replaces whatever future the watcher followed
    // before.
    m_pageTextsWatcher->setFuture(QtConcurrent::run([pages = std::move(pages)] {
        QList<BookPageText> texts;
        texts.reserve(pages.size());
        for (const QString& page : pages) {
            texts.append(BookPageText(page));
        }
        return texts;
    }));
}

void BookSearch::takePreparedPageTexts() {
    // Nothing is under way once forgetPageTexts ran, so a late result is ignored.
    if (!m_preparing) {
        return;
    }
    LoadRun run = std::move(*m_preparing);
    m_preparing.reset();
    QList<BookPageText> texts = m_pageTextsWatcher->result();
    // A search that prepared the texts itself made these needless.
    if (m_pageTexts.value() || texts.size() != m_pages.bookContents().size()) {
        return;
    }
    m_pageTexts.succeed(run, std::make_shared<const QList<BookPageText>>(std::move(texts)));
}

bool BookSearch::isSearchTextReady() const {
    const PageTexts& texts = m_pageTexts.value();
    // Ready only when the texts cover exactly the current pages: 0 texts for 0 pages counts as
    // ready, 120 texts for 118 pages does not.
    return texts && texts->size() == m_pages.bookContents().size();
}

const QList<BookPageText>& BookSearch::pageTexts() {
    // Built synchronously when the worker has not finished, so a search never waits on it; the
    // calling thread does all the work.
    if (!isSearchTextReady()) {
        QList<BookPageText> texts;
        texts.reserve(m_pages.bookContents().size());
        for (const BookContentModel& page : m_pages.bookContents()) {
            texts.append(BookPageText(page.contentValue));
        }
        m_pageTexts.setValue(std::make_shared<const QList<BookPageText>>(std::move(texts)));
    }
    return *m_pageTexts.value();
}

void BookSearch::forgetPageTexts() {
    m_preparing.reset();
    m_pageTexts.reset();
}

qsizetype BookSearch::searchTextLength(int position) const {
    const QList<BookContentModel>& pages = m_pages.bookContents();
    if (!isSearchTextReady() || position < 0 || position >= m_pageTexts.value()->size()) {
        // Without ready texts the length is computed from the page on the spot; a position outside
        // the pages gives 0.
        return position >= 0 && position < pages.size()
                   ? BookPageText(pages.at(position).contentValue).length()
                   : 0;
    }
    return m_pageTexts.value()->at(position).length();
}

void BookSearch::searchInBookContent(const QString& query) {
    m_searchQuery = query;
    m_searchResultContentIndices.clear();
    m_searchResultCharIndices.clear();
    m_currentSearchIndex = -1;
    qCInfo(lcReader).noquote() << QStringLiteral("Searching for: '") + query + QLatin1Char('\'');

    if (!query.isEmpty()) {
        const QString needle = HtmlVisibleText::queryForm(query);
        const QList<BookPageText>& texts = pageTexts();
        // Example: matches at offsets 3 and 9 on page 0 and at 5 on page 2 give content indices
        // [0,0,2] and char indices [3,9,5]; entry k of both lists is one match.
        for (qsizetype k = 0; k < texts.size(); ++k) {
            for (int offset : texts.at(k).occurrences(needle)) {
                m_searchResultContentIndices.append(static_cast<int>(k));
                m_searchResultCharIndices.append(offset);
            }
        }
        qCInfo(lcReader).noquote()
            << QStringLiteral("Search results found: %1").arg(m_searchResultContentIndices.size());
    }

    // showSpread notifies when it moves, so notifying only when it did not avoids a second
    // notification; an empty query still notifies.
    bool moved = false;
    if (hasSearchResults()) {
        m_currentSearchIndex = 0;
        moved =
            m_pages.showSpread(ReaderSpread::leftPositionOf(m_searchResultContentIndices.first()));
    }
    if (!moved) {
        notifyListeners();
    }
}

void BookSearch::moveToSearchResult(const QString& logPrefix) {
    // Callers check the can-go methods first, so m_currentSearchIndex is within both lists here.
    const int contentIndex = m_searchResultContentIndices.at(m_currentSearchIndex);
    const int displayIndex = ReaderSpread::leftPositionOf(contentIndex);
    qCInfo(lcReader).noquote() << logPrefix +
                                      QStringLiteral("%1 (Content Index: %2, Display Index: %3)")
                                          .arg(m_currentSearchIndex)
                                          .arg(contentIndex)
                                          .arg(displayIndex);
    if (!m_pages.showSpread(displayIndex)) {
        notifyListeners();
    }
}

void BookSearch::navigateToNextSearchResult() {
    if (!canGoToNextSearchResult()) {
        return;
    }
    ++m_currentSearchIndex;
    moveToSearchResult(QStringLiteral("Navigating to next search result: Index "));
}

void BookSearch::navigateToPreviousSearchResult() {
    if (!canGoToPreviousSearchResult()) {
        return;
    }
    --m_currentSearchIndex;
    moveToSearchResult(QStringLiteral("Navigating to previous search result: Index "));
}

bool BookSearch::canGoToPreviousSearchResult() const {
    return hasSearchResults() && m_currentSearchIndex > 0;
}

bool BookSearch::canGoToNextSearchResult() const {
    // With 3 results, next is possible at indices 0 and 1 but not at 2; with none, index -1 allows
    // nothing.
    return hasSearchResults() && m_currentSearchIndex < m_searchResultContentIndices.size() - 1;
}

std::optional<int> BookSearch::currentSearchResultCharIndex() const {
    // -1, after a cleared or fruitless search, gives no offset.
    if (m_currentSearchIndex < 0 || m_currentSearchIndex >= m_searchResultCharIndices.size()) {
        return std::nullopt;
    }
    return m_searchResultCharIndices.at(m_currentSearchIndex);
}

void BookSearch::clearSearch() {
    m_searchQuery.clear();
    m_searchResultContentIndices.clear();
    m_searchResultCharIndices.clear();
    m_currentSearchIndex = -1;
    qCInfo(lcReader).noquote() << QStringLiteral("Search cleared.");
    // Notifies even when nothing was set, so the screens always refresh after a clear.
    notifyListeners();
}

} // namespace velora
