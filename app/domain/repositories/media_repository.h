#pragma once

#include "data/models/media_model.h"

#include <QCoroTask>
#include <QList>

namespace velora {

// The banners of the learning service.
class MediaRepository {
public:
    virtual ~MediaRepository() = default;

    // M1: the banners in reply order. The client's failures (TransportFailure) pass through
    // unchanged; a reply that cannot be read fails with RecordReadError.
    virtual QCoro::Task<QList<MediaModel>> getMedia() = 0;
};

} // namespace velora
