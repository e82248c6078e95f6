/*
 * Keeps, for each followed load, whether it was under way and its error at the last look. follow()
 * compares each load against that snapshot, so a run that ended or an error that changed sets or
 * clears the one shared text; a later load in the list wins within one call.
 */
#include "presentation/providers/last_fetch_error.h"

namespace velora {

LastFetchError::LastFetchError(std::initializer_list<const LoadState*> loads) {
    for (const LoadState* load : loads) {
        m_seen.append({load, load->isLoading(), load->error()});
    }
}

void LastFetchError::follow() {
    for (Seen& seen : m_seen) {
        const bool ended = seen.loading && !seen.load->isLoading();
        const std::optional<QString>& error = seen.load->error();
        if (error && (ended || error != seen.error)) {
            m_text = error;
        } else if (ended && !error) {
            m_text.reset();
        }
        seen.loading = seen.load->isLoading();
        seen.error = error;
    }
}

void LastFetchError::forget() {
    m_text.reset();
    for (Seen& seen : m_seen) {
        seen.loading = seen.load->isLoading();
        seen.error = seen.load->error();
    }
}

} // namespace velora
