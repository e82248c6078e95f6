#include "features/contributor/views/contributor_view.h"

#include "core/async/fire_and_forget.h"
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "features/contributor/widgets/contributor_section.h"
#include "presentation/providers/contributor_provider.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/themed_label.h"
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
    if (m_body) {
        // Deleted later: the tap that led here may still be running in one of its cards.
        m_body->hide();
        m_body->deleteLater();
    }
    m_errorLabel = nullptr;
    m_appBar = nullptr;
    m_lecturers = nullptr;
    m_velora = nullptr;

    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    layout()->addWidget(m_body);

    if (const auto& error = m_provider->errorMessage()) {
        m_errorLabel = new ThemedLabel(
            *error, [](const AppTheme& theme) { return theme.bodyLarge; }, m_body);
        m_errorLabel->setAlignment(Qt::AlignCenter);
        m_errorLabel->setWordWrap(true);
        column->addWidget(m_errorLabel, 1);
        return;
    }

    m_appBar = new PatternAppBar(kTitle, PatternAppBar::Leading::None, m_body);
    QToolButton* search = m_appBar->addAction(kSearchIcon, kSearchName);
    connect(search, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pushNamed(AppRoutes::contributorSearch);
        }
    });
    column->addWidget(m_appBar);

    auto* scroll = new VerticalScrollColumn(0, m_body);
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
    column->addWidget(scroll, 1);
}

} // namespace velora
