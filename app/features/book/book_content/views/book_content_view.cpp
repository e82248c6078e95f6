/*
 * Builds and runs the two-page book reader. The window stacks an app bar, a search strip, a
 * results bar, a left and a right page slot and a navigation bar, with a loading form and an empty
 * form kept beside the reader form. Everything it shows is read from BookProvider, which attach
 * finds after construction; from then on every provider change runs refresh, and refresh picks the
 * form and fills the spread. Page panes are created lazily by the pane cache through makePane and
 * drawn one step at a time by SpreadDrawScheduler, first the spread shown and then the positions
 * around it. Search, spread turns and leaving all call back into the provider, whose change signal
 * brings the view back through refresh.
 */
#include "features/book/book_content/views/book_content_view.h"

#include "core/async/fire_and_forget.h"
#include "core/memory/heap_trim.h"
#include "core/ui/app_scope.h"
#include "core/ui/navigator.h"
#include "features/auth/widgets/platform_back_action.h"
#include "features/book/book_content/unsaved_place_notice.h"
#include "features/book/book_content/widgets/book_page_pane.h"
#include "features/book/book_content/widgets/book_page_view.h"
#include "features/book/book_content/widgets/my_bottom_sheet.h"
#include "features/book/book_content/widgets/spread_draw_scheduler.h"
#include "features/book/book_content/widgets/spread_turn_keys.h"
#include "features/book/book_content/widgets/table_of_contents_drawer.h"
#include "features/book/book_content/widgets/video_material_dialog.h"
#include "features/book/widgets/book_icons.h"
#include "features/exam/widgets/side_drawer.h"
#include "presentation/providers/book_provider.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/drawn_icons.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/progress_spinner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

namespace velora {

namespace {

// Both the width and the height of the spread buttons; half of it becomes the border radius, so 56
// gives 28 px and a full circle.
constexpr int kSpreadButtonSize = 56;
const QColor kDisabledSpreadButton(0xFFE0E0E0);

// A font in the app's family at an exact pixel size, used for the spread label instead of one of
// the theme's text styles.
QFont jakarta(int pixelSize, QFont::Weight weight) {
    QFont font(AppFonts::family());
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// A round button with a white chevron: the theme's primary colour while a move is possible.
QToolButton* spreadButton(const QIcon& icon, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAccessibleName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(40, 40));
    button->setFixedSize(kSpreadButtonSize, kSpreadButtonSize);
    // The first arg call takes two strings and fills %1 and %2 together, which leaves %3 for the
    // radius in the second call. The :disabled rule is what turns a button grey when refreshReader
    // disables it at the first or last spread.
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; "
                                         "border-radius: %3px; }"
                                         "QToolButton:disabled { background: %2; }")
                              .arg(AppTheme::current().primary.name(), kDisabledSpreadButton.name())
                              .arg(kSpreadButtonSize / 2));
    return button;
}

// A flat, auto-raised icon button with a 24 px icon, used for the search button and the two hit
// arrows.
QToolButton* iconButton(const QIcon& icon, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    return button;
}

} // namespace

// The cache gets makePane as its factory, so a position it has to create gets a pane in its side's
// slot. The factory reads m_leftSlot and m_rightSlot, which exist only after _buildBody, so it
// must not be called before the body is built.
BookContentView::BookContentView(BookModel book, QWidget* parent)
    : QWidget(parent)
    , m_book(std::move(book))
    , _scrollControllers([this](int position) { return makePane(position); }) {
    setObjectName(QStringLiteral("bookContentView"));
    setAccessibleName(m_book.bookTitle);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The full app bar and a back-only bar for the empty form are both added; refresh keeps
    // exactly one of the two visible.
    column->addWidget(_buildAppBar());

    m_emptyAppBar = new PatternAppBar(m_book.bookTitle, PatternAppBar::Leading::Back, this);
    m_emptyAppBar->setObjectName(QStringLiteral("readerEmptyAppBar"));
    column->addWidget(m_emptyAppBar);

    // The three forms (loading, empty, reader) live in this stack, and refresh switches between
    // them.
    m_forms = new QStackedWidget(this);
    column->addWidget(m_forms, 1);

    m_loadingForm = new QWidget(m_forms);
    auto* loading = new QVBoxLayout(m_loadingForm);
    loading->addWidget(new ProgressSpinner(m_loadingForm), 0, Qt::AlignCenter);
    m_forms->addWidget(m_loadingForm);

    m_emptyForm = new QWidget(m_forms);
    auto* empty = new QVBoxLayout(m_emptyForm);
    auto* emptyText = new QLabel(kEmptyText, m_emptyForm);
    emptyText->setObjectName(QStringLiteral("readerEmptyText"));
    emptyText->setTextFormat(Qt::PlainText);
    emptyText->setFont(AppTheme::current().font(AppTheme::current().bodyLarge));
    empty->addWidget(emptyText, 0, Qt::AlignCenter);
    m_forms->addWidget(m_emptyForm);

    // Top to bottom: search strip, results bar, the page body with stretch 1, then the
    // fixed-height navigation bar.
    m_readerForm = new QWidget(m_forms);
    auto* reader = new QVBoxLayout(m_readerForm);
    reader->setContentsMargins(0, 0, 0, 0);
    reader->setSpacing(0);
    reader->addWidget(_buildSearchWidget());
    reader->addWidget(_buildResultsBar());
    reader->addWidget(_buildBody(), 1);
    reader->addWidget(_buildNavigationBar());
    m_forms->addWidget(m_readerForm);

    // The drawer has to exist before SpreadTurnKeys is built, because drawer() is passed to it
    // here.
    _buildDrawer();
    m_turnKeys = new SpreadTurnKeys(
        this, drawer(), [this] { return shownPanes(); },
        [this](int direction) { turnSpread(direction); });

    // The back action leaves the reader; the reader form forgets the search first.
    QPointer<BookContentView> self(this);
    // The QPointer makes a back action that arrives after the view is gone do nothing. The search
    // is cleared only when the reader form is shown, unlike the app bar's back button, which
    // always clears it.
    installPlatformBackAction(this, [self] {
        if (self) {
            self->leave(self->m_form == Form::Reader);
        }
    });

    // The two step callbacks are the scheduler's only way to draw; shownPageDrawn comes back to
    // refresh so the form can move on from the spinner, and painted marks the first spread as on
    // screen.
    m_drawing = new SpreadDrawScheduler([this] { return drawShownPageStep(); },
                                        [this] { return drawPageAheadStep(); }, this);
    connect(m_drawing, &SpreadDrawScheduler::shownPageDrawn, this, &BookContentView::refresh);
    connect(m_drawing, &SpreadDrawScheduler::painted, this, &BookContentView::onSpreadPainted);

    // With no provider yet this first refresh always ends on the loading form.
    refresh();
    // The page is built before the navigator places it: the provider is read once it is there.
    QTimer::singleShot(0, this, &BookContentView::attach);
}

BookContentView::~BookContentView() {
    // The pages' documents and widgets go with the reader; their memory goes back too.
    HeapTrim::soon();
}

// Runs at most once: it returns while a provider is already held or while no AppScope is reachable
// from this widget. Once the provider is held, every change it signals reruns refresh.
void BookContentView::attach() {
    if (m_books || !AppScope::of(this)) {
        return;
    }
    m_books = &AppScope::read<BookProvider>(this);
    new UnsavedPlaceNotice(*m_books, this);
    connect(m_books, &BookProvider::changed, this, &BookContentView::refresh);
    refresh();
}

// Leading closing is switched off so that the back button goes through leave(true), which sends
// the reading place and clears the search before popping the page.
QWidget* BookContentView::_buildAppBar() {
    m_appBar = new PatternAppBar(m_book.bookTitle, PatternAppBar::Leading::Back, this);
    m_appBar->setObjectName(QStringLiteral("readerAppBar"));
    m_appBar->setTitleStyle(18, QFont::DemiBold);
    m_appBar->setLeadingClosesPage(false);
    connect(m_appBar, &PatternAppBar::leadingPressed, this, [this] { leave(true); });
    m_searchToggle = m_appBar->addAction(BookIcons::search(Qt::white), QStringLiteral("Cari"),
                                         [this] { toggleSearch(); });
    m_menuButton =
        m_appBar->addAction(BookIcons::menu(Qt::white), kDrawerTitle, [this] { openDrawer(); });
    return m_appBar;
}

// The strip starts at height 0 and hidden; toggleSearch animates its fixed height between 0 and
// kSearchStripHeight.
QWidget* BookContentView::_buildSearchWidget() {
    m_searchStrip = new QWidget(this);
    m_searchStrip->setObjectName(QStringLiteral("readerSearchStrip"));
    m_searchStrip->setAttribute(Qt::WA_StyledBackground);
    QColor strip = AppTheme::current().primary;
    // The alpha survives only because the colour is written as HexArgb; a plain name() would drop
    // it.
    strip.setAlphaF(0.9);
    m_searchStrip->setStyleSheet(
        QStringLiteral("#readerSearchStrip { background: %1; }").arg(strip.name(QColor::HexArgb)));
    m_searchStrip->setFixedHeight(0);
    // Closed, it is out of the Tab order too.
    m_searchStrip->hide();
    auto* row = new QHBoxLayout(m_searchStrip);
    row->setContentsMargins(16, 0, 8, 0);
    m_searchField = new QLineEdit(m_searchStrip);
    m_searchField->setObjectName(QStringLiteral("readerSearchField"));
    m_searchField->setPlaceholderText(kSearchHint);
    m_searchField->setAccessibleName(kSearchHint);
    m_searchField->setFrame(false);
    m_searchField->setFont(AppTheme::current().font(AppTheme::current().bodyLarge));
    QPalette palette = m_searchField->palette();
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Base, Qt::transparent);
    // A placeholder alpha of 179 out of 255 leaves it at about 70 % of full white.
    palette.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 179));
    m_searchField->setPalette(palette);
    m_searchField->setStyleSheet(QStringLiteral(
        "QLineEdit, QLineEdit:focus { background: transparent; border: none; color: white; }"));
    // Enter in the field and the search button both send the field's text to the provider; before
    // attach both do nothing.
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] {
        if (m_books) {
            m_books->searchInBookContent(m_searchField->text());
        }
    });
    row->addWidget(m_searchField, 1);
    m_searchButton =
        iconButton(BookIcons::search(Qt::white), QStringLiteral("Cari"), m_searchStrip);
    connect(m_searchButton, &QToolButton::clicked, this, [this] {
        if (m_books) {
            m_books->searchInBookContent(m_searchField->text());
        }
    });
    row->addWidget(m_searchButton);

    // Each animation frame sets the strip's fixed height; at the end, visibility follows
    // _isSearchVisible, so a closed strip is hidden only once it has shrunk to 0. Both connections
    // use the strip as context and go away with it.
    m_searchStripAnimation = new QVariantAnimation(this);
    m_searchStripAnimation->setDuration(kSearchStripMs);
    connect(m_searchStripAnimation, &QVariantAnimation::valueChanged, m_searchStrip,
            [this](const QVariant& height) { m_searchStrip->setFixedHeight(height.toInt()); });
    connect(m_searchStripAnimation, &QVariantAnimation::finished, m_searchStrip,
            [this]() { m_searchStrip->setVisible(_isSearchVisible); });
    return m_searchStrip;
}

// The bar stays hidden until refreshReader sees search results; the arrows fall back to black when
// the theme has no valid icon colour.
QWidget* BookContentView::_buildResultsBar() {
    m_resultsBar = new QFrame(this);
    m_resultsBar->setObjectName(QStringLiteral("readerResultsBar"));
    m_resultsBar->setAutoFillBackground(true);
    QPalette palette = m_resultsBar->palette();
    palette.setColor(QPalette::Window, AppTheme::current().cardColor);
    m_resultsBar->setPalette(palette);
    auto* row = new QHBoxLayout(m_resultsBar);
    row->setContentsMargins(16, 4, 8, 4);
    m_resultsLabel = new QLabel(m_resultsBar);
    m_resultsLabel->setTextFormat(Qt::PlainText);
    m_resultsLabel->setFont(AppTheme::current().font(AppTheme::current().bodyMedium));
    row->addWidget(m_resultsLabel, 1);
    const QColor arrows =
        AppTheme::current().icon.isValid() ? AppTheme::current().icon : QColor(Qt::black);
    m_previousHit = iconButton(BookIcons::arrow(true, arrows), QStringLiteral("Hasil sebelumnya"),
                               m_resultsBar);
    connect(m_previousHit, &QToolButton::clicked, this, [this] {
        if (m_books) {
            m_books->navigateToPreviousSearchResult();
        }
    });
    row->addWidget(m_previousHit);
    m_nextHit = iconButton(BookIcons::arrow(false, arrows), QStringLiteral("Hasil berikutnya"),
                           m_resultsBar);
    connect(m_nextHit, &QToolButton::clicked, this, [this] {
        if (m_books) {
            m_books->navigateToNextSearchResult();
        }
    });
    row->addWidget(m_nextHit);
    m_resultsBar->hide();
    return m_resultsBar;
}

// makeSlot is called at once, so capturing by reference is sound. Each side is a holder with a
// QStackedLayout whose first widget is a blank in the scaffold colour, shown when that side has no
// page. Both holders get stretch 1, so the halves stay equal around the 1 px divider.
QWidget* BookContentView::_buildBody() {
    auto* body = new QWidget(this);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QColor background = AppTheme::current().scaffoldBackground;
    auto makeSlot = [&](QStackedLayout*& slot, QWidget*& blank) {
        auto* holder = new QWidget(body);
        slot = new QStackedLayout(holder);
        blank = new QWidget(holder);
        blank->setAutoFillBackground(true);
        QPalette palette = blank->palette();
        palette.setColor(QPalette::Window, background);
        blank->setPalette(palette);
        slot->addWidget(blank);
        row->addWidget(holder, 1);
    };
    makeSlot(m_leftSlot, m_leftBlank);
    auto* divider = new QFrame(body);
    divider->setFixedWidth(1);
    divider->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
    row->addWidget(divider);
    makeSlot(m_rightSlot, m_rightBlank);
    m_rightBlank->setObjectName(QStringLiteral("readerEmptyHalf"));
    return body;
}

QWidget* BookContentView::_buildNavigationBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("readerNavigationBar"));
    bar->setFixedHeight(kNavigationBarHeight);
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    m_previousSpread = spreadButton(DrawnIcons::chevronLeft(Qt::white, 40),
                                    QStringLiteral("Halaman sebelumnya"), bar);
    connect(m_previousSpread, &QToolButton::clicked, this, [this] {
        if (m_books) {
            // A spread is two pages, so the arrows move by -2 and 2 through the provider; its
            // change signal then redraws the spread through refresh.
            m_books->goToPageByOffset(-2);
        }
    });
    row->addWidget(m_previousSpread);
    row->addStretch(1);
    m_spreadLabel = new QLabel(bar);
    m_spreadLabel->setObjectName(QStringLiteral("readerSpreadLabel"));
    m_spreadLabel->setTextFormat(Qt::PlainText);
    m_spreadLabel->setFont(jakarta(16, QFont::Bold));
    QPalette palette = m_spreadLabel->palette();
    palette.setColor(QPalette::WindowText, AppTheme::current().primary);
    m_spreadLabel->setPalette(palette);
    row->addWidget(m_spreadLabel);
    row->addStretch(1);
    m_nextSpread = spreadButton(DrawnIcons::chevronRight(Qt::white, 40),
                                QStringLiteral("Halaman berikutnya"), bar);
    connect(m_nextSpread, &QToolButton::clicked, this, [this] {
        if (m_books) {
            m_books->goToPageByOffset(2);
        }
    });
    row->addWidget(m_nextSpread);
    column->addLayout(row);

    m_bibliographyButton = new QToolButton(bar);
    m_bibliographyButton->setObjectName(QStringLiteral("readerBibliographyButton"));
    m_bibliographyButton->setText(kBibliographyLabel);
    m_bibliographyButton->setAccessibleName(kBibliographyLabel);
    m_bibliographyButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_bibliographyButton->setIcon(BookIcons::book(AppTheme::current().primary));
    m_bibliographyButton->setIconSize(QSize(20, 20));
    m_bibliographyButton->setFont(AppTheme::current().font(AppTheme::current().bodyMedium));
    m_bibliographyButton->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid %1; border-radius: %2px; "
                       "padding: 6px 14px; color: %1; }")
            .arg(AppTheme::current().primary.name())
            .arg(AppTheme::current().outlinedButtonRadius));
    connect(m_bibliographyButton, &QToolButton::clicked, this, [this] {
        // Before a provider is attached the sheet still opens, with an empty list.
        MyBottomSheet::show(this, m_books ? m_books->bibliographies() : QList<BibliographyModel>());
    });
    column->addWidget(m_bibliographyButton, 0, Qt::AlignHCenter);
    return bar;
}

void BookContentView::_buildDrawer() {
    m_tableOfContents = new TableOfContentsDrawer(kDrawerTitle, m_book, this);
}

// Worked cases: no provider gives Loading; a provider with no pages gives Loading while isLoading
// is true and Empty afterwards; pages give Reader.
void BookContentView::refresh() {
    const bool hasPages = m_books && !m_books->bookContents().isEmpty();
    const bool loading = !m_books || m_books->isLoading();
    m_form = hasPages ? Form::Reader : (loading ? Form::Loading : Form::Empty);
    if (m_form == Form::Reader && !m_readerShown) {
        // The first spread is drawn behind the spinner one page per turn of the event loop, so
        // that opening never holds up the window.
        if (!m_drawing->drawShownSpread()) {
            m_form = Form::Loading;
        } else {
            m_readerShown = true;
        }
    }
    m_appBar->setVisible(m_form != Form::Empty);
    m_emptyAppBar->setVisible(m_form == Form::Empty);
    m_forms->setCurrentWidget(m_form == Form::Reader    ? m_readerForm
                              : m_form == Form::Loading ? m_loadingForm
                                                        : m_emptyForm);
    // Outside the reader form the drawer key is null, so openDrawer does nothing. The early return
    // also keeps refreshReader, which dereferences m_books, away from the loading and empty forms.
    _bookContentController.scaffoldKey = m_form == Form::Reader ? drawer() : nullptr;
    m_turnKeys->setSpreadShown(m_form == Form::Reader);
    if (m_form != Form::Reader) {
        drawer()->close();
        return;
    }
    refreshReader();
}

// Reached only from refresh in the reader form, so m_books is set and has at least one page;
// `left` is the index of the spread's left page.
void BookContentView::refreshReader() {
    BookProvider& books = *m_books;
    const int left = books.currentPageIndex();
    const int count = static_cast<int>(books.bookContents().size());

    // A scroll is asked for only when there is a current hit with a character index. value(hit)
    // gives 0 for an index outside the list, and the scroll itself runs on a later turn of the
    // event loop.
    if (books.hasSearchResults() && books.currentSearchIndex() >= 0 &&
        books.currentSearchResultCharIndex()) {
        const int hit = books.currentSearchIndex();
        _scrollToSearchResult(books.searchResultContentIndices().value(hit),
                              *books.currentSearchResultCharIndex());
    }

    // Each pane sits on its side of the spread: even positions left, odd ones right.
    BookPagePane* leftPane = buildPageContent(left);
    // When buildPageContent gives null, the blank is shown instead: with 5 pages and left = 4,
    // position 5 is past the end and the right half stays blank.
    m_leftSlot->setCurrentWidget(leftPane ? static_cast<QWidget*>(leftPane) : m_leftBlank);
    BookPagePane* rightPane = buildPageContent(left + 1);
    m_rightSlot->setCurrentWidget(rightPane ? static_cast<QWidget*>(rightPane) : m_rightBlank);

    m_spreadLabel->setText(books.spreadLabel());
    // Worked: with 6 pages, left = 0 disables the previous button and left = 4 disables the next
    // one, since 4 + 2 < 6 is false.
    m_previousSpread->setEnabled(left > 0);
    m_nextSpread->setEnabled(left + 2 < count);

    m_resultsBar->setVisible(books.hasSearchResults());
    if (books.hasSearchResults()) {
        const auto hits = books.searchResultContentIndices().size();
        // The index is shown 1-based: with 3 hits and index 2 the label reads 3 of 3, and the
        // next-hit button is disabled because 2 < 3 - 1 is false.
        m_resultsLabel->setText(QString::number(books.currentSearchIndex() + 1) +
                                QStringLiteral(" dari ") + QString::number(hits) +
                                QStringLiteral(" hasil ditemukan"));
        m_previousHit->setEnabled(books.currentSearchIndex() >= 1);
        m_nextHit->setEnabled(books.currentSearchIndex() < hits - 1);
    }

    // The cache is told the spread before drawing ahead is asked for, so the ahead steps work from
    // the new position.
    _scrollControllers.keepAround(left, count);
    m_drawing->drawAheadAfterPaint();

    // The drawer is hidden: its entries wait until the spread is on the screen.
    if (m_spreadPainted) {
        syncDrawerEntries();
    }
}

// Does nothing while no provider is attached.
void BookContentView::syncDrawerEntries() {
    if (m_books) {
        m_tableOfContents->sync(*m_books);
    }
}

void BookContentView::layOutHiddenReader() {
    // At the size it will be shown at, so that its pages are laid out ahead at their own width.
    // A hidden widget gets no resize events: each layout down to the page slots runs by hand.
    m_readerForm->setGeometry(m_forms->contentsRect());
    QList<QWidget*> chain;
    // Walks up from the body (the parent of the left holder) to just below the reader form,
    // prepending as it goes, then puts the reader form in front, so the layouts run from the
    // outside in and each one gives its children their geometry before the inner one runs.
    for (QWidget* widget = m_leftSlot->parentWidget()->parentWidget();
         widget && widget != m_readerForm; widget = widget->parentWidget()) {
        chain.prepend(widget);
    }
    chain.prepend(m_readerForm);
    for (QWidget* widget : std::as_const(chain)) {
        if (QLayout* layout = widget->layout()) {
            layout->invalidate();
            layout->activate();
        }
    }
}

// Called by the scheduler for one step. The hidden reader is laid out again whenever the stack is
// visible and the reader form's size differs from the stack's contents.
bool BookContentView::drawShownPageStep() {
    if (m_forms->isVisible() && m_readerForm->size() != m_forms->contentsRect().size()) {
        layOutHiddenReader();
    }
    const QList<BookContentModel>& pages = m_books->bookContents();
    const int left = m_books->currentPageIndex();
    // One step per turn: drawing a page, then laying it out.
    for (int position = std::max(0, left); position <= left + 1 && position < pages.size();
         ++position) {
        const QString& content = pages.at(position).contentValue;
        BookPagePane* pane = _scrollControllers.value(position);
        // A pane counts as stale when it is missing or shows other content or another search
        // query; it is created if needed and filled, and the layout waits for the next step.
        if (!pane || !pane->isShowing(content, m_books->searchQuery())) {
            _scrollControllers.paneFor(position)->show(content, m_books->searchQuery());
            return true;
        }
        const int width = expectedPageWidth(position);
        // A width of 0 means the slot has no size yet, so the layout is skipped rather than done
        // at a wrong width; false is returned once both pages are filled and laid out.
        if (width > 0 && !pane->isLaidOutAt(width)) {
            pane->prepareLayout(width);
            return true;
        }
    }
    return false;
}

// Even positions go to the left slot and odd ones to the right. The reload callback holds only a
// QPointer and a copy of the book id, not the view, so a provider that is gone makes it do
// nothing. Being added to the stacked layout does not make the pane current; refreshReader chooses
// what is shown.
BookPagePane* BookContentView::makePane(int position) {
    QStackedLayout* slot = position % 2 == 0 ? m_leftSlot : m_rightSlot;
    const QPointer<BookProvider> books = m_books;
    const QString bookId = m_book.bookId;
    auto* pane = new BookPagePane([books, bookId] { return reloadBook(books, bookId); });
    pane->setObjectName(QStringLiteral("readerPane%1").arg(position));
    connect(pane->page(), &BookPageView::playVideoRequested, this,
            &BookContentView::_showVideoDialog);
    slot->addWidget(pane);
    return pane;
}

// Gives null for positions outside the pages. A pane with stale content or query is refilled and
// laid out right here, so after a new search the shown spread is redrawn in this call and not left
// to the scheduler.
BookPagePane* BookContentView::buildPageContent(int position) {
    const QList<BookContentModel>& pages = m_books->bookContents();
    if (position < 0 || position >= pages.size()) {
        return nullptr;
    }
    BookPagePane* pane = _scrollControllers.paneFor(position);
    if (!pane->isShowing(pages.at(position).contentValue, m_books->searchQuery())) {
        pane->show(pages.at(position).contentValue, m_books->searchQuery());
        pane->prepareLayout(expectedPageWidth(position));
    }
    return pane;
}

// Panes on one side all share that side's holder, so the width of the pane now shown there, once
// it has one, is reused for any position on that side.
int BookContentView::expectedPageWidth(int position) const {
    QStackedLayout* slot = position % 2 == 0 ? m_leftSlot : m_rightSlot;
    if (const auto* shown = qobject_cast<const BookPagePane*>(slot->currentWidget())) {
        if (shown->pageWidth() > 0) {
            return shown->pageWidth();
        }
    }
    const BookPagePane* pane = _scrollControllers.value(position);
    const QWidget* holder = slot->parentWidget();
    // A holder never laid out still has Qt's default width, not its own.
    return pane && holder && holder->testAttribute(Qt::WA_Resized) && holder->width() > 1
               ? pane->pageWidthWithin(holder->width())
               : 0;
}

// With no provider the page count is taken as 0.
QList<int> BookContentView::positionsAround(int left) const {
    return BookPaneCache::positionsAround(
        left, m_books ? static_cast<int>(m_books->bookContents().size()) : 0);
}

void BookContentView::onSpreadPainted() {
    // The drawer's entries are built once the first spread is on the screen.
    if (!m_spreadPainted && m_form == Form::Reader) {
        m_spreadPainted = true;
        syncDrawerEntries();
    }
}

// Only checks that each position around the shown spread has a pane showing the current content
// and search query; the layout width is not checked.
bool BookContentView::isAheadReady() const {
    if (!m_books || m_form != Form::Reader) {
        return false;
    }
    const QList<BookContentModel>& pages = m_books->bookContents();
    for (int position : positionsAround(m_books->currentPageIndex())) {
        const BookPagePane* pane = _scrollControllers.value(position);
        if (!pane || !pane->isShowing(pages.at(position).contentValue, m_books->searchQuery())) {
            return false;
        }
    }
    return true;
}

// Fills and lays out at most one stale pane per call, both in the same step unlike the shown
// spread. It answers false outside the reader form or when every position around is already
// current.
bool BookContentView::drawPageAheadStep() {
    if (!m_books || m_form != Form::Reader) {
        return false;
    }
    const QList<BookContentModel>& pages = m_books->bookContents();
    const int left = m_books->currentPageIndex();
    for (int position : positionsAround(left)) {
        BookPagePane* pane = _scrollControllers.value(position);
        const QString& content = pages.at(position).contentValue;
        if (pane && pane->isShowing(content, m_books->searchQuery())) {
            continue;
        }
        pane = _scrollControllers.paneFor(position);
        pane->show(content, m_books->searchQuery());
        pane->prepareLayout(expectedPageWidth(position));
        return true;
    }
    return false;
}

// Both parameters are taken by value so they stay alive across the co_await, and the QPointer is
// checked before the provider is used.
QCoro::Task<void> BookContentView::reloadBook(QPointer<BookProvider> books, QString bookId) {
    if (books) {
        co_await books->loadBookData(bookId);
    }
}

void BookContentView::_scrollToSearchResult(int position, int charIndex) {
    QPointer<BookContentView> self(this);
    // After the pages of this build are laid out.
    QTimer::singleShot(0, this, [self, position, charIndex] {
        if (!self || !self->m_books) {
            return;
        }
        BookPagePane* pane = self->_scrollControllers.value(position);
        const QList<BookContentModel>& pages = self->m_books->bookContents();
        if (!pane || !pane->isVisible() || position < 0 || position >= pages.size()) {
            return;
        }
        // The scroll is given the hit's character index and the length of the search text on that
        // page.
        pane->scrollToShare(charIndex, static_cast<int>(self->m_books->searchTextLength(position)));
    });
}

void BookContentView::_showVideoDialog(const QString& url) {
    if (Navigator* navigator = Navigator::of(this)) {
        // The dialog is shown without waiting for it to close; with no navigator nothing is shown.
        fireAndForget(navigator->showDialog(new VideoMaterialDialog(url)));
    }
}

// The running animation is stopped and restarted from the strip's current height, so a toggle in
// mid-animation turns back from there: closing at 30 px animates 30 to 0, and reopening goes 30 to
// 60.
void BookContentView::toggleSearch() {
    _isSearchVisible = !_isSearchVisible;
    m_searchToggle->setIcon(_isSearchVisible ? BookIcons::close(Qt::white)
                                             : BookIcons::search(Qt::white));
    m_searchToggle->setAccessibleName(_isSearchVisible ? QStringLiteral("Tutup pencarian")
                                                       : QStringLiteral("Cari"));
    m_searchStripAnimation->stop();
    if (_isSearchVisible) {
        // The strip is shown before it grows so every frame is visible; hiding waits for the
        // animation's finished handler.
        m_searchStrip->show();
    }
    m_searchStripAnimation->setStartValue(m_searchStrip->height());
    m_searchStripAnimation->setEndValue(_isSearchVisible ? kSearchStripHeight : 0);
    m_searchStripAnimation->start();
    if (_isSearchVisible) {
        m_searchField->setFocus();
        return;
    }
    // Closing also empties the field and clears the provider's search, and the provider's change
    // then hides the results bar.
    m_searchField->clear();
    if (m_books) {
        m_books->clearSearch();
    }
}

void BookContentView::turnSpread(int direction) {
    // A disabled button (first or last spread) ignores the click.
    (direction < 0 ? m_previousSpread : m_nextSpread)->click();
}

// Works only in the reader form, where refresh set the key; the entries are synced before opening,
// so they are current even before the first spread has been painted.
void BookContentView::openDrawer() {
    if (SideDrawer* drawer = _bookContentController.scaffoldKey) {
        syncDrawerEntries();
        drawer->open();
    }
}

void BookContentView::leave(bool clearingSearch) {
    if (m_books) {
        // A page turned just before leaving is sent now, not 800 ms later; a place that is
        // still not saved is said on the page below.
        Navigator* below = Navigator::of(this);
        fireAndForget(UnsavedPlaceNotice::flushAndTell(m_books, below));
    }
    // The back action passes false from the loading and empty forms, so the search is left alone
    // there.
    if (clearingSearch && m_books) {
        m_books->clearSearch();
    }
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

SideDrawer* BookContentView::drawer() const {
    return m_tableOfContents->drawer();
}

QList<CustomAccordion*> BookContentView::drawerEntries() const {
    return m_tableOfContents->entries();
}

// Left before right, with blank halves left out: on a last spread with an odd page count the list
// holds one pane.
QList<QAbstractScrollArea*> BookContentView::shownPanes() const {
    QList<QAbstractScrollArea*> panes;
    for (BookPagePane* pane : {leftPane(), rightPane()}) {
        if (pane) {
            panes.append(pane);
        }
    }
    return panes;
}

BookPagePane* BookContentView::leftPane() const {
    // qobject_cast gives null while the slot shows its blank widget.
    return qobject_cast<BookPagePane*>(m_leftSlot->currentWidget());
}

BookPagePane* BookContentView::rightPane() const {
    return qobject_cast<BookPagePane*>(m_rightSlot->currentWidget());
}

} // namespace velora
