/*
 * Shows one contributor's page: a back app bar fixed at the top, and under it a body that is
 * thrown away and rebuilt on every change the contributor provider reports. The provider is looked
 * up on the first event-loop turn after construction. From then on, rebuild reads from it the
 * loading flag, this contributor's detail records, the shared detail load and the teammates. The
 * detail fetch starts on attach and again from the retry of the details area.
 */
#include "features/contributor/views/contributor_details_view.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "features/contributor/widgets/contributor_card_row.h"
#include "features/contributor/widgets/contributor_picture_address.h"
#include "features/contributor/widgets/detail_block.h"
#include "features/contributor/widgets/summary_html_view.h"
#include "presentation/providers/contributor_provider.h"
#include "presentation/widgets/list_load_view.h"
#include "presentation/widgets/network_picture.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/progress_spinner.h"
#include "presentation/widgets/themed_label.h"
#include "presentation/widgets/vertical_scroll_column.h"

#include <QTimer>
#include <QVBoxLayout>

namespace velora {

namespace {
constexpr int kPictureWidth = 170;
constexpr int kPictureHeight = 160;
} // namespace

ContributorDetailsView::ContributorDetailsView(ContributorModel contributor, QWidget* parent)
    : QWidget(parent)
    , m_contributor(std::move(contributor)) {
    setAccessibleName(kTitle);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PatternAppBar(kTitle, PatternAppBar::Leading::Back, this));
    // Deferred so attach runs after the constructor has returned. If no app scope is found at that
    // moment, attach does nothing.
    QTimer::singleShot(0, this, &ContributorDetailsView::attach);
}

void ContributorDetailsView::attach() {
    // Returns once a provider is set, so a repeated call neither connects twice nor fetches again.
    if (m_provider || !AppScope::of(this)) {
        return;
    }
    m_provider = &AppScope::read<ContributorProvider>(this);
    connect(m_provider, &ContributorProvider::changed, this, &ContributorDetailsView::rebuild);
    // The body is built before the fetch starts, so the page shows at once with whatever the
    // provider already holds.
    rebuild();
    reloadDetails();
}

void ContributorDetailsView::reloadDetails() {
    if (m_provider) {
        fireAndForget(m_provider->fetchContributorDetail(m_contributor.bookContributorId));
    }
}

ListLoadStatus ContributorDetailsView::detailStatus() const {
    const LoadState& load = m_provider->detailsLoad();
    // The detail load is shared by every details page: its outcome is this page's only once it
    // holds this contributor's reply.
    const bool answered = m_provider->contributorDetailsId() == m_contributor.bookContributorId;
    // For example, after contributor A's reply, B's page reports the same status as a running load
    // until contributorDetailsId() equals B's id.
    if (load.isLoading() || !answered) {
        return {true, std::nullopt, false};
    }
    return ListLoadStatus::of(load);
}

QList<DetailBlock*> ContributorDetailsView::detailBlocks() const {
    // Only the current body is searched, so blocks of a replaced body that is still waiting for
    // deletion are not counted.
    return m_body ? m_body->findChildren<DetailBlock*>() : QList<DetailBlock*>();
}

QList<ContributorModel> ContributorDetailsView::colleagues() const {
    QList<ContributorModel> others;
    for (const ContributorModel& member :
         m_provider->contributorsOfTeam(m_contributor.bookContributorType)) {
        // The team is matched by type and the contributor itself is left out by id. With no
        // teammates, the heading and row are skipped.
        if (member.bookContributorId != m_contributor.bookContributorId) {
            others.append(member);
        }
    }
    return others;
}

void ContributorDetailsView::rebuild() {
    if (!m_provider) {
        return;
    }
    if (m_body) {
        // Deleted later: the tap that replaced this page may still be running in a card.
        m_body->hide();
        m_body->deleteLater();
    }
    // These pointers point into the old body. They are cleared so that whatever the new body
    // leaves out reads as null.
    m_teamHeading = nullptr;
    m_teamRow = nullptr;
    m_spinner = nullptr;
    m_details = nullptr;

    auto* scroll = new VerticalScrollColumn(8, this);
    m_body = scroll;
    QVBoxLayout* content = scroll->column();
    content->setContentsMargins(16, 20, 16, 20);

    m_picture = new NetworkPicture(scroll->content());
    m_picture->setCornerRadius(12);
    m_picture->setFixedSize(kPictureWidth, kPictureHeight);
    m_picture->setAddress(contributorPictureAddress(m_contributor));
    content->addWidget(m_picture, 0, Qt::AlignHCenter);

    auto* name = new ThemedLabel(
        m_contributor.fullName, [](const AppTheme& theme) { return theme.displaySmall; },
        scroll->content());
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    content->addWidget(name);

    // The spinner follows the provider's general loading flag, which is separate from the detail
    // status computed below.
    if (m_provider->isLoading()) {
        m_spinner = new ProgressSpinner(scroll->content());
        content->addWidget(m_spinner, 0, Qt::AlignHCenter);
    }

    // Only this contributor's records, never those of the one opened before.
    const QList<ContributorDetailModel> details =
        m_provider->contributorDetailsOf(m_contributor.bookContributorId);
    auto* blocks = new QWidget;
    auto* blockColumn = new QVBoxLayout(blocks);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->setSpacing(8);
    // One record gives up to three blocks, each only for a non-empty field: a description gives
    // Rangkuman, a title gives Pendidikan, a type gives Pengalaman.
    for (const ContributorDetailModel& detail : details) {
        if (!detail.detailDescription.isEmpty()) {
            blockColumn->addWidget(new DetailBlock(QStringLiteral("Rangkuman"),
                                                   new SummaryHtmlView(detail.detailDescription),
                                                   blocks));
        }
        if (!detail.detailTitle.isEmpty()) {
            blockColumn->addWidget(
                new DetailBlock(QStringLiteral("Pendidikan"),
                                DetailBlock::iconText(QStringLiteral("assets/icons/education.png"),
                                                      detail.detailTitle),
                                blocks));
        }
        if (!detail.detailType.isEmpty()) {
            blockColumn->addWidget(
                new DetailBlock(QStringLiteral("Pengalaman"),
                                DetailBlock::iconText(QStringLiteral("assets/icons/experience.png"),
                                                      detail.detailType),
                                blocks));
        }
    }
    // The retry holds a guarded pointer, so a press after the page is gone does nothing.
    QPointer<ContributorDetailsView> self(this);
    m_details = new ListLoadView(
        {},
        [self] {
            if (self) {
                self->reloadDetails();
            }
        },
        scroll->content());
    m_details->setRows(blocks);
    m_details->showStatus(detailStatus(), !details.isEmpty());
    content->addWidget(m_details);

    const QList<ContributorModel> others = colleagues();
    if (!others.isEmpty()) {
        m_teamHeading = new ThemedLabel(
            QStringLiteral("Tim ") + m_contributor.bookContributorType + QStringLiteral(" Lainnya"),
            [](const AppTheme& theme) { return theme.displaySmall; }, scroll->content());
        content->addSpacing(8);
        content->addWidget(m_teamHeading);
        m_teamRow = new ContributorCardRow(others, true, scroll->content());
        content->addWidget(m_teamRow);
    }
    content->addStretch(1);
    // The body is added after the app bar with stretch 1, so it fills the rest of the page below
    // the bar.
    static_cast<QVBoxLayout*>(layout())->addWidget(scroll, 1);
}

} // namespace velora
