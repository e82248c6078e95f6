/*
 * Builds the books entry page as a stack of bodies (loading, empty, first-load failure, and a
 * pull-to-refresh scroll holding the section column) and switches among them from the state of
 * `BookProvider`. The constructor lays out the bar and the stack, then defers `attach` by one
 * event-loop turn. `attach` reads the providers, connects `rebuild` to every `changed`, and
 * fetches books when none are held. `rebuild` picks the body from the book load, works out
 * `Sections` with `sectionsOf`, and rebuilds the section column only when `keyOf` differs from the
 * key of the column already shown. Replaced columns and failure views are hidden and deleted
 * later, not at once.
 */
#include "features/book/main_book/views/main_book_view.h"

#include "core/async/fire_and_forget.h"
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "features/book/widgets/book_category_card.h"
#include "features/book/widgets/book_icons.h"
#include "features/book/widgets/cover_tile.h"
#include "features/book/widgets/last_read_card.h"
#include "features/book/widgets/recommended_book_card.h"
#include "features/book/widgets/section_header.h"
#include "features/main/last_read_books.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/book_provider.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/card_row_section.h"
#include "presentation/widgets/empty_state_view.h"
#include "presentation/widgets/max_extent_grid_layout.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/pull_to_refresh_area.h"
#include "presentation/widgets/refresh_failed_bar.h"
#include "presentation/widgets/retry_message_view.h"
#include "presentation/widgets/shimmer_box.h"
#include "presentation/widgets/text_link_button.h"

#include <QDebug>
#include <QFontMetrics>
#include <QSet>
#include <QStackedWidget>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace velora {

namespace {

// Width and gap handed to `MaxExtentGridLayout` for the category grid; the height of its cells
// comes from `categoryCellHeight`.
constexpr int kCategoryCellWidth = 175;
constexpr int kCategoryGap = 16;

} // namespace

MainBookView::MainBookView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("mainBookView"));
    setAccessibleName(QStringLiteral("Materi Kuliah"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Callbacks stored in child widgets capture this guard, not `this`, so each one checks that
    // the page still exists before touching it.
    QPointer<MainBookView> self(this);
    m_appBar =
        new PatternAppBar(QStringLiteral("Materi Kuliah"), PatternAppBar::Leading::Back, this);
    m_appBar->addAction(BookIcons::search(Qt::white), QStringLiteral("Cari"), [self] {
        if (Navigator* navigator = self ? Navigator::of(self) : nullptr) {
            navigator->pushNamed(AppRoutes::search);
        }
    });
    column->addWidget(m_appBar);

    m_body = new QStackedWidget(this);
    m_loading = new RetryMessageView(QString(), {}, true, m_body);
    m_empty =
        new EmptyStateView(EmptyStateView::kNoDataPicture, EmptyStateView::kNoDataPictureHeight,
                           QStringLiteral("Belum ada Aktivitas"), m_body);
    // The pull awaits `fetchBooks`, so it lasts as long as the reload does. Before `attach` has
    // run, `m_books` is null and the pull ends at once.
    m_scroll = new PullToRefreshArea([self]() -> QCoro::Task<void> {
        if (self && self->m_books) {
            co_await self->m_books->fetchBooks();
        }
    });
    auto* content = new QWidget;
    m_scrollColumn = new QVBoxLayout(content);
    m_scroll->setWidget(content);
    m_scrollColumn->setContentsMargins(16, 16, 16, 16);
    // The bar is the first widget of the scroll column (index 0), which is why `rebuild` inserts
    // the sections at index 1. A press runs whichever retry `showReloadFailure` stored last, and
    // does nothing if none was stored.
    m_reloadFailed = new RefreshFailedBar(
        [self] {
            if (self && self->m_reloadRetry) {
                self->m_reloadRetry();
            }
        },
        content);
    m_reloadFailed->hide();
    m_scrollColumn->addWidget(m_reloadFailed);
    m_body->addWidget(m_loading);
    m_body->addWidget(m_empty);
    m_body->addWidget(m_scroll);
    // The loading body stays until `attach` and `rebuild` pick another one.
    m_body->setCurrentWidget(m_loading);
    column->addWidget(m_body, 1);

    // The page is built before the navigator holds it; the catalogue is read once it does.
    QTimer::singleShot(0, this, &MainBookView::attach);
}

void MainBookView::attach() {
    // A set `m_books` means `attach` has already run; without an `AppScope` above the page there
    // are no providers to read.
    if (m_books || !AppScope::of(this)) {
        return;
    }
    m_books = &AppScope::read<BookProvider>(this);
    m_auth = &AppScope::read<AuthProvider>(this);
    connect(m_books, &BookProvider::changed, this, &MainBookView::rebuild);
    // Builds once right away, so the page shows what the provider already holds and not only later
    // changes.
    rebuild();
    // Only an empty catalogue starts a fetch here; a catalogue that is already held is shown as it
    // is and reloads on a pull.
    if (m_books->books().isEmpty()) {
        fireAndForget(m_books->fetchBooks());
    }
}

QWidget* MainBookView::sectionsView() const {
    // `m_sections` stays set while a message body is shown, so the current body of the stack
    // decides the result.
    return m_body->currentWidget() == m_scroll ? m_sections : nullptr;
}

MainBookView::Sections MainBookView::sectionsOf(const QList<BookModel>& books,
                                                const QList<BookReadSessionModel>& sessions,
                                                const QList<BookCategoryModel>& categories,
                                                const std::optional<QString>& majorId) {
    Sections sections;
    sections.lastRead = LastReadBooks::of(
        books, sessions, std::nullopt,
        QStringLiteral("Peringatan: Sesi tidak ditemukan untuk buku di aktivitas ID: "));
    // Books with no read session, capped at `kRecommendedLimit` (5).
    sections.recommended = LastReadBooks::unopened(books, sessions, kRecommendedLimit);
    // With no major, or an empty one, no category is kept, so `categorySection` returns null and
    // the grid is left out.
    if (majorId && !majorId->isEmpty()) {
        for (const BookCategoryModel& category : categories) {
            // Keeps catalogue order and stops adding at `kCategoryLimit`: for example, 9
            // categories of the major give the first 6.
            if (category.majorId == *majorId && sections.categories.size() < kCategoryLimit) {
                sections.categories << category;
            }
        }
    }
    return sections;
}

RetryMessageView* MainBookView::failureView() const {
    // Null when no failure view exists yet or another body is in front.
    return m_failure && m_body->currentWidget() == m_failure ? m_failure.data() : nullptr;
}

void MainBookView::showFailure(const QString& sentence) {
    // A new view is made only when the sentence differs; the same error reported again brings the
    // existing view forward.
    if (!m_failure || m_failure->text() != sentence) {
        QPointer<MainBookView> self(this);
        auto* failure = new RetryMessageView(
            sentence,
            [self] {
                // The retry only re-fetches; the result reaches the page through `changed` and
                // `rebuild`.
                if (self && self->m_books) {
                    fireAndForget(self->m_books->fetchBooks());
                }
            },
            false, m_body);
        m_body->addWidget(failure);
        if (m_failure) {
            // Later: its button may be the one whose press led here.
            m_failure->hide();
            m_failure->deleteLater();
        }
        m_failure = failure;
    }
    m_body->setCurrentWidget(m_failure);
}

// Checks the book load, then categories, then read sessions; only the first one with an error is
// shown, and its own fetch becomes the retry.
void MainBookView::showReloadFailure() {
    QPointer<BookProvider> books = m_books;
    QPointer<AuthProvider> auth = m_auth;
    std::optional<QString> failure;
    if ((failure = m_books->booksLoad().error())) {
        m_reloadRetry = [books] {
            if (books) {
                fireAndForget(books->fetchBooks());
            }
        };
    } else if ((failure = m_books->categoriesLoad().error())) {
        m_reloadRetry = [books] {
            if (books) {
                fireAndForget(books->fetchBookCategories());
            }
        };
    } else if ((failure = m_books->readSessionsLoad().error())) {
        // The session retry looks up the signed-in user's id when it is pressed; with no user, or
        // with either provider gone, it does nothing.
        m_reloadRetry = [books, auth] {
            if (books && auth && auth->user()) {
                fireAndForget(books->fetchBookReadSessions(auth->user()->userId));
            }
        };
    }
    if (failure) {
        m_reloadFailed->setFailure(*failure);
    }
    // With no failed load the bar hides.
    m_reloadFailed->setVisible(failure.has_value());
}

void MainBookView::rebuild() {
    if (!m_books) {
        return;
    }
    // The book load decides the page: loading and failed are never shown as "nothing there",
    // and the sections stay when a reload of any of their lists fails.
    const LoadState& load = m_books->booksLoad();
    // With no books the load alone picks the body. Not started or loading shows the spinner,
    // failed shows the failure view with its error, and succeeded shows the empty state.
    if (m_books->books().isEmpty()) {
        if (load.isLoading() || (!load.hasFailed() && !load.hasSucceeded())) {
            m_body->setCurrentWidget(m_loading);
        } else if (load.hasFailed()) {
            showFailure(*load.error());
        } else {
            m_body->setCurrentWidget(m_empty);
        }
        return;
    }
    // Only reached with books in hand, so a failed reload shows as the bar above the old sections
    // and not as the failure page.
    showReloadFailure();
    const std::optional<UserModel>& user = m_auth->user();
    const Sections sections =
        sectionsOf(m_books->books(), m_books->readingPlaces(), m_books->bookCategories(),
                   user ? user->majorId : std::nullopt);
    // While the catalogue loads, the cards are drawn as skeletons. The flag is part of the key, so
    // the end of loading always rebuilds the column.
    const bool skeleton = m_books->catalogue().isLoading();
    // The window width is part of the key, so a rebuild at another width builds a fresh column.
    const QString key = keyOf(sections, skeleton, window()->width());
    // Same key: the existing cards stay, so a provider change that alters nothing shown does not
    // recreate the widgets.
    if (m_sections && key == m_shownKey) {
        m_body->setCurrentWidget(m_scroll);
        return;
    }
    m_shownKey = key;
    m_showsSkeleton = skeleton;
    // The new column is built before the old one is removed, so the scroll area never shows an
    // empty gap.
    QWidget* built = buildSections(sections, m_showsSkeleton);
    if (m_sections) {
        // Later: a card of the old column may be the one whose tap led here.
        m_sections->hide();
        m_sections->deleteLater();
    }
    m_sections = built;
    // Index 1 places the column below the reload failure bar.
    m_scrollColumn->insertWidget(1, m_sections);
    m_body->setCurrentWidget(m_scroll);
}

// Lists everything the cards display, in order, so any visible change gives a different key. For
// example, cards at width 1280 with no last-read books, one recommended book (id b1, title T,
// thumbnail x) and no categories give the parts cards, 1280, |, b1, T, x, |. The "|" marks keep
// one list's entries from being read as the next list's.
QString MainBookView::keyOf(const Sections& sections, bool skeleton, int screenWidth) {
    QStringList parts{skeleton ? QStringLiteral("skeleton") : QStringLiteral("cards"),
                      QString::number(screenWidth)};
    for (const auto& [book, session] : sections.lastRead) {
        parts << book.bookId << book.bookTitle << book.thumbnail << book.totalPages
              << QString::number(session.currentPageNumber)
              << session.updatedAt.toString(Qt::ISODateWithMs);
    }
    parts << QStringLiteral("|");
    for (const BookModel& book : sections.recommended) {
        parts << book.bookId << book.bookTitle << book.thumbnail;
    }
    parts << QStringLiteral("|");
    for (const BookCategoryModel& category : sections.categories) {
        parts << category.bookCategoryId << category.bookCategoryName
              << category.thumbnail.value_or(QString());
    }
    // Parts are joined with a control character, so ids and titles that contain ordinary
    // separators cannot run together into the same key.
    return parts.join(QChar(0x1F));
}

QWidget* MainBookView::buildSections(const Sections& sections, bool skeleton) {
    // The holder is parented to the scroll content right away, so it has an owner before it is
    // inserted into the column.
    auto* holder = new QWidget(m_scroll->widget());
    holder->setObjectName(QStringLiteral("bookSections"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSectionGap);
    // Fixed order: last read, then recommended, then categories. A section with nothing to show
    // returns null and is left out.
    for (QWidget* section :
         {lastReadSection(sections, skeleton), recommendedSection(sections, skeleton),
          categorySection(sections, skeleton)}) {
        if (section) {
            // The sections are created without a parent; giving them to the holder means deleting
            // the holder deletes them too.
            section->setParent(holder);
            column->addWidget(section);
        }
    }
    // The stretch keeps the sections at the top when they are shorter than the view.
    column->addStretch(1);
    return holder;
}

QWidget* MainBookView::lastReadSection(const Sections& sections, bool skeleton) {
    if (sections.lastRead.isEmpty()) {
        return nullptr;
    }
    auto* section = new CardRowSection(
        new SectionHeader(QStringLiteral("Terakhir dibaca"),
                          QStringLiteral("Mulai lanjutkan bacaan terakhirmu yuk!")));
    section->setObjectName(QStringLiteral("lastReadSection"));
    // One card per pair, in the order of `sections.lastRead`.
    for (const auto& [book, session] : sections.lastRead) {
        section->addCard(new LastReadCard(book, session));
    }
    section->setSkeleton(skeleton);
    return section;
}

QWidget* MainBookView::recommendedSection(const Sections& sections, bool skeleton) {
    if (sections.recommended.isEmpty()) {
        return nullptr;
    }
    auto* section = new CardRowSection(
        new SectionHeader(QStringLiteral("Rekomendasi Materi"),
                          QStringLiteral("Cari materi yang kamu butuhkan disini")));
    section->setObjectName(QStringLiteral("recommendedSection"));
    for (const BookModel& book : sections.recommended) {
        section->addCard(new RecommendedBookCard(book));
    }
    section->setSkeleton(skeleton);
    return section;
}

int MainBookView::categoryCellHeight() {
    // Two lines of the small title text (14, medium) plus room for the picture and the name.
    const AppTheme& theme = AppTheme::current();
    const QFontMetrics metrics(theme.font(TextStyle{theme.titleMedium.color, 14, QFont::Medium}));
    // For example, a line spacing of 20 gives 2 × 20 + 190 = 230 pixels per cell.
    return 2 * metrics.lineSpacing() + 190;
}

QWidget* MainBookView::categorySection(const Sections& sections, bool skeleton) {
    if (sections.categories.isEmpty()) {
        return nullptr;
    }
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("categorySection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new SectionHeader(QStringLiteral("Materi"), QString(), section);
    auto* seeAll = new TextLinkButton(QStringLiteral("Lihat Semua"));
    QPointer<MainBookView> self(this);
    // The section is the context object, so the link is disconnected when the section is deleted.
    // The navigator is looked up from the page at click time.
    connect(seeAll, &QPushButton::clicked, section, [self] {
        if (Navigator* navigator = self ? Navigator::of(self) : nullptr) {
            navigator->pushNamed(AppRoutes::bookCategory);
        }
    });
    header->setTrailing(seeAll);
    column->addWidget(header);
    auto* gridHolder = new QWidget(section);
    auto* grid = new MaxExtentGridLayout(kCategoryCellWidth, kCategoryGap, gridHolder);
    grid->setContentsMargins(0, 0, 0, 0);
    // Every cell shares one height, so names of one or two lines keep the rows even.
    grid->setCellHeight(categoryCellHeight());
    for (const BookCategoryModel& category : sections.categories) {
        // A skeleton still uses one placeholder per category, so the grid has as many cells as the
        // finished one.
        if (skeleton) {
            grid->addWidget(new ShimmerBox(gridHolder));
        } else {
            grid->addWidget(new BookCategoryCard(category, gridHolder));
        }
    }
    column->addWidget(gridHolder);
    return section;
}

} // namespace velora
