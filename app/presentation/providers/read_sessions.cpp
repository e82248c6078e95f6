#include "presentation/providers/read_sessions.h"

#include "core/async/wakeup.h"
#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "data/repositories/reply_texts.h"
#include "domain/repositories/book_repository.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/session_ticket.h"

#include <QStringList>
#include <functional>

namespace velora {

namespace {

const QString kInvalidUserText = QStringLiteral("Sesi pengguna tidak valid. Silakan login ulang.");
const QString kSyncFailedText = QStringLiteral("Gagal menyinkronkan sesi baca.");
const QString kStartFailedText = QStringLiteral("Gagal memulai sesi baca baru.");

} // namespace

ReadSessions::ReadSessions(BookJobContext& context, QObject* parent)
    : ChangeNotifier(parent)
    , m_context(context) {}

QCoro::Task<void> ReadSessions::fetchBookReadSessions(QString userId) {
    const SessionTicket ticket(m_context.client);
    const quint64 resets = m_resets;
    m_readSessionsLoad.begin();
    try {
        const std::function<QCoro::Task<QList<BookReadSessionModel>>()> request = [this, userId] {
            return m_context.repository.getBookReadSessions(userId);
        };
        QList<BookReadSessionModel> sessions =
            co_await m_context.auth->handleApiRequest<QList<BookReadSessionModel>>(request);
        qCInfo(lcBooks).noquote()
            << QStringLiteral("Book read sessions fetched: %1 sessions").arg(sessions.size());
        if (resets != m_resets) {
            // Dropped at a sign-out: its run was ended then.
        } else if (!ticket.isStale()) {
            m_bookReadSessions = std::move(sessions);
            m_context.lastFetchError.reset();
            m_readSessionsLoad.succeed();
        } else {
            m_readSessionsLoad.abandon();
        }
    } catch (const std::exception& error) {
        const QString text =
            ReplyTexts::failureSentenceAfter(QStringLiteral("Gagal memuat sesi baca: "), error);
        qCInfo(lcBooks).noquote() << QStringLiteral("Error fetching book read sessions: ") + text;
        // The sessions last fetched stay: a failed reload never hides what was read.
        // A load that a sign-out dropped was ended then; the text of a session that only ended
        // (this very failure may have signed out) stays, as before.
        const bool dropped = resets != m_resets;
        if (!ticket.isSuperseded()) {
            m_context.lastFetchError = text;
            if (!dropped) {
                m_readSessionsLoad.fail(text);
            }
        } else if (!dropped) {
            m_readSessionsLoad.abandon();
        }
    }
    notifyListeners();
}

qsizetype ReadSessions::indexOf(const QString& bookId) const {
    for (qsizetype i = 0; i < m_bookReadSessions.size(); ++i) {
        if (m_bookReadSessions.at(i).bookId == bookId) {
            return i;
        }
    }
    return -1;
}

std::optional<BookReadSessionModel> ReadSessions::sessionOf(const QString& bookId) const {
    const qsizetype index = indexOf(bookId);
    if (index < 0) {
        return std::nullopt;
    }
    return m_bookReadSessions.at(index);
}

void ReadSessions::recordSavedPage(const QString& bookId, qint64 page) {
    // The list may have been replaced while the save was under way (a reload, a sign-out): the
    // session is looked up again rather than written at a stale position.
    const qsizetype index = indexOf(bookId);
    if (index < 0) {
        return;
    }
    const BookReadSessionModel& session = m_bookReadSessions.at(index);
    BookReadSessionModel saved;
    saved.bookReadSessionId = session.bookReadSessionId;
    saved.bookId = session.bookId;
    saved.userId = session.userId;
    saved.bookReadSessionUuid = session.bookReadSessionUuid;
    saved.createdAt = session.createdAt;
    saved.currentPageNumber = page;
    saved.updatedAt = QDateTime::currentDateTime();
    m_bookReadSessions[index] = saved;
}

QCoro::Task<void> ReadSessions::startOrResumeBookSession(QString bookId) {
    if (std::shared_ptr<SessionStart> underWay = m_sessionStarts.value(bookId)) {
        qCInfo(lcBooks).noquote() << QStringLiteral("Sesi untuk Book ID ") + bookId +
                                         QStringLiteral(" sedang dimulai, menunggu hasilnya...");
        co_await joinSessionStart(std::move(underWay));
        co_return;
    }
    const auto start = std::make_shared<SessionStart>();
    m_sessionStarts.insert(bookId, start);
    try {
        co_await startOrResumeOnService(bookId);
    } catch (...) {
        start->failure = std::current_exception();
    }
    start->ended = true;
    // A reset meanwhile may have dropped this start, and a newer one may have taken its place.
    if (m_sessionStarts.value(bookId) == start) {
        m_sessionStarts.remove(bookId);
    }
    Q_EMIT sessionStartEnded(bookId);
    if (start->failure) {
        std::rethrow_exception(start->failure);
    }
}

QCoro::Task<void> ReadSessions::joinSessionStart(std::shared_ptr<const SessionStart> start) {
    Wakeup ended;
    bool sessionsGone = false;
    connect(this, &ReadSessions::sessionStartEnded, &ended, [&ended, start] {
        if (start->ended) {
            ended.wake();
        }
    });
    connect(this, &QObject::destroyed, &ended, [&ended, &sessionsGone] {
        sessionsGone = true;
        ended.end();
    });
    co_await ended;
    if (sessionsGone) {
        throw AppException(kStartFailedText);
    }
    if (start->failure) {
        std::rethrow_exception(start->failure);
    }
}

QCoro::Task<void> ReadSessions::startOrResumeOnService(QString bookId) {
    const std::optional<UserModel>& user = m_context.auth->user();
    if (!user) {
        throw AppException(kInvalidUserText);
    }
    const QString userId = user->userId;
    co_await fetchBookReadSessions(userId);

    const std::optional<BookReadSessionModel> session = sessionOf(bookId);
    qCInfo(lcBooks).noquote() << QStringLiteral("📚 Mengecek sesi untuk Book ID: ") + bookId +
                                     QStringLiteral(". Apakah ada? ") +
                                     (session ? QStringLiteral("true") : QStringLiteral("false"));

    if (session) {
        qCInfo(lcBooks).noquote() << QStringLiteral("Sesi sudah ada. Mengupdate timestamp...");
        try {
            // The page stays; the service renews "updated_at", which puts the book first among
            // the last-read books.
            const BookReadSessionRequestModel request(bookId, userId, session->currentPageNumber);
            co_await m_context.repository.updateBookReadSession(request,
                                                                session->bookReadSessionUuid);
            co_await fetchBookReadSessions(userId);
            notifyListeners();
            qCInfo(lcBooks).noquote()
                << QStringLiteral("✅ Timestamp sesi berhasil diupdate dan data sesi diperbarui.");
        } catch (const std::exception& error) {
            qCInfo(lcBooks).noquote()
                << QStringLiteral("❌ Error saat mengupdate sesi: ") + textFormOf(error);
            throw AppException(kSyncFailedText);
        }
        co_return;
    }

    qCInfo(lcBooks).noquote() << QStringLiteral("Sesi belum ada, membuat sesi baru di server...");
    try {
        const BookReadSessionRequestModel request(bookId, userId, 1);
        co_await m_context.repository.createBookReadSession(request);
        co_await fetchBookReadSessions(userId);
        notifyListeners();
        qCInfo(lcBooks).noquote() << QStringLiteral(
            "✅ Sesi baru berhasil dibuat dan data sesi diperbarui.");
    } catch (const std::exception& error) {
        qCInfo(lcBooks).noquote() << QStringLiteral("❌ Error saat membuat sesi baru: ") +
                                         textFormOf(error);
        throw AppException(kStartFailedText);
    }
}

QCoro::Task<void> ReadSessions::createBookReadSession(BookReadSessionRequestModel request) {
    const SessionTicket ticket(m_context.client);
    try {
        co_await m_context.repository.createBookReadSession(request);
        qCInfo(lcBooks).noquote() << QStringLiteral("createBookReadSession");
    } catch (const std::exception& error) {
        qCInfo(lcBooks).noquote() << QStringLiteral("❌ Error creating book read session: ") +
                                         textFormOf(error);
        if (!ticket.isSuperseded()) {
            m_context.lastFetchError = ReplyTexts::failureSentence(error);
        }
        throw;
    }
}

void ReadSessions::reset() {
    // A load under way belongs to the session that ended: it no longer counts as loading.
    while (m_readSessionsLoad.isLoading()) {
        m_readSessionsLoad.abandon();
    }
    ++m_resets;
    m_readSessionsLoad.reset();
    m_bookReadSessions.clear();
    m_sessionStarts.clear();
}

QString ReadSessions::sessionsForLog() const {
    QStringList items;
    for (const BookReadSessionModel& session : m_bookReadSessions) {
        items.append(
            QStringLiteral("Book %1: Page %2").arg(session.bookId).arg(session.currentPageNumber));
    }
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace velora
