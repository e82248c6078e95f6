#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/media_model.h"
#include "domain/repositories/media_repository.h"
#include "presentation/providers/load_job.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace velora {

class AuthProvider;

// The banners for the home carousel and the tab shell's pop-up. Loads them while a verified
// user is signed in and the list is empty; empties the list in every other session state.
class MediaProvider : public ChangeNotifier {
    Q_OBJECT
public:
    static inline const QString kFlashBannerTitle = QStringLiteral("FLASH_BANNER");

    explicit MediaProvider(MediaRepository& repository, QObject* parent = nullptr);

    // Cleared by the first of overlapping loads to end; mediaLoad() counts them.
    bool isLoading() const { return m_isLoading; }
    const QList<MediaModel>& media() const { return m_media; }
    // The banner list's load: a page tells loading, failed and empty apart by it.
    const LoadState& mediaLoad() const { return m_mediaLoad.state(); }

    // Follows a change of the session.
    void update(const AuthProvider& authProvider);
    // Loads the banners; a failure keeps the previous list and is kept only in mediaLoad().
    QCoro::Task<void> fetchMedia();
    // Empties the list (sign-out, rejected session); the loading flag stays as it is.
    QCoro::Task<void> resetMedia();

    // The banners with `is_active` set, in list order.
    static QList<MediaModel> activeBanners(const QList<MediaModel>& media);
    // The first active banner titled exactly "FLASH_BANNER"; none when there is no such one.
    static std::optional<MediaModel> flashBanner(const QList<MediaModel>& media);

private:
    MediaRepository& m_repository;
    bool m_isLoading = false;
    QList<MediaModel> m_media;
    // The banners are everybody's and overlapping loads each file their list (the last to
    // succeed stays), so the load only guards the owner and keeps the outcome. Its runs report
    // to this notifier, which no one hears: the provider tells at every start and end of a
    // load, as the pages expect.
    ChangeNotifier m_loadRuns;
    LoadJob<void> m_mediaLoad;
};

} // namespace velora
