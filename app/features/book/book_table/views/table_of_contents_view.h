#pragma once

#include "data/models/book_model.h"
#include "features/book/book_table/models/toc_filter.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QAction;
class QVBoxLayout;

namespace velora {

class BookProvider;
class CustomAccordion;
class PatternAppBar;
class ProgressSpinner;
class PullToRefreshArea;

// The door into a book ("/book/table"): loads the whole book into `BookProvider`, makes it the
// book whose page changes are saved, lists its table of contents with a filter, and opens the
// reader at the page of the entry tapped.
class TableOfContentsView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kSearchHint = QStringLiteral("Cari topik dalam materi...");
    static inline const QString kNotFoundText =
        QStringLiteral("Topik yang kamu cari tidak ditemukan.");
    static inline const QString kNoDataImage = QStringLiteral("assets/images/no_data.png");
    static constexpr int kNoDataImageHeight = 150;

    explicit TableOfContentsView(BookModel book, QWidget* parent = nullptr);

    const BookModel& book() const { return m_book; }
    QString searchQuery() const { return m_searchQuery; }
    QLineEdit* searchField() const { return m_searchField; }
    QList<CustomAccordion*> accordions() const { return m_accordions; }
    PullToRefreshArea* scrollArea() const { return m_scroll; }

private:
    void openBook();
    void refresh();
    void rebuildEntries();
    void onEntryTap(const ShownTocEntry& shown);
    void onChildTap(const ShownTocEntry& shown, int childIndex);
    void openReader();
    // Starts the reload without waiting for it: the pull ends at once and the page's own
    // loading indicator takes over.
    QCoro::Task<void> reloadBook();

    BookModel m_book;
    QPointer<BookProvider> m_books;
    QString m_searchQuery;
    QList<ShownTocEntry> m_shown;
    bool m_entriesBuilt = false;

    PatternAppBar* m_appBar = nullptr;
    QLineEdit* m_searchField = nullptr;
    QAction* m_clearAction = nullptr;
    PullToRefreshArea* m_scroll = nullptr;
    ProgressSpinner* m_spinner = nullptr;
    QWidget* m_notFound = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listColumn = nullptr;
    QLabel* m_error = nullptr;
    QList<CustomAccordion*> m_accordions;
};

} // namespace velora
