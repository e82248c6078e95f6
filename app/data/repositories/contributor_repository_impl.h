#pragma once

#include "core/network/api_client.h"
#include "domain/repositories/contributor_repository.h"

namespace velora {

// ContributorRepository over the shared client of the learning service.
class ContributorRepositoryImpl : public ContributorRepository {
public:
    explicit ContributorRepositoryImpl(ApiClient& client)
        : m_client(client) {}

    QCoro::Task<QList<ContributorModel>> getContributors() override;
    QCoro::Task<QList<ContributorDetailModel>>
    getContributorDetails(QString bookContributorId) override;

private:
    ApiClient& m_client;
};

} // namespace velora
