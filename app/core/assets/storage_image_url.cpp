/*
 * Turns a stored picture name into an address, passing full cloud-storage addresses through
 * unchanged.
 */
#include "core/assets/storage_image_url.h"

#include "core/config/app_config.h"

namespace velora {

std::optional<QString> storageImageUrl(const QString& name, const QString& folder,
                                       const QString& storageUrl) {
    if (name.isEmpty()) {
        return std::nullopt;
    }
    if (name.contains(kCloudStorageAddress)) {
        return name;
    }
    if (storageUrl.isEmpty()) {
        return std::nullopt;
    }
    return storageUrl + folder + name;
}

std::optional<QString> storageImageUrl(const QString& name, const QString& folder) {
    return storageImageUrl(name, folder, AppConfig::current().storageUrl);
}

} // namespace velora
