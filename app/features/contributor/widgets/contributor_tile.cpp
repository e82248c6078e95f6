/*
 * Builds an upright card for one contributor. The caller's Look sets the picture height, the
 * number of name lines and which corners are rounded. Role and team get one line each, and a tap
 * pushes the details page on top of the current page.
 */
#include "features/contributor/widgets/contributor_tile.h"

#include "features/contributor/widgets/contributor_navigation.h"
#include "features/contributor/widgets/contributor_picture_address.h"
#include "features/contributor/widgets/elided_label.h"
#include "features/contributor/widgets/icon_text_line.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/network_picture.h"

#include <QVBoxLayout>

namespace velora {

ContributorTile::ContributorTile(const ContributorModel& contributor, Look look, QWidget* parent)
    : TappableCard(parent)
    , m_contributor(contributor) {
    setText(contributor.fullName);
    setAccessibleName(contributor.fullName);
    // look.corners chooses which corners are rounded; the grid page asks for the top ones only.
    setCornerRadius(12, look.corners);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(6);
    m_picture = new NetworkPicture(this);
    m_picture->setCornerRadius(12);
    // Only the height is fixed, so the picture spans whatever width the tile is given.
    m_picture->setFixedHeight(look.pictureHeight);
    // The picture lets mouse events through so a tap on it reaches the tile's tap handler.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picture->setAddress(contributorPictureAddress(contributor));
    column->addWidget(m_picture);

    auto* text = new QVBoxLayout;
    text->setContentsMargins(10, 0, 10, 0);
    text->setSpacing(4);
    auto* name = new ElidedLabel(contributor.fullName, look.nameLines, this);
    const AppTheme& theme = AppTheme::current();
    QFont bold(theme.fontFamily);
    bold.setPixelSize(14);
    bold.setWeight(QFont::Bold);
    name->setFont(bold);
    name->setTextColor(theme.bodyLarge.color);
    text->addWidget(name);
    text->addWidget(
        new IconTextLine(IconTextLine::kRoleIcon, contributor.bookContributorRole, 1, this));
    text->addWidget(
        new IconTextLine(IconTextLine::kTeamIcon, contributor.bookContributorType, 1, this));
    column->addLayout(text);
    // The trailing stretch keeps the text right under the picture when the tile is taller than its
    // content, as in a grid cell.
    column->addStretch(1);

    // No replace flag is passed, so the default false pushes the details page on top.
    setOnTap([this] { openContributorDetails(this, m_contributor); });
}

} // namespace velora
