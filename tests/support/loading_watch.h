#pragma once

#include "features/profile/account_pages/loading_switch.h"

#include <QSignalSpy>
#include <QTest>

namespace velora::test {

// Follows a loading switch from the moment it is made: whether its spinner has been shown, and
// whether the load has ended since.
class LoadingWatch {
public:
    explicit LoadingWatch(LoadingSwitch* loadingSwitch)
        : m_switch(loadingSwitch)
        , m_spinnerAtStart(loadingSwitch->isLoading())
        , m_changes(loadingSwitch, &QStackedWidget::currentChanged) {}

    bool spinnerWasShown() const {
        if (m_spinnerAtStart) {
            return true;
        }
        for (const QList<QVariant>& change : m_changes) {
            if (change.at(0).toInt() == 0) { // the spinner's page
                return true;
            }
        }
        return false;
    }

    // Waits until the spinner has been shown and the content is back.
    bool waitShownAndEnded(int timeoutMs = 30000) const {
        return QTest::qWaitFor(
            [this] { return spinnerWasShown() && !m_switch->isLoading() && m_switch->isVisible(); },
            timeoutMs);
    }

private:
    LoadingSwitch* m_switch;
    bool m_spinnerAtStart;
    QSignalSpy m_changes;
};

} // namespace velora::test
