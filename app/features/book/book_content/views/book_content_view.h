#pragma once

#include "data/models/book_model.h"
#include "features/book/book_content/widgets/book_pane_cache.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAbstractScrollArea;
class QLabel;
class QLineEdit;
class QVariantAnimation;
class QStackedLayout;
class QStackedWidget;
class QToolButton;

namespace velora {

class BookPagePane;
class BookProvider;
class CustomAccordion;
class PatternAppBar;
class SideDrawer;
class SpreadDrawScheduler;
class SpreadTurnKeys;
class TableOfContentsDrawer;

// Holds what opens and closes the reader's table-of-contents drawer.
class BookContentController {
public:
    SideDrawer* scaffoldKey = nullptr;
};

// The reader ("/book/content"): two pages of the book side by side, the moves between spreads,
// the search inside the book with a scroll to each hit, the table of contents in a drawer and
// the bibliography in a sheet. The book, the spread and the search live in `BookProvider`.
class BookContentView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kEmptyText =
        QStringLiteral("Konten untuk buku ini tidak ditemukan.");
    static inline const QString kSearchHint = QStringLiteral("Cari dalam materi...");
    static inline const QString kDrawerTitle = QStringLiteral("Daftar Isi");
    static inline const QString kBibliographyLabel = QStringLiteral("Daftar Pustaka");
    static constexpr int kSearchStripHeight = 60;
    static constexpr int kSearchStripMs = 300;
    static constexpr int kNavigationBarHeight = 130;

    enum class Form { Loading, Empty, Reader };

    explicit BookContentView(BookModel book, QWidget* parent = nullptr);
    ~BookContentView() override;

    const BookModel& book() const { return m_book; }
    Form form() const { return m_form; }
    bool isSearchVisible() const { return _isSearchVisible; }

    PatternAppBar* appBar() const { return m_appBar; }
    QToolButton* searchToggle() const { return m_searchToggle; }
    QToolButton* menuButton() const { return m_menuButton; }
    QLineEdit* searchField() const { return m_searchField; }
    QToolButton* searchButton() const { return m_searchButton; }
    QWidget* resultsBar() const { return m_resultsBar; }
    QLabel* resultsLabel() const { return m_resultsLabel; }
    QToolButton* previousHitButton() const { return m_previousHit; }
    QToolButton* nextHitButton() const { return m_nextHit; }
    QToolButton* previousSpreadButton() const { return m_previousSpread; }
    QToolButton* nextSpreadButton() const { return m_nextSpread; }
    QLabel* spreadLabel() const { return m_spreadLabel; }
    QToolButton* bibliographyButton() const { return m_bibliographyButton; }
    SideDrawer* drawer() const;
    QList<CustomAccordion*> drawerEntries() const;
    // The pane of a page position while it is kept (see BookPaneCache).
    BookPagePane* paneAt(int position) const { return _scrollControllers.value(position); }
    QList<int> keptPanePositions() const { return _scrollControllers.keys(); }
    // Whether the spreads beside the one shown are drawn ahead, ready for the next move.
    bool isAheadReady() const;
    // The panes on screen: the left page's and the right page's (null past the last page).
    BookPagePane* leftPane() const;
    BookPagePane* rightPane() const;

private:
    void attach();
    void refresh();
    QWidget* _buildAppBar();
    QWidget* _buildSearchWidget();
    QWidget* _buildResultsBar();
    QWidget* _buildBody();
    QWidget* _buildNavigationBar();
    void _buildDrawer();
    void syncDrawerEntries();
    void refreshReader();
    // Draws one page of the spread shown that is not drawn yet; answers whether it drew one.
    bool drawShownPageStep();
    // Draws one page around the spread shown that is not drawn yet; answers whether it drew one.
    bool drawPageAheadStep();
    void onSpreadPainted();
    void layOutHiddenReader();
    BookPagePane* buildPageContent(int position);
    // A new pane for `position`, in the slot of its side of the spread.
    BookPagePane* makePane(int position);
    // The width a page at `position` will be drawn at, 0 while the reader has no size yet.
    int expectedPageWidth(int position) const;
    QList<int> positionsAround(int left) const;
    void _scrollToSearchResult(int position, int charIndex);
    void _showVideoDialog(const QString& url);
    void toggleSearch();
    // As the arrow buttons of the navigation bar: -1 to the previous spread, 1 to the next.
    void turnSpread(int direction);
    // The panes on screen in reading order, for the page keys.
    QList<QAbstractScrollArea*> shownPanes() const;
    void openDrawer();
    void leave(bool clearingSearch);
    static QCoro::Task<void> reloadBook(QPointer<BookProvider> books, QString bookId);

    BookModel m_book;
    QPointer<BookProvider> m_books;
    Form m_form = Form::Loading;
    BookContentController _bookContentController;
    bool _isSearchVisible = false;
    BookPaneCache _scrollControllers;
    SpreadDrawScheduler* m_drawing = nullptr;
    SpreadTurnKeys* m_turnKeys = nullptr;
    bool m_readerShown = false;
    // Whether the reader's first spread has been on the screen.
    bool m_spreadPainted = false;

    PatternAppBar* m_appBar = nullptr;
    PatternAppBar* m_emptyAppBar = nullptr;
    QStackedWidget* m_forms = nullptr;
    QWidget* m_loadingForm = nullptr;
    QWidget* m_emptyForm = nullptr;
    QWidget* m_readerForm = nullptr;
    QToolButton* m_searchToggle = nullptr;
    QToolButton* m_menuButton = nullptr;
    QWidget* m_searchStrip = nullptr;
    QVariantAnimation* m_searchStripAnimation = nullptr;
    QLineEdit* m_searchField = nullptr;
    QToolButton* m_searchButton = nullptr;
    QWidget* m_resultsBar = nullptr;
    QLabel* m_resultsLabel = nullptr;
    QToolButton* m_previousHit = nullptr;
    QToolButton* m_nextHit = nullptr;
    QStackedLayout* m_leftSlot = nullptr;
    QStackedLayout* m_rightSlot = nullptr;
    QWidget* m_leftBlank = nullptr;
    QWidget* m_rightBlank = nullptr;
    QToolButton* m_previousSpread = nullptr;
    QToolButton* m_nextSpread = nullptr;
    QLabel* m_spreadLabel = nullptr;
    QToolButton* m_bibliographyButton = nullptr;
    TableOfContentsDrawer* m_tableOfContents = nullptr;
};

} // namespace velora
