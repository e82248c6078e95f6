/*
 * Builds one team block in one of two forms. While loading, it shows a shimmer heading and a
 * skeleton card row, with no see-all button. Otherwise it shows the title and a wrapping subtitle,
 * a "Lihat Semua" button that pushes the team's list route with m_team as its argument, and a row
 * of the members' cards.
 */
#include "features/contributor/widgets/contributor_section.h"

#include "core/routes/app_routes.h"
#include "core/ui/navigator.h"
#include "features/contributor/widgets/contributor_card_row.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/shimmer_box.h"
#include "presentation/widgets/text_link_button.h"
#include "presentation/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velora {

ContributorSection::ContributorSection(const QString& team, const QString& title,
                                       const QString& subtitle,
                                       const QList<ContributorModel>& members, bool loading,
                                       QWidget* parent)
    : QWidget(parent)
    , m_team(team) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 8);
    column->setSpacing(10);
    if (loading) {
        auto* heading = new ShimmerBox(this);
        heading->setFixedSize(260, 36);
        auto* headingRow = new QHBoxLayout;
        headingRow->setContentsMargins(16, 0, 16, 0);
        headingRow->addWidget(heading);
        headingRow->addStretch(1);
        column->addLayout(headingRow);
        m_row = ContributorCardRow::skeleton(this);
        column->addWidget(m_row);
        // The early return leaves m_seeAll null, so seeAllButton() returns null for a loading
        // section.
        return;
    }

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 8, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new ThemedLabel(
        title, [](const AppTheme& theme) { return theme.displaySmall; }, this));
    auto* subtitleLabel = new ThemedLabel(
        subtitle, [](const AppTheme& theme) { return theme.bodyMedium; }, this);
    subtitleLabel->setWordWrap(true);
    texts->addWidget(subtitleLabel);
    header->addLayout(texts, 1);
    auto* seeAll = new TextLinkButton(kSeeAllText, this);
    connect(seeAll, &QAbstractButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            // m_team is the route argument that ContributorSeeAllVeiw::attach reads back as a
            // QString.
            navigator->pushNamed(AppRoutes::contributorAll, m_team);
        }
    });
    m_seeAll = seeAll;
    header->addWidget(seeAll, 0, Qt::AlignVCenter);
    column->addLayout(header);

    // With replace off, cards on this tab push the details page on top rather than replacing the
    // tab.
    m_row = new ContributorCardRow(members, false, this);
    column->addWidget(m_row);
}

} // namespace velora
