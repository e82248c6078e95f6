/*
 * Keeps the banner list and loads it through MediaRepository as the session changes. The LoadJob
 * only keeps the outcome and guards the owner. The provider stores the list itself and calls
 * notifyListeners() at each load's start and end, because the job reports to a private notifier.
 */
#include "presentation/providers/media_provider.h"

#include "core/async/fire_and_forget.h"
#include "core/diagnostics/log_categories.h"
#include "data/repositories/reply_texts.h"
#include "presentation/providers/auth_provider.h"

#include <QDebug>

namespace velora {

MediaProvider::MediaProvider(MediaRepository& repository, QObject* parent)
    : ChangeNotifier(parent)
    , m_repository(repository)
    , m_mediaLoad(m_loadRuns, nullptr) {}

void MediaProvider::update(const AuthProvider& authProvider) {
    const bool signedInAndVerified = authProvider.isAuthenticated() && authProvider.user() &&
                                     authProvider.user()->verifiedStatus;
    if (signedInAndVerified) {
        // A list already filed is kept, so repeated session updates do not send the request again.
        if (!m_media.isEmpty()) {
            return;
        }
        qCInfo(lcMedia).noquote() << "[MediaProvider] User is authenticated. Fetching media...";
        fireAndForget(fetchMedia());
        return;
    }
    qCInfo(lcMedia).noquote()
        << "[MediaProvider] User logged out or not ready. Resetting media data...";
    // Any session state other than a verified sign-in empties the list.
    m_media.clear();
    notifyListeners();
}

QCoro::Task<void> MediaProvider::fetchMedia() {
    m_isLoading = true;
    LoadRun run = m_mediaLoad.begin();
    notifyListeners();
    std::optional<QList<MediaModel>> loaded;
    std::optional<QString> failure;
    try {
        QCoro::Task<QList<MediaModel>> request = m_repository.getMedia();
        loaded = co_await std::move(request);
    } catch (const std::exception& error) {
        // The screens show no banners rather than an error; the load keeps why.
        failure = ReplyTexts::failureSentence(error);
    }
    if (run.isOrphaned()) {
        co_return;
    }
    // Cleared before either outcome is filed, so the first of overlapping loads to end clears it.
    m_isLoading = false;
    if (loaded) {
        // The list is filed even when a newer run began; succeed() then only abandons this run,
        // and the last list to land stays.
        m_media = std::move(*loaded);
        qCInfo(lcMedia).noquote() << QStringLiteral("[MediaProvider] Fetched media: ") +
                                         QString::number(m_media.size());
        m_mediaLoad.succeed(run);
    } else {
        m_mediaLoad.fail(run, *failure);
    }
    notifyListeners();
}

QCoro::Task<void> MediaProvider::resetMedia() {
    m_media.clear();
    notifyListeners();
    co_return;
}

QList<MediaModel> MediaProvider::activeBanners(const QList<MediaModel>& media) {
    QList<MediaModel> active;
    for (const MediaModel& banner : media) {
        if (banner.isActive) {
            active.append(banner);
        }
    }
    return active;
}

std::optional<MediaModel> MediaProvider::flashBanner(const QList<MediaModel>& media) {
    for (const MediaModel& banner : media) {
        // The title must match exactly, case included; inactive banners with that title are
        // skipped.
        if (banner.isActive && banner.mediaTitle == kFlashBannerTitle) {
            return banner;
        }
    }
    return std::nullopt;
}

} // namespace velora
