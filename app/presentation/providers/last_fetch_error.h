#pragma once

#include "presentation/providers/load_state.h"

#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>

namespace velora {

// The one error text older pages read beside the loads' own outcomes: the failure of the load
// that ended last, none once a later load succeeded. Worked out from the loads' states, which
// it is shown after each change.
class LastFetchError {
public:
    explicit LastFetchError(std::initializer_list<const LoadState*> loads);

    const std::optional<QString>& text() const { return m_text; }
    // Takes in what changed in the loads since the last call.
    void follow();
    // Forgets the text, at a reset of the loads.
    void forget();

private:
    struct Seen {
        const LoadState* load;
        bool loading;
        std::optional<QString> error;
    };
    QList<Seen> m_seen;
    std::optional<QString> m_text;
};

} // namespace velora
