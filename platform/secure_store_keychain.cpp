/*
 * Stores secrets through QtKeychain, after a one-time check that a secret service on the session
 * bus is running or can be started. Each operation awaits that check and then runs one keychain
 * job, mapping its error: a missing entry means no value, a missing backend marks the store
 * unavailable, and anything else throws. While the store is unavailable, reads give none and
 * removals do nothing, but writes throw.
 */
#include "platform/secure_store_keychain.h"

#include "platform/platform_log.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QPromise>
#include <QStringList>
#include <memory>
#include <qt6keychain/keychain.h>

namespace velora {

namespace {

struct JobDeleter {
    // Deletes the job through the event loop rather than at once.
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};

template <typename JobType> using JobHandle = std::unique_ptr<JobType, JobDeleter>;

template <typename JobType> JobHandle<JobType> makeJob(const QString& service, const QString& key) {
    JobHandle<JobType> job(new JobType(service));
    // The handle, not the job, decides when the job goes, so error() and textData() stay readable
    // after finished.
    job->setAutoDelete(false);
    // Never keep secrets in a plain file when the secret service is missing.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Starts the job and waits until it has finished (it may finish inside start()).
QCoro::Task<> run(QKeychain::Job* job) {
    bool finished = false;
    // Connected before start() because the job may finish inside it; awaiting a signal that was
    // already emitted would never return.
    QObject::connect(job, &QKeychain::Job::finished, job, [&finished] { finished = true; });
    job->start();
    if (!finished) {
        co_await qCoro(job, &QKeychain::Job::finished);
    }
}

// Names under which QtKeychain finds a secret service on the session bus.
const QStringList secretServiceNames{QStringLiteral("org.freedesktop.secrets"),
                                     QStringLiteral("org.kde.kwalletd5"),
                                     QStringLiteral("org.kde.kwalletd6")};

// One call to the bus daemon, awaited without blocking.
QCoro::Task<QDBusMessage> askBus(QDBusConnection bus, QString method, QVariantList arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(arguments);
    // Checking isFinished covers a reply that has already arrived. The reply may be an error
    // message, so callers test its type or its arguments.
    QDBusPendingCallWatcher watcher(bus.asyncCall(call));
    if (!watcher.isFinished()) {
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    }
    co_return watcher.reply();
}

// A failure that means there is no secret service to talk to, rather than a refused entry.
bool meansNoService(const QKeychain::Job& job) {
    return job.error() == QKeychain::NoBackendAvailable;
}

std::string describe(const char* operation, const QString& key, const QKeychain::Job& job) {
    // Gives text such as: Secure store read of "k" failed: followed by the job's error text.
    return QStringLiteral("Secure store %1 of \"%2\" failed: %3")
        .arg(QLatin1String(operation), key, job.errorString())
        .toStdString();
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString serviceName)
    : m_serviceName(std::move(serviceName)) {}

QCoro::Task<bool> KeychainSecureStore::ensureChecked() {
    // Operations that start while the check runs wait for its answer.
    if (m_check) {
        co_return co_await *m_check;
    }
    QPromise<bool> answer;
    m_check = answer.future();
    answer.start();
    const bool available = co_await checkService();
    answer.addResult(available);
    answer.finish();
    co_return available;
}

QCoro::Task<bool> KeychainSecureStore::checkService() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        markUnavailable(QStringLiteral("no D-Bus session bus (") + bus.lastError().message() +
                        QLatin1Char(')'));
        co_return false;
    }
    for (const QString& name : secretServiceNames) {
        const QVariantList arguments{QVariant(name)};
        const QDBusMessage owned =
            co_await askBus(bus, QString::fromLatin1("NameHasOwner"), arguments);
        // A name owned right now means a service is running; an error reply or an empty answer
        // counts as not owned.
        if (owned.type() == QDBusMessage::ReplyMessage && !owned.arguments().isEmpty() &&
            owned.arguments().first().toBool()) {
            co_return true;
        }
    }
    // When no name is owned, the bus is asked which names it can start on demand. If only
    // org.kde.kwalletd6 is activatable, the first loop finds nothing and this one returns true.
    const QDBusMessage activatable =
        co_await askBus(bus, QString::fromLatin1("ListActivatableNames"), QVariantList());
    const QStringList names = activatable.arguments().isEmpty()
                                  ? QStringList()
                                  : activatable.arguments().first().toStringList();
    for (const QString& name : secretServiceNames) {
        if (names.contains(name)) {
            co_return true;
        }
    }
    markUnavailable(QStringLiteral("no secret service on the session bus"));
    co_return false;
}

void KeychainSecureStore::markUnavailable(const QString& why) {
    // Warns only while the store still counts as available, so repeated failures log once per
    // store.
    if (m_available) {
        qCWarning(lcPlatform).noquote()
            << "No secure store available, the session will not be remembered:" << why;
    }
    m_available = false;
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    if (!co_await ensureChecked()) {
        co_return std::nullopt;
    }
    const auto job = makeJob<QKeychain::ReadPasswordJob>(m_serviceName, key);
    co_await run(job.get());
    if (job->error() == QKeychain::NoError) {
        co_return job->textData();
    }
    if (job->error() == QKeychain::EntryNotFound) {
        co_return std::nullopt;
    }
    // A missing backend is reported like a missing entry, after the store is marked unavailable.
    if (meansNoService(*job)) {
        markUnavailable(job->errorString());
        co_return std::nullopt;
    }
    throw SecureStoreError(describe("read", key, *job));
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value) {
    if (!co_await ensureChecked()) {
        throw SecureStoreError("No secure store available: \"" + key.toStdString() +
                               "\" was not stored");
    }
    const auto job = makeJob<QKeychain::WritePasswordJob>(m_serviceName, key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() == QKeychain::NoError) {
        co_return;
    }
    // A failed write always throws, even when the cause was a missing backend.
    if (meansNoService(*job)) {
        markUnavailable(job->errorString());
    }
    throw SecureStoreError(describe("write", key, *job));
}

QCoro::Task<> KeychainSecureStore::remove(QString key) {
    if (!co_await ensureChecked()) {
        co_return;
    }
    const auto job = makeJob<QKeychain::DeletePasswordJob>(m_serviceName, key);
    co_await run(job.get());
    // Removing an entry that is not there counts as success.
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound) {
        co_return;
    }
    if (meansNoService(*job)) {
        markUnavailable(job->errorString());
        co_return;
    }
    throw SecureStoreError(describe("removal", key, *job));
}

} // namespace velora
