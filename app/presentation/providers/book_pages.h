#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/bibliography_model.h"
#include "data/models/book_content_model.h"
#include "data/models/table_of_content_model.h"
#include "presentation/providers/book_job_context.h"
#include "presentation/providers/load_job.h"

#include <QCoroTask>
#include <QList>
#include <functional>
#include <optional>

namespace velora {

class ReadSessions;

// The book open in the reader: its table of contents, pages and bibliography, loaded together,
// and the spread shown, restored from the saved page and moved two pages at a time.
class BookPages : public ChangeNotifier {
    Q_OBJECT
public:
    BookPages(BookJobContext& context, ReadSessions& sessions, QObject* parent = nullptr);

    const QList<TableOfContentModel>& tableOfContents() const { return m_tableOfContents; }
    const QList<BookContentModel>& bookContents() const { return m_bookContents; }
    const QList<BibliographyModel>& bibliographies() const { return m_bibliographies; }
    const QList<bool>& expansionStates() const { return m_expansionStates; }
    int currentPageIndex() const { return m_currentPageIndex; }
    const std::optional<BookContentModel>& currentContent() const { return m_currentContent; }
    const LoadState& readerLoad() const { return m_reader.state(); }
    bool isLoading() const { return m_reader.isLoading(); }

    // Loads the table of contents, the pages and the bibliography together and restores the
    // saved spread; never fails (a failure leaves the book empty with the error text set). A
    // newer load (another book opened meanwhile) supersedes this one: its results are dropped
    // and it no longer counts as under way.
    QCoro::Task<void> loadBookData(QString bookId);

    // Shows the spread whose left page is at `index`; false when it was already shown or there
    // are no pages. A move emits `spreadMoved`.
    bool showSpread(int index);
    void goToPage(int index);
    // Moves by a number of pages: +2 the next spread, -2 the previous one.
    void goToPageByOffset(int offset);
    // Shows the spread of the page carrying `pageNumber`; an unknown number changes nothing.
    void navigateToPage(qint64 pageNumber);
    void toggleExpansion(int index);

    QString spreadLabel() const;
    bool canGoToPreviousSpread() const;
    bool canGoToNextSpread() const;

    // Forgets the pages and the spread; does not notify.
    void emptyOpenBook();
    // At sign-out: a load under way belongs to the old session and is dropped.
    void reset();
    // Where the student last moved to in a book when the service does not hold it yet: the
    // spread a load restores.
    void setUnsavedPageLookup(std::function<std::optional<qint64>(const QString&)> lookup) {
        m_unsavedPageOf = std::move(lookup);
    }

Q_SIGNALS:
    // The reader moved to the spread whose left page is at `position`.
    void spreadMoved(int position);
    // A load stored the pages of the open book.
    void pagesLoaded();
    // The pages of the open book were replaced or emptied.
    void pagesReplaced();

private:
    // Ends the load's `run` as failed: the book stays empty.
    void failLoad(LoadRun& run, const QString& failure);

    int positionOfPage(qint64 pageNumber) const;
    void restoreSavedSpread(const QString& bookId);
    // Whether the pages carry the numbers 1 to N in order, so a saved page is a page number.
    bool pagesNumberedInOrder() const;

    BookJobContext& m_context;
    ReadSessions& m_sessions;
    std::function<std::optional<qint64>(const QString&)> m_unsavedPageOf;
    QList<TableOfContentModel> m_tableOfContents;
    QList<BookContentModel> m_bookContents;
    QList<BibliographyModel> m_bibliographies;
    QList<bool> m_expansionStates;
    int m_currentPageIndex = 0;
    std::optional<BookContentModel> m_currentContent;
    LoadJob<void> m_reader;
};

} // namespace velora
