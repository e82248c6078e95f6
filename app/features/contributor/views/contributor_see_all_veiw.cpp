/*
 * Builds a paged list of one team's contributors: an app bar with back and search actions, a swipe
 * pager of grid pages, and a bottom bar with Prev, a page indicator and Next. The constructor lays
 * out the widgets and defers attach to the event loop. attach reads the team from the route
 * argument, sets the title and subscribes to the provider, whose every change runs rebuildPages.
 * rebuildPages refills m_members and gives the pager one lazy builder per page. Index changes from
 * the pager come back through setCurrentPage, and refreshBar keeps the indicator and button
 * handlers in step with m_currentPageIndex and the page count.
 */
#include "features/contributor/views/contributor_see_all_veiw.h"

#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "features/contributor/views/contributor_view.h"
#include "features/contributor/widgets/contributor_grid_page.h"
#include "presentation/providers/contributor_provider.h"
#include "presentation/widgets/paged_grid_rule.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/swipe_page_view.h"
#include "presentation/widgets/themed_label.h"
#include "presentation/widgets/vertical_scroll_column.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velora {

namespace {
// Prev and Next share one fixed width, so the indicator sits between two equal stretches.
constexpr int kBarButtonWidth = 110;
}

ContributorSeeAllVeiw::ContributorSeeAllVeiw(QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The team is not known yet, so the empty string falls through titleOf to the plain title
    // until attach sets the real one.
    m_appBar = new PatternAppBar(titleOf(QString()), PatternAppBar::Leading::Back, this);
    QToolButton* search =
        m_appBar->addAction(ContributorView::kSearchIcon, ContributorView::kSearchName);
    connect(search, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pushNamed(AppRoutes::contributorSearch);
        }
    });
    column->addWidget(m_appBar);

    m_pager = new SwipePageView(this);
    // Vertical wheel movement does not turn pages, so it stays free for each page's vertical
    // scroll column.
    m_pager->setVerticalWheelTurnsPages(false);
    m_pager->setTurnAnimation(kTurnMs, QEasingCurve::InOutCubic);
    // Swipes and animated turns both report here, so m_currentPageIndex follows the pager rather
    // than being set by the buttons.
    connect(m_pager, &SwipePageView::currentIndexChanged, this,
            &ContributorSeeAllVeiw::setCurrentPage);
    column->addWidget(m_pager, 1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 8, 16, 12);
    m_prev = new PrimaryButton(QStringLiteral("Prev"), {}, kBarButtonWidth, 8, this);
    m_indicator = new ThemedLabel(
        QString(), [](const AppTheme& theme) { return theme.bodyLarge; }, this);
    m_indicator->setAlignment(Qt::AlignCenter);
    m_next = new PrimaryButton(QStringLiteral("Next"), {}, kBarButtonWidth, 8, this);
    bar->addWidget(m_prev);
    bar->addStretch(1);
    bar->addWidget(m_indicator);
    bar->addStretch(1);
    bar->addWidget(m_next);
    column->addLayout(bar);

    // Fills the indicator and button handlers from the still empty member list before the provider
    // is attached.
    refreshBar();
    // Deferred to the next event loop turn so the widget has been placed where AppScope::of and
    // the route settings can find it.
    QTimer::singleShot(0, this, &ContributorSeeAllVeiw::attach);
}

// Lower-cases the team before comparing it with the provider's team constants; any other value,
// including an empty one, gets the plain title.
QString ContributorSeeAllVeiw::titleOf(const QString& team) {
    const QString value = team.toLower();
    if (value == ContributorProvider::kLecturerTeam) {
        return QStringLiteral("Kontributor Dosen");
    }
    if (value == ContributorProvider::kVeloraTeam) {
        return QStringLiteral("Kontributor VELORA");
    }
    return QStringLiteral("Kontributor");
}

int ContributorSeeAllVeiw::pageCount() const {
    return PagedGridRule::pageCount(m_members.size(), kPageSize);
}

void ContributorSeeAllVeiw::attach() {
    // Runs at most once: a set provider means it already attached. Without an AppScope it returns,
    // and this is its only call.
    if (m_provider || !AppScope::of(this)) {
        return;
    }
    if (const RouteSettings* settings = Navigator::settingsOf(this)) {
        // A missing or non-string argument leaves m_team empty, so the title stays plain and
        // contributorsOfTeam is asked for an empty team.
        if (const QString* team = AppRoutes::argumentAs<QString>(settings->argument)) {
            m_team = *team;
        }
    }
    m_appBar->setTitle(titleOf(m_team));

    m_provider = &AppScope::read<ContributorProvider>(this);
    connect(m_provider, &ContributorProvider::changed, this, &ContributorSeeAllVeiw::rebuildPages);
    rebuildPages();
}

void ContributorSeeAllVeiw::rebuildPages() {
    if (!m_provider) {
        return;
    }
    // Each provider change replaces the member list and every page builder.
    m_members = m_provider->contributorsOfTeam(m_team);
    const int count = pageCount();
    QList<SwipePageView::PageBuilder> builders;
    for (int page = 0; page < count; ++page) {
        // Builders capture `this` and read m_members only when the pager runs them, so a page is
        // built from the latest list. The max with 0 keeps the slice length from going negative.
        builders.append([this, page]() -> QWidget* {
            const qsizetype start = PagedGridRule::pageStart(page, kPageSize);
            const qsizetype end = PagedGridRule::pageEnd(page, kPageSize, m_members.size());
            auto* scroll = new VerticalScrollColumn(0);
            scroll->column()->addWidget(new ContributorGridPage(
                m_members.mid(start, std::max<qsizetype>(0, end - start)), scroll->content()));
            scroll->column()->addStretch(1);
            return scroll;
        });
    }
    // Keeps the index on a page that still exists when the list shrinks: on index 2 with the list
    // now 2 pages long, it becomes 1.
    m_currentPageIndex = std::min(m_currentPageIndex, count - 1);
    m_pager->setPages(builders, m_currentPageIndex);
    refreshBar();
}

void ContributorSeeAllVeiw::setCurrentPage(int index) {
    m_currentPageIndex = index;
    refreshBar();
}

void ContributorSeeAllVeiw::refreshBar() {
    const int count = pageCount();
    // Example: index 0 of 3 pages shows "1 / 3 halaman", clears Prev and lets Next animate to
    // index 1.
    m_indicator->setText(QString::number(m_currentPageIndex + 1) + QStringLiteral(" / ") +
                         QString::number(count) + QStringLiteral(" halaman"));
    if (m_currentPageIndex >= 1) {
        // The handlers read m_currentPageIndex when pressed, not when set here, and setCurrentPage
        // re-runs this after every turn.
        m_prev->setOnPressed([this] { m_pager->animateToPage(m_currentPageIndex - 1); });
    } else {
        m_prev->setOnPressed({});
    }
    if (m_currentPageIndex < count - 1) {
        m_next->setOnPressed([this] { m_pager->animateToPage(m_currentPageIndex + 1); });
    } else {
        m_next->setOnPressed({});
    }
}

} // namespace velora
