/*
 * Builds a fixed-width card for one contributor, with the picture on the left and the name (up to
 * two lines), role and team on the right. A tap goes through openContributorDetails with the
 * replace flag kept from construction.
 */
#include "features/contributor/widgets/contributor_card.h"

#include "features/contributor/widgets/contributor_navigation.h"
#include "features/contributor/widgets/contributor_picture_address.h"
#include "features/contributor/widgets/elided_label.h"
#include "features/contributor/widgets/icon_text_line.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/network_picture.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velora {

ContributorCard::ContributorCard(const ContributorModel& contributor, bool replace, QWidget* parent)
    : TappableCard(parent)
    , m_contributor(contributor)
    , m_replace(replace) {
    setText(contributor.fullName);
    setAccessibleName(contributor.fullName);
    setFixedWidth(kWidth);
    // As high as the row it sits in.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setCornerRadius(12);

    auto* row = new QHBoxLayout(this);
    // No left margin, so the picture sits flush with the card's left edge; the right margin of 12
    // keeps the text off the other edge.
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(12);
    m_picture = new NetworkPicture(this);
    m_picture->setCornerRadius(12);
    m_picture->setFixedWidth(kPictureWidth);
    m_picture->setMaximumHeight(kPictureMaxHeight);
    // The picture lets mouse events through so a tap on it still reaches the card's tap handler.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // contributorPictureAddress gives no address when the contributor has no picture name.
    m_picture->setAddress(contributorPictureAddress(contributor));
    row->addWidget(m_picture);

    auto* text = new QVBoxLayout;
    text->setContentsMargins(0, 12, 0, 12);
    text->setSpacing(6);
    auto* name = new ElidedLabel(contributor.fullName, 2, this);
    const AppTheme& theme = AppTheme::current();
    QFont bold(theme.fontFamily);
    bold.setPixelSize(14);
    bold.setWeight(QFont::Bold);
    name->setFont(bold);
    name->setTextColor(theme.bodyLarge.color);
    text->addWidget(name);
    text->addWidget(
        new IconTextLine(IconTextLine::kRoleIcon, contributor.bookContributorRole, 2, this));
    text->addWidget(
        new IconTextLine(IconTextLine::kTeamIcon, contributor.bookContributorType, 2, this));
    text->addStretch(1);
    row->addLayout(text, 1);

    // The lambda uses the copy kept in m_contributor, so the model passed in need not outlive the
    // card.
    setOnTap([this] { openContributorDetails(this, m_contributor, m_replace); });
}

} // namespace velora
