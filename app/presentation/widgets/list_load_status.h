#pragma once

#include "presentation/providers/load_state.h"

#include <QString>
#include <initializer_list>
#include <optional>

namespace velora {

// What the loads behind one list add up to, and so what the list's place on the page shows:
// the rows when there are any, else a busy view while a load runs, the failure while one has
// failed, and "nothing there" only once every load has succeeded.
class ListLoadStatus {
public:
    enum class Shown { Loading, Failed, Empty, Rows };

    ListLoadStatus() = default;
    ListLoadStatus(bool loading, std::optional<QString> failure, bool succeeded)
        : m_loading(loading)
        , m_failure(std::move(failure))
        , m_succeeded(succeeded) {}
    static ListLoadStatus of(const LoadState& load) { return allOf({&load}); }
    // A load that ended well: what a list shows when what it holds is known to be complete.
    static ListLoadStatus succeeded() { return {false, std::nullopt, true}; }
    // Several loads feed one list: busy while any runs, failed while any has failed (the first
    // failure's sentence), succeeded only when all have.
    static ListLoadStatus allOf(std::initializer_list<const LoadState*> loads);

    bool isLoading() const { return m_loading; }
    const std::optional<QString>& failure() const { return m_failure; }
    bool hasSucceeded() const { return m_succeeded; }

    // What to show for a list that holds rows or not. A list that was never loaded yet counts
    // as loading: the first load is about to start.
    Shown shownFor(bool hasRows) const;
    // With rows on screen: whether to say that refreshing them failed (not while a retry runs).
    bool refreshFailed(bool hasRows) const { return hasRows && m_failure && !m_loading; }

private:
    bool m_loading = false;
    std::optional<QString> m_failure;
    bool m_succeeded = true;
};

} // namespace velora
