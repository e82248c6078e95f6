#include "features/contributor/views/contributor_view.h"

#include "core/async/fire_and_forget.h"
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "features/contributor/widgets/contributor_section.h"
#include "presentation/providers/contributor_provider.h"
#include "presentation/widgets/list_load_view.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/vertical_scroll_column.h"

#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velora {

ContributorView::ContributorView(QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(kTitle);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildFrame();
    // The tab is built before it is placed in the tree that holds the state objects.
    QTimer::singleShot(0, this, &ContributorView::attach);
}

void ContributorView::attach() {
    if (m_provider || !AppScope::of(this)) {
        return;
    }
    m_provider = &AppScope::read<ContributorProvider>(this);
    connect(m_provider, &ContributorProvider::changed, this, &ContributorView::rebuild);
    rebuild();
    // Each visit of the tab tries again while the list is empty.
    if (m_provider->contributors().isEmpty()) {
        fireAndForget(m_provider->fetchContributors());
    }
}

void ContributorView::rebuild() {
    if (!m_provider) {
        return;
    }
    auto* scroll = new VerticalScrollColumn(0);
    const bool loading = m_provider->isLoading();
    m_lecturers = new ContributorSection(
        ContributorProvider::kLecturerTeam, QStringLiteral("Tim Dosen"),
        QStringLiteral("Lihat tim dosen yang berkontribusi bersama VELORAAPPS"),
        m_provider->contributorsOfTeam(ContributorProvider::kLecturerTeam), loading,
        scroll->content());
    m_velora =
        new ContributorSection(ContributorProvider::kVeloraTeam, QStringLiteral("Tim VELORA"),
                               QStringLiteral("Lihat tim VELORA yang berkontribusi dibalik layar"),
                               m_provider->contributorsOfTeam(ContributorProvider::kVeloraTeam),
                               loading, scroll->content());
    scroll->column()->addWidget(m_lecturers);
    scroll->column()->addWidget(m_velora);
    scroll->column()->addStretch(1);
    // Deleted later: the tap that led here may still be running in one of the old cards.
    m_list->setRows(scroll);
    // A list that loaded empty still shows both teams, each with its header and an empty row.
    const LoadState& load = m_provider->contributorsLoad();
    m_list->showStatus(load, !m_provider->contributors().isEmpty() || load.hasSucceeded());
}

bool ContributorView::sectionsShown() const {
    return m_list && m_list->rows() && !m_list->rows()->isHidden();
}

void ContributorView::buildFrame() {
    m_appBar = new PatternAppBar(kTitle, PatternAppBar::Leading::None, this);
    QToolButton* search = m_appBar->addAction(kSearchIcon, kSearchName);
    connect(search, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pushNamed(AppRoutes::contributorSearch);
        }
    });
    layout()->addWidget(m_appBar);
    QPointer<ContributorView> self(this);
    m_list = new ListLoadView({}, [self] {
        if (self && self->m_provider) {
            fireAndForget(self->m_provider->fetchContributors());
        }
    });
    // The sections are drawn as skeletons while the list loads.
    m_list->setRowsShowWhileLoading(true);
    static_cast<QVBoxLayout*>(layout())->addWidget(m_list, 1);
}

} // namespace velora
