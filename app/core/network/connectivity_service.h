#pragma once

#include "platform/connectivity_monitor.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace velora {

class Navigator;

// Watches the machine's connection for the whole run: a loss puts the network error dialog
// over whatever screen is showing, the connection coming back closes it again. It never blocks
// requests.
class ConnectivityService : public QObject {
    Q_OBJECT
public:
    explicit ConnectivityService(std::unique_ptr<ConnectivityMonitor> monitor,
                                 QObject* parent = nullptr);
    ~ConnectivityService() override;

    // The single service, created at first use over this machine's monitor.
    static ConnectivityService& instance();

    // Starts the watch and returns at once. Later calls do nothing.
    void initialize();

    bool isConnected() const { return m_isConnected; }
    bool isDialogShowing() const { return m_isDialogShowing; }

Q_SIGNALS:
    // The connection came back after a loss.
    void connectionReturned();

private:
    void _checkInitialConnection();
    void _updateConnectionStatus(const ConnectionKinds& kinds);
    void _showOfflineDialog();
    void _dismissOfflineDialog();

    bool offlineDialogIsOnTop(const Navigator& navigator) const;
    void dialogClosed();
    static QCoro::Task<> presentOfflineDialog(QPointer<ConnectivityService> self,
                                              QPointer<Navigator> navigator, QWidget* dialog);

    std::unique_ptr<ConnectivityMonitor> m_monitor;
    bool m_initialized = false;
    bool m_isConnected = true;
    bool m_isDialogShowing = false;
    QPointer<QWidget> m_dialog;
    // The connection came back while another dialog covered ours: close ours once it is on
    // top again, never the one above it.
    bool m_dismissWhenUncovered = false;
    QMetaObject::Connection m_stackWatch;
};

} // namespace velora
