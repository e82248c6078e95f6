/*
 * Tests ConnectivityService, which watches a SettableConnectivityMonitor and, on losing the
 * connection, pushes a NetworkErrorDialog onto the navigator attached to navigatorKey, closing it
 * again when a connection returns. Each test opens a two-page screen ("/main" under "/book/table")
 * and attaches its navigator, then calls start with the initial connection kinds. setKinds on the
 * monitor drives the changes, and the checks that follow it without waiting show the service
 * reacts within the call. cleanup destroys the service before detaching the navigator and
 * destroying the scope, so the service never outlives the screen it shows dialogs on.
 */
#include "core/network/connectivity_service.h"
#include "core/ui/app_scope.h"
#include "core/ui/navigator.h"
#include "platform/settable_connectivity_monitor.h"
#include "presentation/widgets/dialog_action_button.h"
#include "presentation/widgets/network_error_dialog.h"
#include "presentation/widgets/network_error_dialog_prompts.h"

#include <QLabel>
#include <QTest>

using namespace velora;

namespace {
// A set holding only None counts as disconnected; the other sets here count as connected.
const ConnectionKinds kOffline{ConnectionKind::None};
const ConnectionKinds kWifi{ConnectionKind::Wifi};
const ConnectionKinds kEthernet{ConnectionKind::Ethernet};
} // namespace

class ConnectivityServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void lossShowsDialogAndReturnClosesIt();
    void tutupClosesDialogAndReturnDoesNothing();
    void changesBetweenConnectedKindsShowNothing_data();
    void changesBetweenConnectedKindsShowNothing();
    void repeatedLossShowsOneDialog();
    void lossBeforeNavigatorShowsNothingUntilNextLoss();
    void dialogIsNotClosedByTappingOutside();
    void dialogClosedWithTheStackIsNoLongerShowing();
    void returnWhileCoveredClosesOnlyTheOfflineDialog();

private:
    void start(const ConnectionKinds& initial);
    void openScreen();
    NetworkErrorDialog* offlineDialog() const;

    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<ConnectivityService> m_service;
    // Not owned: start hands the monitor to the service and keeps this pointer to drive it.
    SettableConnectivityMonitor* m_monitor = nullptr;
};

// Only the screen is opened here; each test calls start itself to choose the initial kinds, and
// one test detaches the navigator before doing so.
void ConnectivityServiceTest::init() {
    openScreen();
}

void ConnectivityServiceTest::cleanup() {
    m_service.reset();
    navigatorKey().attach(nullptr);
    m_scope.reset();
}

void ConnectivityServiceTest::openScreen() {
    m_scope = std::make_unique<AppScope>(std::make_unique<StateHost>());
    m_scope->resize(420, 800);
    // These two pages give the baseline depth of 2 that the tests compare against.
    m_scope->navigator().push(new QLabel("home"), RouteSettings{"/main", {}});
    m_scope->navigator().push(new QLabel("book"), RouteSettings{"/book/table", {}});
    navigatorKey().attach(&m_scope->navigator());
    NetworkErrorDialogPrompts::install();
    m_scope->show();
}

void ConnectivityServiceTest::start(const ConnectionKinds& initial) {
    auto monitor = std::make_unique<SettableConnectivityMonitor>(initial);
    // The raw pointer is taken before the monitor is moved into the service, which then owns it.
    m_monitor = monitor.get();
    m_service = std::make_unique<ConnectivityService>(std::move(monitor));
    m_service->initialize();
}

// Scans the whole stack and returns the last dialog of that type, so it still finds the offline
// dialog when another entry covers it, and null once it is gone.
NetworkErrorDialog* ConnectivityServiceTest::offlineDialog() const {
    NetworkErrorDialog* found = nullptr;
    for (QWidget* widget : m_scope->navigator().entryWidgets()) {
        if (auto* dialog = qobject_cast<NetworkErrorDialog*>(widget)) {
            found = dialog;
        }
    }
    return found;
}

void ConnectivityServiceTest::lossShowsDialogAndReturnClosesIt() {
    start(kWifi);
    QVERIFY(m_service->isConnected());
    QCOMPARE(m_scope->navigator().depth(), 2);

    // A loss pushes the dialog as the third and top entry.
    m_monitor->setKinds(kOffline);
    QVERIFY(!m_service->isConnected());
    QVERIFY(m_service->isDialogShowing());
    QCOMPARE(m_scope->navigator().depth(), 3);
    QVERIFY(offlineDialog() != nullptr);
    QCOMPARE(m_scope->navigator().entryWidgets().last(), offlineDialog());

    // Returning connectivity removes the dialog and leaves the two original routes.
    m_monitor->setKinds(kWifi);
    QVERIFY(m_service->isConnected());
    QVERIFY(!m_service->isDialogShowing());
    QCOMPARE(m_scope->navigator().routeNames(), QStringList({"/main", "/book/table"}));
}

void ConnectivityServiceTest::tutupClosesDialogAndReturnDoesNothing() {
    start(kWifi);
    m_monitor->setKinds(kOffline);
    NetworkErrorDialog* dialog = offlineDialog();
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->confirmButton()->text(), "Tutup");

    // "Tutup" closes the dialog while still offline; the service no longer counts it as showing.
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QVERIFY(!m_service->isDialogShowing());
    QVERIFY(!m_service->isConnected());
    QCOMPARE(m_scope->navigator().depth(), 2);

    // With the dialog already closed, the return has nothing to pop and the routes stay as they
    // were.
    m_monitor->setKinds(kWifi);
    QVERIFY(m_service->isConnected());
    QCOMPARE(m_scope->navigator().routeNames(), QStringList({"/main", "/book/table"}));

    // The next loss asks again.
    m_monitor->setKinds(kOffline);
    QVERIFY(offlineDialog() != nullptr);
}

void ConnectivityServiceTest::changesBetweenConnectedKindsShowNothing_data() {
    QTest::addColumn<ConnectionKinds>("from");
    QTest::addColumn<ConnectionKinds>("to");
    QTest::newRow("wifi to ethernet") << kWifi << kEthernet;
    QTest::newRow("wifi and ethernet to ethernet")
        << ConnectionKinds{ConnectionKind::Wifi, ConnectionKind::Ethernet} << kEthernet;
    QTest::newRow("ethernet to mobile") << kEthernet << ConnectionKinds{ConnectionKind::Mobile};
    // VPN and Other count as connected, like Wifi, Ethernet and Mobile.
    QTest::newRow("wifi to vpn and other")
        << kWifi << ConnectionKinds{ConnectionKind::Vpn, ConnectionKind::Other};
}

void ConnectivityServiceTest::changesBetweenConnectedKindsShowNothing() {
    QFETCH(ConnectionKinds, from);
    QFETCH(ConnectionKinds, to);
    start(from);
    // Setting the same kinds twice checks that a repeat of a connected state shows nothing either.
    m_monitor->setKinds(to);
    m_monitor->setKinds(to);
    QVERIFY(m_service->isConnected());
    QVERIFY(!m_service->isDialogShowing());
    QCOMPARE(m_scope->navigator().depth(), 2);
}

void ConnectivityServiceTest::repeatedLossShowsOneDialog() {
    start(kWifi);
    m_monitor->setKinds(kOffline);
    m_monitor->setKinds(kOffline);
    // The third set mixes None with Wifi; the depth still being 3 shows that none of the three
    // reports added a second dialog.
    m_monitor->setKinds({ConnectionKind::None, ConnectionKind::Wifi});
    QCOMPARE(m_scope->navigator().depth(), 3);
    QVERIFY(m_service->isDialogShowing());
}

void ConnectivityServiceTest::lossBeforeNavigatorShowsNothingUntilNextLoss() {
    // No navigator is attached when the service starts offline, so the first loss has nowhere to
    // show a dialog.
    navigatorKey().attach(nullptr);
    start(kOffline);
    QVERIFY(!m_service->isConnected());
    QVERIFY(!m_service->isDialogShowing());

    navigatorKey().attach(&m_scope->navigator());
    // Reporting offline again after attaching is not a new loss, so still nothing is pushed.
    m_monitor->setKinds(kOffline);
    QCOMPARE(m_scope->navigator().depth(), 2);

    m_monitor->setKinds(kWifi);
    QVERIFY(m_service->isConnected());
    QCOMPARE(m_scope->navigator().routeNames(), QStringList({"/main", "/book/table"}));

    // After a real return and a new loss, the dialog appears.
    m_monitor->setKinds(kOffline);
    QVERIFY(offlineDialog() != nullptr);
}

void ConnectivityServiceTest::dialogIsNotClosedByTappingOutside() {
    start(kWifi);
    m_monitor->setKinds(kOffline);
    // A click near the top-left corner of the dialog entry and an Escape key both leave it open.
    QTest::mouseClick(m_scope->navigator().topEntry(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::keyClick(m_scope->navigator().topEntry(), Qt::Key_Escape);
    QVERIFY(offlineDialog() != nullptr);
    QVERIFY(m_service->isDialogShowing());
}

void ConnectivityServiceTest::dialogClosedWithTheStackIsNoLongerShowing() {
    start(kWifi);
    m_monitor->setKinds(kOffline);
    QVERIFY(m_service->isDialogShowing());

    // Replacing the whole stack removes the dialog with it, and the service notices it is no
    // longer showing.
    m_scope->navigator().pushAndRemoveAll(new QLabel("auth"), RouteSettings{"/auth", {}});
    QVERIFY(!m_service->isDialogShowing());
    // The return then finds no dialog to close and leaves "/auth" alone.
    m_monitor->setKinds(kWifi);
    QCOMPARE(m_scope->navigator().routeNames(), QStringList({"/auth"}));

    m_monitor->setKinds(kOffline);
    QVERIFY(offlineDialog() != nullptr);

    // A navigator that goes away takes the dialog with it.
    navigatorKey().attach(nullptr);
    m_scope.reset();
    // QTRY allows the service to notice the destroyed navigator after the event loop runs.
    QTRY_VERIFY(!m_service->isDialogShowing());
}

void ConnectivityServiceTest::returnWhileCoveredClosesOnlyTheOfflineDialog() {
    start(kWifi);
    m_monitor->setKinds(kOffline);
    NetworkErrorDialog* offline = offlineDialog();
    QVERIFY(offline != nullptr);

    // Another dialog (a timeout retry, say) comes over it.
    auto* other = new QLabel("other dialog");
    std::optional<std::any> otherAnswer;
    // The coroutine suspends in showDialog and writes the value the dialog is popped with into
    // out; until then otherAnswer stays empty.
    auto awaitOther = [](Navigator* navigator, QWidget* body,
                         std::optional<std::any>* out) -> QCoro::Task<> {
        *out = co_await navigator->showDialog(body, false);
    };
    // otherTask keeps the coroutine alive until the dialog is popped.
    QCoro::Task<> otherTask = awaitOther(&m_scope->navigator(), other, &otherAnswer);
    QCOMPARE(m_scope->navigator().entryWidgets().last(), other);

    // Returning while covered must not pop the covering dialog or answer it; the offline dialog
    // stays in the stack beneath it.
    m_monitor->setKinds(kWifi);
    QCOMPARE(m_scope->navigator().entryWidgets().last(), other);
    QVERIFY(!otherAnswer.has_value());
    QVERIFY(offlineDialog() == offline);

    // Popping the covering dialog with "closed" resumes the coroutine; the offline dialog beneath
    // is then removed too, since the connection had already returned.
    m_scope->navigator().pop(QString("closed"));
    QTRY_VERIFY(otherAnswer.has_value());
    QCOMPARE(std::any_cast<QString>(*otherAnswer), "closed");
    QVERIFY(offlineDialog() == nullptr);
    QVERIFY(!m_service->isDialogShowing());
    QCOMPARE(m_scope->navigator().routeNames(), QStringList({"/main", "/book/table"}));
}

QTEST_MAIN(ConnectivityServiceTest)
#include "tst_connectivity_service.moc"
