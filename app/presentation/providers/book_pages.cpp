/*
 * Loads an open book's table of contents, pages and bibliography as three concurrent fetches and
 * keeps the reader's current two-page spread over those pages. loadBookData sends each fetch
 * through the shared job context. It drops its result if a reset or a newer load took over, sorts
 * the pages, and fetches the reading sessions when none is known for this book. It then restores
 * the saved spread and emits pagesLoaded. Navigation methods end in showSpread, which alone
 * updates the index, notifies and emits spreadMoved. emptyOpenBook clears everything and emits
 * pagesReplaced, so listeners drop state built from the old pages.
 */
#include "presentation/providers/book_pages.h"

#include "core/diagnostics/log_categories.h"
#include "data/repositories/reply_texts.h"
#include "domain/repositories/book_repository.h"
#include "presentation/providers/read_sessions.h"
#include "presentation/reading/reader_spread.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace velora {

namespace {

// The failure of the one of a load's three fetches that ended last.
using LastFailure = std::shared_ptr<std::optional<QString>>;

// What one of a load's three fetches logs and says; `fetched` takes the number of records.
struct PartTexts {
    // Logged before the request; left empty for a fetch that logs nothing on start.
    QString fetching;
    // A %1 pattern filled with the record count on success; an empty text skips the log.
    QString fetched;
    // Shown to the user, followed by the error's failure sentence from ReplyTexts.
    QString failureLead;
    QString failureLog;
};

// One of the three fetches of a load; never fails: a failure is kept in `lastFailure`.
template <typename Record>
QCoro::Task<QList<Record>> fetchPart(const BookJobContext& context,
                                     std::function<QCoro::Task<QList<Record>>()> request,
                                     PartTexts texts, LastFailure lastFailure) {
    if (!texts.fetching.isEmpty()) {
        qCInfo(lcReader).noquote() << texts.fetching;
    }
    // Stays empty when the request throws, so a failed fetch still yields a list and the load can
    // await all three before deciding.
    QList<Record> records;
    try {
        QCoro::Task<QList<Record>> task = context.guarded<QList<Record>>(std::move(request));
        records = co_await std::move(task);
        if (!texts.fetched.isEmpty()) {
            qCInfo(lcReader).noquote() << texts.fetched.arg(records.size());
        }
    } catch (const std::exception& error) {
        *lastFailure = texts.failureLead + ReplyTexts::failureSentence(error);
        qCInfo(lcReader).noquote() << texts.failureLog + textFormOf(error);
    }
    co_return records;
}

} // namespace

BookPages::BookPages(BookJobContext& context, ReadSessions& sessions, QObject* parent)
    : ChangeNotifier(parent)
    , m_context(context)
    , m_sessions(sessions)
    , m_reader(*this, &context.client) {}

QCoro::Task<void> BookPages::loadBookData(QString bookId) {
    // Only the newest load counts as under way: an older one ends here, without an outcome.
    LoadRun run = m_reader.beginReplacing();
    // Clearing and notifying before any fetch makes the screens drop the previous book at once;
    // emptyOpenBook does not notify by itself.
    emptyOpenBook();
    notifyListeners();

    // The three start together; each task runs until its first wait when it is created.
    const LastFailure lastFailure = std::make_shared<std::optional<QString>>();
    BookRepository& repository = m_context.repository;
    const PartTexts tableOfContentsTexts{QStringLiteral("Fetching TOC for book ID: ") + bookId,
                                         QStringLiteral("TOC fetched successfully: %1 items"),
                                         QStringLiteral("Gagal memuat daftar isi: "),
                                         QStringLiteral("Error fetching TOC: ")};
    const PartTexts contentsTexts{QStringLiteral("Fetching Book Contents for book ID: ") + bookId,
                                  QStringLiteral("Book contents fetched and sorted: %1 pages"),
                                  QStringLiteral("Gagal memuat konten buku: "),
                                  QStringLiteral("Error fetching book contents: ")};
    // The bibliography fetch has empty progress texts, so only its failure is logged.
    const PartTexts bibliographiesTexts{QString(), QString(),
                                        QStringLiteral("Gagal memuat bibliografi: "),
                                        QStringLiteral("Error fetching bibliographies: ")};
    QCoro::Task<QList<TableOfContentModel>> tableOfContentsTask = fetchPart<TableOfContentModel>(
        m_context, [&repository, bookId] { return repository.getTableOfContents(bookId); },
        tableOfContentsTexts, lastFailure);
    QCoro::Task<QList<BookContentModel>> contentsTask = fetchPart<BookContentModel>(
        m_context, [&repository, bookId] { return repository.getBookContent(bookId); },
        contentsTexts, lastFailure);
    QCoro::Task<QList<BibliographyModel>> bibliographiesTask = fetchPart<BibliographyModel>(
        m_context, [&repository, bookId] { return repository.getBibliographies(bookId); },
        bibliographiesTexts, lastFailure);
    // Awaited one after another, but the fetches already run concurrently, so the wait lasts as
    // long as the slowest; none of these awaits throws because fetchPart catches.
    QList<TableOfContentModel> tableOfContents = co_await std::move(tableOfContentsTask);
    QList<BookContentModel> contents = co_await std::move(contentsTask);
    QList<BibliographyModel> bibliographies = co_await std::move(bibliographiesTask);
    // After the wait this load may have been dropped by reset (orphaned, ends silently) or
    // replaced by a newer load (stale, logged); either way it must not touch pages that now belong
    // to someone else.
    if (run.isOrphaned()) {
        co_return;
    }
    if (run.isStale()) {
        qCInfo(lcReader).noquote() << QStringLiteral("Book load superseded for book ID: ") + bookId;
        co_return;
    }
    // One failed fetch fails the whole load, and the lists that did arrive are discarded.
    if (*lastFailure) {
        failLoad(run, **lastFailure);
        co_return;
    }
    // A stable sort keeps pages sharing a number in fetched order, so lookups by number later find
    // the first of them.
    std::stable_sort(contents.begin(), contents.end(),
                     [](const BookContentModel& a, const BookContentModel& b) {
                         return a.pageNumber < b.pageNumber;
                     });
    m_tableOfContents = std::move(tableOfContents);
    // One collapsed flag per table-of-contents entry, index-aligned with m_tableOfContents for
    // toggleExpansion.
    m_expansionStates = QList<bool>(m_tableOfContents.size(), false);
    m_bookContents = std::move(contents);
    m_bibliographies = std::move(bibliographies);
    // Sessions are fetched only when none is known for this book, so its saved page can be found;
    // that fetch is another wait, hence the second pair of checks.
    if (!m_sessions.sessionOf(bookId)) {
        if (const std::optional<UserModel> user = m_context.user()) {
            QCoro::Task<void> fetching = m_sessions.fetchBookReadSessions(user->userId);
            co_await std::move(fetching);
            if (run.isOrphaned()) {
                co_return;
            }
            if (run.isStale()) {
                qCInfo(lcReader).noquote()
                    << QStringLiteral("Book load superseded for book ID: ") + bookId;
                co_return;
            }
        } else {
            // Without a user the spread falls back to an unsaved place or to page 1.
            qCInfo(lcReader).noquote()
                << QStringLiteral("Warning: User ID not found, cannot fetch read sessions.");
        }
    }
    // Runs after the lists are stored because it reads m_bookContents and sets the index into it.
    restoreSavedSpread(bookId);
    if (m_expansionStates.isEmpty() && !m_tableOfContents.isEmpty()) {
        m_expansionStates = QList<bool>(m_tableOfContents.size(), false);
    }
    // pagesLoaded goes out before the run succeeds; its listeners (search preparation, sending
    // owed places) already see the stored pages.
    Q_EMIT pagesLoaded();
    m_reader.succeed(run);
}

void BookPages::failLoad(LoadRun& run, const QString& failure) {
    // The common prefix is added once here, so each fetch's failure text carries only its own
    // lead.
    const QString text = QStringLiteral("Gagal memuat data buku: ") + failure;
    qCInfo(lcReader).noquote() << QStringLiteral("❌ ") + text;
    // Clears once more and emits pagesReplaced, so nothing partial stays visible beside the error.
    emptyOpenBook();
    m_reader.fail(run, text);
}

bool BookPages::pagesNumberedInOrder() const {
    // Example: numbers 1,2,3 pass; 1,2,4 fail at k=2 because 4 is not 3. An empty book passes.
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
    // An unsaved place held by the progress part wins over the session's stored page, which wins
    // over page 1.
    const std::optional<qint64> unsaved = m_unsavedPageOf ? m_unsavedPageOf(bookId) : std::nullopt;
    const qint64 savedPage = unsaved.value_or(session ? session->currentPageNumber : 1);
    const int pageCount = static_cast<int>(m_bookContents.size());
    // The saved value is the left page's position plus 1; it names a page number only when the
    // pages carry the numbers 1 to N in order. Otherwise the position itself is restored.
    int position = -1;
    // With pages numbered 1 to 10, saved 7 finds the page numbered 7 at position 6. With pages
    // numbered 5 to 14, saved 3 is taken as position 2; saved 20 for 10 pages leaves -1.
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
        // No matching page: the book opens at its first position.
        position = 0;
    }
    // The position is moved to the left page of its spread and kept within the page count.
    position = ReaderSpread::clampToPages(ReaderSpread::leftPositionOf(position), pageCount);
    // Restored without goToPage: opening a book saves nothing.
    m_currentPageIndex = position;
    m_currentContent = m_bookContents.at(position);
    qCInfo(lcReader).noquote() << QStringLiteral(
                                      "Berhasil mengatur halaman aktif ke %1 (konten halaman: %2)")
                                      .arg(position)
                                      .arg(m_currentContent->pageNumber);
}

// Linear scan returning the first position whose page number matches, or -1 when none does.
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
    // An empty book and an unchanged position both return false without notifying, so a caller
    // that must refresh anyway does it itself, as the search does.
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
    // The progress part listens to spreadMoved to save the place; opening a book sets the index
    // directly and so saves nothing.
    Q_EMIT spreadMoved(position);
    return true;
}

void BookPages::goToPage(int index) {
    // The result is dropped: a move notifies on its own.
    showSpread(index);
}

void BookPages::goToPageByOffset(int offset) {
    const int pageCount = static_cast<int>(m_bookContents.size());
    if (pageCount == 0) {
        return;
    }
    int target = ReaderSpread::clampToPages(m_currentPageIndex + offset, pageCount);
    // Example: at position 4 with 10 pages, offset +3 gives 7, odd and below 9, so it becomes 6;
    // position 9, the last page, would be left odd.
    if (target % 2 != 0 && target < pageCount - 1) {
        target -= 1;
    }
    target = ReaderSpread::clampToPages(target, pageCount);
    // Skips goToPage when nothing changes, which also avoids its skip log.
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
    // The page found may be the right page of a spread; showing starts from its left page.
    const int left = ReaderSpread::clampToPages(ReaderSpread::leftPositionOf(position),
                                                static_cast<int>(m_bookContents.size()));
    qCInfo(lcReader).noquote() << QStringLiteral(
                                      "Navigating from TOC (page %1) to display index: %2")
                                      .arg(pageNumber)
                                      .arg(left);
    goToPage(left);
}

void BookPages::toggleExpansion(int index) {
    // Out-of-range indices are logged and ignored; after emptyOpenBook, when the list is empty,
    // that is every index.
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
    // Each list cleared here is one loadBookData fills; pagesReplaced lets the search drop page
    // texts built from the old pages.
    m_tableOfContents.clear();
    m_bookContents.clear();
    m_bibliographies.clear();
    m_expansionStates.clear();
    m_currentContent.reset();
    m_currentPageIndex = 0;
    Q_EMIT pagesReplaced();
}

void BookPages::reset() {
    // A load under way belongs to the old session: it is dropped and ends nothing.
    m_reader.reset();
    emptyOpenBook();
}

} // namespace velora
