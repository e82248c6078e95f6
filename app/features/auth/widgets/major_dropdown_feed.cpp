/*
 * Ties a MajorDropdown to an AuthProvider. The feed is a child of the dropdown, so it is destroyed
 * with it, and it holds the provider through a QPointer, so a destroyed provider turns every step
 * into a no-op. Each provider change refreshes the entries and the failure line. A retry press
 * fetches the majors again, and each showing of the dropdown loads them if the list is empty.
 */
#include "features/auth/widgets/major_dropdown_feed.h"

#include "core/async/fire_and_forget.h"
#include "features/auth/widgets/major_dropdown.h"
#include "presentation/providers/auth_provider.h"

#include <QComboBox>
#include <QEvent>

namespace velora {

MajorDropdownFeed::MajorDropdownFeed(AuthProvider& auth, MajorDropdown& dropdown)
    : QObject(&dropdown)
    , m_auth(&auth)
    , m_dropdown(dropdown) {
    connect(&auth, &AuthProvider::changed, this, &MajorDropdownFeed::refresh);
    connect(&dropdown, &MajorDropdown::retryRequested, this, [this] {
        if (m_auth) {
            fireAndForget(m_auth->fetchMajors());
        }
    });
    dropdown.installEventFilter(this);
    refresh();
}

MajorDropdown* MajorDropdownFeed::makeDropdown(AuthProvider* auth, QWidget* parent) {
    // Without a provider the dropdown starts empty and no feed is made.
    auto* dropdown = new MajorDropdown(auth ? auth->majors() : QList<MajorModel>{}, parent);
    if (auth) {
        new MajorDropdownFeed(*auth, *dropdown);
    }
    return dropdown;
}

bool MajorDropdownFeed::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_dropdown && event->type() == QEvent::Show && m_auth) {
        m_auth->loadMajorsIfEmpty();
    }
    return QObject::eventFilter(watched, event);
}

void MajorDropdownFeed::refresh() {
    if (!m_auth) {
        return;
    }
    const QList<MajorModel>& majors = m_auth->majors();
    // Filled once: a later change of the session must not drop a choice already made.
    if (m_dropdown.comboBox()->count() == 0 && !majors.isEmpty()) {
        m_dropdown.setMajors(majors);
    }
    // An empty list says why: the failure, or that the service has no major to offer.
    const bool empty = majors.isEmpty() && !m_auth->isLoadingMajors();
    // While loading, the line is cleared. An empty list with no failure after loading shows
    // kNoMajorsText.
    m_dropdown.setLoadFailure(empty ? m_auth->majorsFailure().value_or(MajorDropdown::kNoMajorsText)
                                    : std::optional<QString>());
}

} // namespace velora
