#pragma once

#include "data/models/contributor_detail_model.h"
#include "data/models/contributor_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace velora {

// The contributors of the learning service and their detail records. A failure of the client
// becomes an AppException "Failed to load ...: " + the client's message; a reply that cannot be
// read fails with RecordReadError.
class ContributorRepository {
public:
    virtual ~ContributorRepository() = default;

    // C1: every contributor, in reply order.
    virtual QCoro::Task<QList<ContributorModel>> getContributors() = 0;
    // C2: the detail records of one contributor.
    virtual QCoro::Task<QList<ContributorDetailModel>>
    getContributorDetails(QString bookContributorId) = 0;
};

} // namespace velora
