#include "data/models/banner_image_url.h"

#include "core/assets/storage_image_url.h"

namespace velora {

// An address that starts with "http" is returned as given, so "https" addresses pass as well; any
// other value goes to storageImageUrl with the banner folder.
std::optional<QString> bannerImageUrl(const Media& banner) {
    if (banner.mediaSourceUrl.startsWith(QLatin1String("http"), Qt::CaseSensitive)) {
        return banner.mediaSourceUrl;
    }
    return storageImageUrl(banner.mediaThumbnail, kBannerImageFolder);
}

} // namespace velora
