/*
 * Stores the connection kinds it is given and emits kindsChanged on every setKinds call, without
 * comparing against the kinds it held before.
 */
#include "platform/settable_connectivity_monitor.h"

namespace velora {

SettableConnectivityMonitor::SettableConnectivityMonitor(ConnectionKinds initial, QObject* parent)
    : ConnectivityMonitor(parent)
    , m_kinds(std::move(initial)) {}

void SettableConnectivityMonitor::setKinds(const ConnectionKinds& kinds) {
    m_kinds = kinds;
    Q_EMIT kindsChanged(m_kinds);
}

} // namespace velora
