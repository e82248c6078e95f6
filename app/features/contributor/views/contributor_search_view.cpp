/*
 * Shows the contributor name search: a search header row with its field focused, and a list area
 * for the matching tiles, a not-found picture, a spinner or a failure with retry. On the first
 * event-loop turn the view finds the provider and routes each query change to its search. It also
 * fetches the list if none is held and resets the query. Each provider change rebuilds the tiles
 * from the filtered list.
 */
#include "features/contributor/views/contributor_search_view.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "features/contributor/widgets/contributor_tile.h"
#include "presentation/providers/contributor_provider.h"
#include "presentation/widgets/back_arrow_button.h"
#include "presentation/widgets/list_load_view.h"
#include "presentation/widgets/search_field.h"
#include "presentation/widgets/search_header_row.h"
#include "presentation/widgets/themed_label.h"
#include "presentation/widgets/vertical_scroll_column.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace velora {

namespace {
constexpr int kNotFoundPictureSide = 300;
constexpr int kPictureHeight = 160;
} // namespace

ContributorSearchView::ContributorSearchView(QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(kHint);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);
    auto* top = new SearchHeaderRow(kHint, true, this);
    m_field = top->field();
    column->addWidget(top);
    // The field is focused here and again in attach, after it has been cleared.
    m_field->lineEdit()->setFocus();
    QPointer<ContributorSearchView> self(this);
    m_list = new ListLoadView(
        {QStringLiteral("assets/icons/data_not_found.png"), kNotFoundPictureSide, kNotFoundText},
        [self] {
            // The retry does nothing once the view is gone or before the provider has been
            // attached.
            if (self && self->m_provider) {
                fireAndForget(self->m_provider->fetchContributors());
            }
        },
        this);
    column->addWidget(m_list, 1);
    QTimer::singleShot(0, this, &ContributorSearchView::attach);
}

void ContributorSearchView::attach() {
    if (m_provider || !AppScope::of(this)) {
        return;
    }
    m_provider = &AppScope::read<ContributorProvider>(this);
    connect(m_provider, &ContributorProvider::changed, this, &ContributorSearchView::rebuild);
    connect(m_field, &SearchField::queryChanged, m_provider,
            &ContributorProvider::searchContributors);
    // The list is fetched only when it is empty; a list held from an earlier visit is shown
    // without reloading.
    if (m_provider->contributors().isEmpty()) {
        fireAndForget(m_provider->fetchContributors());
    }
    // The query of an earlier visit does not carry over.
    m_field->clear();
    // The provider's filter is reset to the empty query along with the field.
    m_provider->searchContributors(QString());
    m_field->lineEdit()->setFocus();
}

QList<ContributorTile*> ContributorSearchView::cards() const {
    QWidget* rows = m_list->rows();
    // A hidden rows widget counts as having no cards, so tiles kept behind a spinner or a failure
    // are not reported.
    return rows && !rows->isHidden() ? rows->findChildren<ContributorTile*>()
                                     : QList<ContributorTile*>();
}

bool ContributorSearchView::isShowingNotFound() const {
    return m_list->emptyView() != nullptr;
}

void ContributorSearchView::rebuild() {
    if (!m_provider) {
        return;
    }
    const QList<ContributorModel> found = m_provider->filteredContributors();
    if (found.isEmpty()) {
        m_list->setRows(nullptr);
    } else {
        auto* scroll = new VerticalScrollColumn(12);
        scroll->column()->setContentsMargins(16, 8, 16, 16);
        for (const ContributorModel& contributor : found) {
            ContributorTile::Look look;
            look.pictureHeight = kPictureHeight;
            scroll->column()->addWidget(new ContributorTile(contributor, look, scroll->content()));
        }
        scroll->column()->addStretch(1);
        m_list->setRows(scroll);
    }
    // Names searched in a list that is there: nobody matching is a true "not found", even when
    // the last reload of the list failed.
    const bool searchedAList = !m_provider->contributors().isEmpty();
    // For example, with 40 names loaded, a query matching none and a failed last reload, found is
    // empty and searchedAList is true, so success is passed instead of the failure. When the list
    // is empty, the real load state is passed.
    m_list->showStatus(found.isEmpty() && searchedAList
                           ? ListLoadStatus::succeeded()
                           : ListLoadStatus::of(m_provider->contributorsLoad()),
                       !found.isEmpty());
}

} // namespace velora
