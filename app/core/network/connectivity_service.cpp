/*
 * Turns the monitor's reports of connection kinds into a single connected flag and shows or
 * removes the offline dialog on each change, through the installed navigator and prompts.
 * initialize() subscribes to the monitor before it reads the current kinds once. The dialog's
 * state is shared by m_isDialogShowing, m_dialog, m_dismissWhenUncovered and m_stackWatch.
 * Whichever path first sees the dialog close (a stack change, its destruction, or the awaited
 * result) calls dialogClosed(), which resets all four.
 */
#include "core/network/connectivity_service.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/navigator.h"
#include "core/ui/network_error_prompts.h"

namespace velora {

ConnectivityService::ConnectivityService(std::unique_ptr<ConnectivityMonitor> monitor,
                                         QObject* parent)
    : QObject(parent)
    , m_monitor(std::move(monitor)) {}

ConnectivityService::~ConnectivityService() {
    disconnect(m_stackWatch);
}

ConnectivityService& ConnectivityService::instance() {
    // A function-local static pointer: built on the first call and kept for the rest of the run,
    // since nothing deletes it.
    static ConnectivityService* const instance =
        new ConnectivityService(ConnectivityMonitor::createSystemMonitor());
    return *instance;
}

void ConnectivityService::initialize() {
    // Guards against connecting the monitor twice, which would handle each change twice.
    if (m_initialized) {
        return;
    }
    m_initialized = true;
    connect(m_monitor.get(), &ConnectivityMonitor::kindsChanged, this,
            &ConnectivityService::_updateConnectionStatus);
    // m_isConnected starts true, so an offline start shows the dialog at once, while an online
    // start changes nothing and emits no connectionReturned().
    _checkInitialConnection();
}

void ConnectivityService::_checkInitialConnection() {
    _updateConnectionStatus(m_monitor->currentKinds());
}

void ConnectivityService::_updateConnectionStatus(const ConnectionKinds& kinds) {
    // A set that holds None counts as offline, even when it also lists other kinds.
    const bool connectedNow = !kinds.contains(ConnectionKind::None);
    // Only transitions act, so repeated reports of the same state do nothing.
    if (m_isConnected && !connectedNow) {
        m_isConnected = false;
        _showOfflineDialog();
    } else if (!m_isConnected && connectedNow) {
        m_isConnected = true;
        _dismissOfflineDialog();
        Q_EMIT connectionReturned();
    }
}

void ConnectivityService::_showOfflineDialog() {
    m_dismissWhenUncovered = false;
    Navigator* navigator = navigatorKey().navigator();
    const NetworkErrorPrompts* prompts = NetworkErrorPrompts::installed();
    // With no screen, navigator or prompts the dialog is skipped, but m_isConnected is already
    // false, so it is not tried again until the connection returns and is lost again.
    if (navigatorKey().currentContext() == nullptr || navigator == nullptr || prompts == nullptr ||
        m_isDialogShowing) {
        return;
    }
    m_isDialogShowing = true;
    // The button callback and the coroutine check this before touching a service that may be gone.
    QPointer<ConnectivityService> self(this);
    QWidget* dialog = prompts->createOfflinePrompt([self] {
        if (self) {
            self->_dismissOfflineDialog();
        }
    });
    m_dialog = dialog;
    // Also when the dialog goes with its navigator, which completes nobody.
    connect(dialog, &QObject::destroyed, this, [this] {
        if (m_dialog.isNull() && m_isDialogShowing) {
            dialogClosed();
        }
    });
    // Drops any earlier stack watch, so only one is ever connected.
    disconnect(m_stackWatch);
    m_stackWatch = connect(navigator, &Navigator::stackChanged, this, [this, navigator] {
        // The awaited dialog result comes a turn later; the stack says at once that it closed.
        if (!m_dialog || !navigator->contains(m_dialog)) {
            dialogClosed();
        } else if (m_dismissWhenUncovered && offlineDialogIsOnTop(*navigator)) {
            _dismissOfflineDialog();
        }
    });
    fireAndForget(presentOfflineDialog(self, navigator, dialog));
}

void ConnectivityService::_dismissOfflineDialog() {
    Navigator* navigator = navigatorKey().navigator();
    if (navigatorKey().currentContext() == nullptr || navigator == nullptr || !m_isDialogShowing) {
        return;
    }
    // Another dialog lies over ours, and pop() would close that one instead, so this only marks
    // ours for closing when the stack uncovers it.
    if (m_dialog && !offlineDialogIsOnTop(*navigator)) {
        m_dismissWhenUncovered = true;
        return;
    }
    m_dismissWhenUncovered = false;
    navigator->pop();
    m_isDialogShowing = false;
}

bool ConnectivityService::offlineDialogIsOnTop(const Navigator& navigator) const {
    const QList<QWidget*> entries = navigator.entryWidgets();
    // False for an empty stack or when no dialog is held.
    return m_dialog && !entries.isEmpty() && entries.last() == m_dialog;
}

void ConnectivityService::dialogClosed() {
    m_isDialogShowing = false;
    m_dismissWhenUncovered = false;
    m_dialog = nullptr;
    disconnect(m_stackWatch);
}

QCoro::Task<> ConnectivityService::presentOfflineDialog(QPointer<ConnectivityService> self,
                                                        QPointer<Navigator> navigator,
                                                        QWidget* dialog) {
    co_await navigator->showDialog(dialog, /*barrierDismissible=*/false);
    // Closed in any way: by its button, by the connection coming back, or with the stack.
    if (self && (self->m_dialog == dialog || self->m_dialog.isNull())) {
        self->dialogClosed();
    }
}

} // namespace velora
