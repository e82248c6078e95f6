#pragma once

#include "core/network/api_client.h"
#include "domain/repositories/media_repository.h"

namespace velora {

// MediaRepository over the shared client of the learning service.
class MediaRepositoryImpl : public MediaRepository {
public:
    explicit MediaRepositoryImpl(ApiClient& client)
        : m_client(client) {}

    QCoro::Task<QList<MediaModel>> getMedia() override;

private:
    ApiClient& m_client;
};

} // namespace velora
