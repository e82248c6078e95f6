/*
 * Builds the home tab inside a pull-to-refresh area: a header, a menu of four buttons, a slot for
 * the banner carousel, and a ListLoadView holding up to four card rows. The constructor only lays
 * out the widgets. attach, queued for the event loop, reads the auth, user, book, exam and media
 * state from AppScope, wires their changed signals to updateHeader or rebuild, and draws once. A
 * second queued step then fetches banners, notifications and user detail. rebuild keeps the
 * carousel in step with the banners and redraws the rows only when the lists behind them differ
 * from the last drawing.
 */
#include "features/main/home/views/home_view.h"

#include "core/async/fire_and_forget.h"
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "core/ui/navigator.h"
#include "features/book/widgets/last_read_card.h"
#include "features/book/widgets/recommended_book_card.h"
#include "features/main/failed_list_reload.h"
#include "features/main/home/widgets/carousel.h"
#include "features/main/home/widgets/home_header.h"
#include "features/main/home/widgets/menu_button.h"
#include "features/main/last_read_books.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/book_provider.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/providers/media_provider.h"
#include "presentation/providers/user_provider.h"
#include "presentation/widgets/card_row_section.h"
#include "presentation/widgets/exam_card.h"
#include "presentation/widgets/list_load_view.h"
#include "presentation/widgets/pull_to_refresh_area.h"

#include <QTimer>
#include <QVBoxLayout>

namespace velora {

namespace {
const QColor kRefreshBlue(0xFF366CF6);

// Shows at most limit exams: 14 exams with a limit of 10 give the first 10 cards, and mid returns
// fewer when the list is shorter. An empty list gives null, so the caller leaves the row out.
CardRowSection* examRow(const QString& title, const QString& subtitle,
                        const QList<ExamModel>& exams, qsizetype limit) {
    if (exams.isEmpty()) {
        return nullptr;
    }
    auto* row = new CardRowSection(title, subtitle);
    for (const ExamModel& exam : exams.mid(0, limit)) {
        row->addCard(new ExamCard(exam));
    }
    return row;
}
} // namespace

HomeView::HomeView(QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(QStringLiteral("Beranda"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The pull callback becomes a no-op once the page is destroyed.
    QPointer<HomeView> self(this);
    m_scroll = new PullToRefreshArea([self]() -> QCoro::Task<void> {
        // The indicator closes at once; the rows redraw as the loads notify.
        if (self) {
            self->_refresh();
        }
        co_return;
    });
    m_scroll->setIndicatorColor(kRefreshBlue);
    layout->addWidget(m_scroll);

    auto* column = new QWidget;
    auto* regions = new QVBoxLayout(column);
    // The bottom margin and the spacings put kRegionGap (20) between the regions and after the
    // last one.
    regions->setContentsMargins(0, 0, 0, kRegionGap);
    regions->setSpacing(0);
    regions->addWidget(_buildHeader());
    regions->addSpacing(kRegionGap);
    regions->addWidget(_buildMenu());
    regions->addSpacing(kRegionGap);
    // _buildCarousel creates and removes the carousel later. This layout keeps its place between
    // the menu and the rows while it is absent.
    m_carouselSlot = new QVBoxLayout();
    m_carouselSlot->setContentsMargins(20, 0, 20, 0);
    regions->addLayout(m_carouselSlot);
    regions->addSpacing(kRegionGap);
    QPointer<HomeView> page(this);
    // The rows view gets an empty-braced config. Its retry callback restarts every failed list.
    m_list = new ListLoadView({}, [page] {
        if (page) {
            page->retryFailedLoads();
        }
    });
    regions->addWidget(m_list);
    regions->addStretch(1);
    m_scroll->setWidget(column);

    // The state objects are found once the page sits in the window.
    QTimer::singleShot(0, this, &HomeView::attach);
}

QWidget* HomeView::_buildHeader() {
    m_header = new HomeHeader;
    // Capturing this is enough here, because this is the connection's context, so Qt drops the
    // connection when the page is destroyed.
    connect(m_header, &HomeHeader::notificationsRequested, this,
            [this] { open(AppRoutes::notification); });
    connect(m_header, &HomeHeader::searchRequested, this, [this] { open(AppRoutes::search); });
    return m_header;
}

QWidget* HomeView::_buildMenu() {
    auto* menu = new QWidget;
    menu->setObjectName(QStringLiteral("homeMenu"));
    auto* row = new QHBoxLayout(menu);
    row->setContentsMargins(20, 0, 20, 0);
    // The last two buttons pass true and an empty action; the first two open routes.
    m_menuButtons = {
        new MenuButton(QStringLiteral("Materi Kuliah"), QStringLiteral("assets/icons/material.png"),
                       false, [this] { open(AppRoutes::book); }),
        new MenuButton(QStringLiteral("Latihan Soal"), QStringLiteral("assets/icons/exam.png"),
                       false, [this] { open(AppRoutes::exam); }),
        new MenuButton(QStringLiteral("Artikel"), QStringLiteral("assets/icons/article.png"), true,
                       [] {}),
        new MenuButton(QStringLiteral("Store"), QStringLiteral("assets/icons/store.png"), true,
                       [] {}),
    };
    // Spread evenly: equal room around each button.
    row->addStretch(1);
    for (MenuButton* button : std::as_const(m_menuButtons)) {
        row->addWidget(button, 0, Qt::AlignTop);
        row->addStretch(1);
    }
    return menu;
}

void HomeView::attach() {
    AppScope* scope = AppScope::of(this);
    if (!scope) {
        return;
    }
    StateHost& state = scope->state();
    m_auth = &state.read<AuthProvider>();
    m_user = &state.read<UserProvider>();
    m_books = &state.read<BookProvider>();
    m_exams = &state.read<ExamProvider>();
    m_media = &state.read<MediaProvider>();
    // The header depends only on auth and user data. The rows and the carousel depend on books,
    // exams and media.
    connect(m_auth, &AuthProvider::changed, this, &HomeView::updateHeader);
    connect(m_user, &UserProvider::changed, this, &HomeView::updateHeader);
    connect(m_books, &BookProvider::changed, this, &HomeView::rebuild);
    connect(m_exams, &ExamProvider::changed, this, &HomeView::rebuild);
    connect(m_media, &MediaProvider::changed, this, &HomeView::rebuild);
    updateHeader();
    rebuild();
    reloadFailedEmptyLists();
    // Queued for a later event loop turn, after attach has drawn from the current state.
    QTimer::singleShot(0, this, &HomeView::_fetchAfterFirstFrame);
}

void HomeView::_fetchAfterFirstFrame() {
    // QPointer fields become null if a provider is destroyed, so each one is checked before use.
    if (!m_media || !m_user || !m_auth) {
        return;
    }
    fireAndForget(m_media->fetchMedia());
    fireAndForget(m_user->fetchNotifications());
    // User detail needs an id, so it is fetched only while someone is signed in.
    if (const auto& user = m_auth->user()) {
        fireAndForget(m_user->fetchUserDetail(user->userId));
    }
}

void HomeView::_refresh() {
    // Unlike the activity page, this also refetches reading sessions, notifications and user
    // detail. Banners are not refetched.
    if (!m_books || !m_exams || !m_user || !m_auth) {
        return;
    }
    const std::optional<UserModel> user = m_auth->user();
    fireAndForget(m_books->fetchBooks());
    if (user) {
        fireAndForget(m_books->fetchBookReadSessions(user->userId));
    }
    fireAndForget(m_exams->fetchAllExams());
    fireAndForget(m_user->fetchNotifications());
    if (user) {
        fireAndForget(m_user->fetchUserDetail(user->userId));
    }
}

void HomeView::open(const QString& route) {
    // Without a navigator above the page, the tap does nothing.
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pushNamed(route);
    }
}

void HomeView::updateHeader() {
    if (!m_auth || !m_user) {
        return;
    }
    const auto& user = m_auth->user();
    const auto& detail = m_user->userDetail();
    // The pointers are null when there is no signed-in user or no loaded detail.
    m_header->showUser(user ? &*user : nullptr, detail ? &*detail : nullptr);
    m_header->setUnreadCount(m_user->unreadNotifications().size());
}

bool HomeView::isLoading() const {
    // Dereferences all three providers without checks. rebuild calls it only after checking them.
    return m_books->isLoading() || m_exams->isLoading() || m_media->isLoading();
}

HomeView::RowsSource HomeView::rowsSource() const {
    // Media is left out, so a banner change goes through _buildCarousel and never redraws the
    // rows.
    return {m_books->books(), m_books->readingPlaces(), m_exams->exams(),
            m_exams->inProgressExams()};
}

void HomeView::retryFailedLoads() {
    if (m_books && m_exams && m_auth) {
        // With Every, the submissions count anyway, so a retry reloads the exam lists if any of
        // the three failed.
        reloadFailedLists(*m_books, *m_exams, m_auth, FailedLists::Every, Submissions::NotShown);
    }
}

void HomeView::reloadFailedEmptyLists() {
    if (m_books && m_exams && m_auth) {
        // With NotShown, a failed and empty submissions list alone does not trigger an exam reload
        // when the page opens, because no row draws from it.
        reloadFailedLists(*m_books, *m_exams, m_auth, FailedLists::OnlyEmpty,
                          Submissions::NotShown);
    }
}

void HomeView::rebuild() {
    if (!m_books || !m_exams || !m_media) {
        return;
    }
    // The carousel updates on every notification, before the row comparison and apart from it.
    _buildCarousel();
    RowsSource source = rowsSource();
    // A media-only change leaves all four lists equal, so the row cards are kept and only the
    // status and skeletons update.
    if (!m_drawnFrom || source != *m_drawnFrom) {
        m_drawnFrom = std::move(source);
        auto* view = new QWidget;
        auto* layout = new QVBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_rows.clear();
        const QList<CardRowSection*> built{_buildLastReadSection(), _buildRecommendedBookSection(),
                                           _buildRecommendedExamSection(),
                                           _buildInProgressExamSection()};
        // The gap goes before each slot after the first even when that slot's row is null. If the
        // first row is missing, the rows still start with a gap.
        for (qsizetype i = 0; i < built.size(); ++i) {
            if (i > 0) {
                layout->addSpacing(kRegionGap);
            }
            if (built[i]) {
                layout->addWidget(built[i]);
                m_rows << built[i];
            }
        }
        // The old rows go later: the notification may come from inside one of their cards.
        m_list->setRows(view);
    }
    // Neither the media load nor the submissions load is part of the status, so their failures do
    // not put the rows into a failed state.
    const ListLoadStatus status =
        ListLoadStatus::allOf({&m_books->booksLoad(), &m_books->readSessionsLoad(),
                               &m_exams->examsLoad(), &m_exams->sessionsLoad()});
    m_list->showStatus(status, !m_rows.isEmpty());
    // Media loading counts too, so the rows shimmer while banners load.
    const bool loading = isLoading();
    for (CardRowSection* row : std::as_const(m_rows)) {
        row->setSkeleton(loading);
    }
    if (m_carousel) {
        m_carousel->setSkeleton(loading);
    }
}

// There are three cases. No banners removes the carousel and deletes it later. The first banners
// create it. Any later list goes to setMedia, which decides whether anything changed.
void HomeView::_buildCarousel() {
    const QList<MediaModel>& media = m_media->media();
    if (media.isEmpty()) {
        if (m_carousel) {
            // It is hidden and taken out of the layout so the slot collapses at once. deleteLater
            // defers the deletion to the event loop.
            m_carousel->hide();
            m_carouselSlot->removeWidget(m_carousel);
            m_carousel->deleteLater();
            m_carousel = nullptr;
        }
        return;
    }
    if (!m_carousel) {
        // The new carousel gets its media in the constructor, so setMedia is not called on this
        // path.
        m_carousel = new Carousel(media);
        m_carouselSlot->addWidget(m_carousel);
        return;
    }
    m_carousel->setMedia(media);
}

CardRowSection* HomeView::_buildLastReadSection() {
    // Limited to kLastReadLimit (5) cards, where the activity page passes no limit.
    const QList<LastReadBooks::Card> cards = LastReadBooks::of(
        m_books->books(), m_books->readingPlaces(), kLastReadLimit, kSkippedSessionLog);
    if (cards.isEmpty()) {
        return nullptr;
    }
    auto* row = new CardRowSection(QStringLiteral("Terakhir dibaca"),
                                   QStringLiteral("Mulai lanjutkan bacaan terakhirmu yuk!"));
    for (const auto& [book, session] : cards) {
        row->addCard(new LastReadCard(book, session));
    }
    return row;
}

CardRowSection* HomeView::_buildRecommendedBookSection() {
    // The books that unopened returns for these reading places, up to kRowLimit (10).
    const QList<BookModel> books =
        LastReadBooks::unopened(m_books->books(), m_books->readingPlaces(), kRowLimit);
    if (books.isEmpty()) {
        return nullptr;
    }
    auto* row = new CardRowSection(QStringLiteral("Rekomendasi Materi"),
                                   QStringLiteral("Cari materi yang kamu butuhkan disini"));
    for (const BookModel& book : books) {
        row->addCard(new RecommendedBookCard(book));
    }
    return row;
}

CardRowSection* HomeView::_buildRecommendedExamSection() {
    return examRow(QStringLiteral("Rekomendasi Latihan"),
                   QStringLiteral("Cari latihan soal yang kamu inginkan disini"), m_exams->exams(),
                   kRowLimit);
}

CardRowSection* HomeView::_buildInProgressExamSection() {
    return examRow(QStringLiteral("Lanjutkan Latihan"),
                   QStringLiteral("Selesaikan latihan yang sudah kamu mulai!"),
                   m_exams->inProgressExams(), kRowLimit);
}

} // namespace velora
