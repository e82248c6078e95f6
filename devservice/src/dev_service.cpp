/*
 * Owns every part of the development service and wires the parts together in start. Parts keeps
 * them in one block, declared in dependency order, so each member built from others finds them
 * already constructed: the stores need the clock and config, the context needs every store, and
 * the router needs config and sessions. start runs at most once. It loads demo data, registers the
 * account and session stores with the state file, builds the route modules, restores and then
 * rewrites the state file, registers routes, and finally listens on localhost. Any failure records
 * its message and drops the server, so isRunning stays false.
 */
#include "dev_service.h"

#include "accounts/account_store.h"
#include "accounts/password_hashing.h"
#include "core/clock.h"
#include "core/service_config.h"
#include "core/service_context.h"
#include "core/state_file.h"
#include "http/request_size_gate.h"
#include "http/router.h"
#include "http/service_http_server.h"
#include "majors/major_catalogue.h"
#include "otp/otp_store.h"
#include "routes/route_modules.h"
#include "sessions/session_store.h"

#include <QStringList>
#include <QUrl>
#include <algorithm>

namespace velora::dev {

struct DevService::Parts {
    ServiceConfig config;
    Clock clock;
    StateFile state;
    MajorCatalogue majors;
    AccountStore accounts{clock};
    SessionStore sessions{clock};
    OtpStore otps{clock, config};
    PasswordHashing passwords;
    ServiceContext context{config, clock, state, majors, accounts, sessions, otps, passwords};
    Router router{config, sessions};
    std::vector<std::unique_ptr<RouteModule>> modules;
    std::unique_ptr<ServiceHttpServer> server;
    QStringList heldPaths;
    // Set on the first start call even when that call fails, so a failed service cannot be started
    // again.
    bool startCalled = false;
    // Stays 0 until listening succeeds; isRunning relies on this.
    quint16 port = 0;
    QString error;
};

DevService::DevService(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Parts>()) {
    d->config.dataDir = QStringLiteral(VELORA_DEVSERVICE_DATA_DIR);
}

DevService::~DevService() = default;

void DevService::setDataDir(const QString& dataDir) {
    d->config.dataDir = dataDir;
}
QString DevService::dataDir() const {
    return d->config.dataDir;
}
void DevService::setStateFile(const QString& path) {
    d->config.stateFile = path;
}
void DevService::setGeneratedBooks(bool enabled) {
    d->config.generatedBooks = enabled;
}
void DevService::setApiKey(const QString& apiKey) {
    d->config.apiKey = apiKey;
}
QString DevService::apiKey() const {
    return d->config.apiKey;
}
void DevService::setOtpLifetime(std::chrono::seconds lifetime) {
    d->config.otpLifetime = lifetime;
}
std::chrono::seconds DevService::otpLifetime() const {
    return d->config.otpLifetime;
}
Clock& DevService::clock() {
    return d->clock;
}
ServiceContext& DevService::context() {
    return d->context;
}
void DevService::setPasswordFunctions(PasswordFunctions functions) {
    d->passwords.setFunctions(std::move(functions));
}

// Resetting the server after a failed listen also destroys the gate, which is parented to it.
bool DevService::fail(const QString& error) {
    d->error = error;
    d->server.reset();
    return false;
}

bool DevService::start(quint16 port) {
    if (d->startCalled) {
        return fail(QStringLiteral("the service was started before"));
    }
    d->startCalled = true;

    QString error;
    const QString& dataDir = d->config.dataDir;
    if (!d->majors.load(dataDir, &error) || !d->accounts.loadSeed(dataDir, &error)) {
        return fail(QStringLiteral("demo data: ") + error);
    }
    d->state.setPath(d->config.stateFile);
    d->state.addStore(&d->accounts);
    d->state.addStore(&d->sessions);

    // Modules load after the seed accounts but before the state file is read, so any stores they
    // register with state while loading are restored as well.
    d->modules = createRouteModules(d->context);
    for (const auto& module : d->modules) {
        if (!module->load(&error)) {
            return fail(QStringLiteral("demo data: ") + error);
        }
    }
    // The state is restored only after all seed data and modules have loaded, so each saved
    // section reaches its store last.
    if (!d->state.load(&error)) {
        return fail(QStringLiteral("state file: ") + error);
    }
    // Saving at once writes a file with every current section, also when none existed before, and
    // fails start if the path cannot be written.
    if (!d->state.save(&error)) {
        return fail(QStringLiteral("state file: ") + error);
    }
    for (const auto& module : d->modules) {
        module->registerRoutes(d->router);
    }

    d->server = std::make_unique<ServiceHttpServer>(d->router);
    // The rule reads heldPaths through the Parts pointer on each request, so prefixes added or
    // cleared later apply to the next request; Parts owns the server and so outlives it.
    d->server->setHoldRule([parts = d.get()](const QHttpServerRequest& request) {
        // Compared in encoded form, so a held prefix must be written as the client sends it, for
        // example a space as %20.
        const QString path = request.url().path(QUrl::FullyEncoded);
        return std::any_of(parts->heldPaths.cbegin(), parts->heldPaths.cend(),
                           [&path](const QString& start) { return path.startsWith(start); });
    });
    // The gate is parented to the server and answers 413 itself when a request's Content-Length
    // exceeds config.maxBodyBytes.
    auto* gate = new RequestSizeGate(d->config, d->server.get());
    if (!gate->listen(QHostAddress::LocalHost, port)) {
        return fail(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port));
    }
    d->server->bind(gate);
    // With port 0 the system picks a free port; serverPort gives the one actually bound.
    d->port = gate->serverPort();
    return true;
}

bool DevService::isRunning() const {
    return d->server && d->port != 0;
}
QString DevService::errorString() const {
    return d->error;
}
quint16 DevService::port() const {
    return d->port;
}

QString DevService::storageUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(d->port);
}
QString DevService::baseUrl() const {
    return storageUrl() + QStringLiteral("api/");
}
QString DevService::ipEchoUrl() const {
    return storageUrl() + QStringLiteral("ip");
}

void DevService::holdRepliesTo(const QString& pathStart) {
    d->heldPaths.append(pathStart);
}
int DevService::heldReplyCount() const {
    return d->server ? d->server->heldReplyCount() : 0;
}
void DevService::releaseHeldReplies() {
    // Clearing the prefixes first means requests that arrive after this call are not held.
    d->heldPaths.clear();
    if (d->server) {
        d->server->releaseHeldReplies();
    }
}

QString DevService::lastOtpCode(const QString& phoneNumber) const {
    return d->otps.lastCodeFor(phoneNumber);
}

int DevService::revokeSessionsOf(const QString& email) {
    const std::optional<Account> account = d->accounts.findByEmail(email);
    // An unknown email ends nothing and returns 0.
    return account ? d->sessions.closeAllOf(account->userId) : 0;
}

int DevService::revokeAllSessions() {
    return d->sessions.closeAll();
}

int DevService::activeSessionCount(const QString& email) const {
    const std::optional<Account> account = d->accounts.findByEmail(email);
    return account ? static_cast<int>(d->sessions.activeOf(account->userId).size()) : 0;
}

QList<Account> DevService::accounts() const {
    return d->accounts.accounts();
}

} // namespace velora::dev
