/*
 * Builds a fixed-height strip that scrolls sideways. The private constructor sets up the scroll
 * area around an empty strip with a horizontal layout. The public constructor fills the strip with
 * one card per member, and skeleton() fills it with kSkeletonCount shimmer boxes. Both end with a
 * stretch so the items pack to the left, and cards() reads the cards back from the strip.
 */
#include "features/contributor/widgets/contributor_card_row.h"

#include "features/contributor/widgets/contributor_card.h"
#include "presentation/widgets/shimmer_box.h"

#include <QHBoxLayout>

namespace velora {

ContributorCardRow::ContributorCardRow(QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(kHeight);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The strip is sized to the viewport but never below its layout's minimum width, so more cards
    // than fit turn on the horizontal scroll bar.
    setWidgetResizable(true);
    // Viewport and strip do not fill their backgrounds, so the parent shows through around the
    // cards.
    viewport()->setAutoFillBackground(false);
    m_strip = new QWidget;
    m_strip->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(m_strip);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    setWidget(m_strip);
}

ContributorCardRow::ContributorCardRow(const QList<ContributorModel>& members, bool replace,
                                       QWidget* parent)
    : ContributorCardRow(parent) {
    auto* row = static_cast<QHBoxLayout*>(m_strip->layout());
    for (const ContributorModel& member : members) {
        row->addWidget(new ContributorCard(member, replace, m_strip));
    }
    row->addStretch(1);
}

ContributorCardRow* ContributorCardRow::skeleton(QWidget* parent) {
    auto* result = new ContributorCardRow(parent);
    auto* row = static_cast<QHBoxLayout*>(result->m_strip->layout());
    for (int i = 0; i < kSkeletonCount; ++i) {
        auto* box = new ShimmerBox(result->m_strip);
        // Each placeholder is as wide as a real card and 10 less than the row, 400 by 140 in a
        // 150-high row.
        box->setFixedSize(ContributorCard::kWidth, kHeight - 10);
        box->setCornerRadius(12);
        row->addWidget(box);
    }
    row->addStretch(1);
    return result;
}

QList<ContributorCard*> ContributorCardRow::cards() const {
    // Only direct children of the strip are searched, and shimmer boxes are not cards, so a
    // skeleton row returns an empty list.
    return m_strip->findChildren<ContributorCard*>(Qt::FindDirectChildrenOnly);
}

} // namespace velora
