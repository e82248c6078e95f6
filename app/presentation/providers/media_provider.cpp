#include "presentation/providers/media_provider.h"

#include "core/async/fire_and_forget.h"
#include "core/diagnostics/log_categories.h"
#include "data/repositories/reply_texts.h"
#include "presentation/providers/auth_provider.h"

#include <QDebug>
#include <QPointer>

namespace velora {

MediaProvider::MediaProvider(MediaRepository& repository, QObject* parent)
    : ChangeNotifier(parent)
    , m_repository(repository) {}

void MediaProvider::update(const AuthProvider& authProvider) {
    const bool signedInAndVerified = authProvider.isAuthenticated() && authProvider.user() &&
                                     authProvider.user()->verifiedStatus;
    if (signedInAndVerified) {
        if (!m_media.isEmpty()) {
            return;
        }
        qCInfo(lcMedia).noquote() << "[MediaProvider] User is authenticated. Fetching media...";
        fireAndForget(fetchMedia());
        return;
    }
    qCInfo(lcMedia).noquote()
        << "[MediaProvider] User logged out or not ready. Resetting media data...";
    m_media.clear();
    notifyListeners();
}

QCoro::Task<void> MediaProvider::fetchMedia() {
    QPointer<MediaProvider> self(this);
    m_isLoading = true;
    m_mediaLoad.begin();
    notifyListeners();
    std::optional<QString> failure;
    try {
        QList<MediaModel> loaded = co_await m_repository.getMedia();
        if (!self) {
            co_return;
        }
        m_media = std::move(loaded);
        qCInfo(lcMedia).noquote() << QStringLiteral("[MediaProvider] Fetched media: ") +
                                         QString::number(m_media.size());
    } catch (const std::exception& error) {
        // The screens show no banners rather than an error; the load keeps why.
        failure = ReplyTexts::failureSentence(error);
    } catch (...) {
        failure = QStringLiteral("Gagal memuat banner.");
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        m_mediaLoad.fail(*failure);
    } else {
        m_mediaLoad.succeed();
    }
    m_isLoading = false;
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
        if (banner.isActive && banner.mediaTitle == kFlashBannerTitle) {
            return banner;
        }
    }
    return std::nullopt;
}

} // namespace velora
