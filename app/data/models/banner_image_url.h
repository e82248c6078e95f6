#pragma once

#include "domain/entities/media.h"

#include <QString>
#include <optional>

namespace velora {

// The picture address of a banner: "media_source_url" unchanged when it begins with "http"
// (letter case counts), else the stored-image rule for "media_thumbnail" in the banner folder.
// None when neither gives an address.
std::optional<QString> bannerImageUrl(const Media& banner);

} // namespace velora
