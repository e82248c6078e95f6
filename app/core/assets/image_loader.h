#pragma once

#include <QCache>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <coroutine>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace velora {

// Loads pictures from http(s) addresses for every screen: one access manager with a disk cache
// in the temporary folder, decoded pictures kept in memory, and one request per address however
// many views ask for it at once.
class ImageLoader : public QObject {
    Q_OBJECT
public:
    // Replies beyond this size are refused: no picture on a screen needs more.
    static constexpr qint64 kMaxImageBytes = 32 * 1024 * 1024;
    // A picture request gives up after this long without an answer, or without further bytes
    // once the answer has begun, as the service's requests do.
    static constexpr std::chrono::milliseconds kTimeLimit{15000};
    // Requests under way to one host at a time. Kept below the access manager's own six
    // connections a host: the others wait in our queue, where no time limit runs, so pictures
    // behind a host that does not answer still get their full time once they are sent.
    static constexpr int kMaxRequestsPerHost = 4;

    explicit ImageLoader(const QString& diskCacheFolder, QObject* parent = nullptr);
    ~ImageLoader() override;

    // The loader the screens share, caching on disk in defaultCacheFolder().
    static ImageLoader& shared();
    static QString defaultCacheFolder();

    // The picture at `address`; none when the address is not http(s), the request fails or
    // the reply is not a picture. Never throws.
    QCoro::Task<std::optional<QImage>> load(QUrl address);

    // A picture already decoded, without a request.
    std::optional<QImage> cached(const QUrl& address) const;

    // Forgets the decoded pictures (the disk cache stays).
    void clearMemory();

    // For tests: a shorter time limit.
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }
    // Requests sent and not yet ended, and requests waiting for their host.
    int requestsUnderWay() const;
    int requestsWaiting() const;

Q_SIGNALS:
    // A load of `address` ended; `image` is null when it failed.
    void finished(const QUrl& address, const QImage& image);

private:
    static bool isLoadable(const QUrl& address);
    static QString hostOf(const QUrl& address);
    void enqueue(const QUrl& address);
    void sendWaiting(const QString& host);
    void fetch(const QUrl& address);
    void finish(const QUrl& address, const QImage& image);
    // Resumes the waiters whose picture came, on a later turn of the event loop.
    void resumeFinishedWaiters();

    QNetworkAccessManager m_network;
    QCache<QUrl, QImage> m_memory;
    // One load per address; everyone who asks for it waits on the same one.
    struct PendingLoad;
    struct PendingLoadAwaiter;
    QHash<QUrl, std::shared_ptr<PendingLoad>> m_pending;
    // Waiters whose load ended, to resume on the next turn; the loader resumes them itself when
    // it goes first, so that no caller is left suspended.
    std::vector<std::coroutine_handle<>> m_finishedWaiters;
    std::chrono::milliseconds m_timeLimit = kTimeLimit;
    QHash<QString, int> m_underWay;             // by host
    QHash<QString, std::deque<QUrl>> m_waiting; // by host, oldest first
};

} // namespace velora
