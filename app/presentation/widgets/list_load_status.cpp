/*
 * Combines load states into one status and picks from it what a list shows.
 */
#include "presentation/widgets/list_load_status.h"

namespace velora {

// Each pointer is dereferenced, so none may be null; no loads at all yield a succeeded status.
ListLoadStatus ListLoadStatus::allOf(std::initializer_list<const LoadState*> loads) {
    ListLoadStatus status;
    for (const LoadState* load : loads) {
        status.m_loading = status.m_loading || load->isLoading();
        if (!status.m_failure && load->hasFailed()) {
            status.m_failure = load->error();
        }
        status.m_succeeded = status.m_succeeded && load->hasSucceeded();
    }
    return status;
}

ListLoadStatus::Shown ListLoadStatus::shownFor(bool hasRows) const {
    if (hasRows) {
        return Shown::Rows;
    }
    // Loading is checked before failure: when one load has failed while another runs, the busy
    // view still shows.
    if (m_loading) {
        return Shown::Loading;
    }
    if (m_failure) {
        return Shown::Failed;
    }
    return m_succeeded ? Shown::Empty : Shown::Loading;
}

} // namespace velora
