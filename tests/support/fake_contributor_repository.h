#pragma once

#include "core/errors/app_exception.h"
#include "domain/repositories/contributor_repository.h"

#include <QCoroTimer>
#include <QStringList>
#include <chrono>
#include <functional>

namespace velora::test {

// A ContributorRepository whose answers each test scripts; an answer may throw to fail the
// call. The answer and delay in force when a call starts are the ones it uses.
class FakeContributorRepository : public ContributorRepository {
public:
    std::function<QList<ContributorModel>()> onGetContributors;
    std::function<QList<ContributorDetailModel>(const QString& id)> onGetDetails;
    std::chrono::milliseconds delay{0};
    int contributorCalls = 0;
    QStringList detailCalls;

    QCoro::Task<QList<ContributorModel>> getContributors() override {
        ++contributorCalls;
        const auto answer = onGetContributors;
        co_await pause(delay);
        if (!answer) {
            throw AppException(QStringLiteral("getContributors was not scripted"));
        }
        co_return answer();
    }

    QCoro::Task<QList<ContributorDetailModel>>
    getContributorDetails(QString bookContributorId) override {
        detailCalls << bookContributorId;
        const auto answer = onGetDetails;
        co_await pause(delay);
        if (!answer) {
            throw AppException(QStringLiteral("getContributorDetails was not scripted"));
        }
        co_return answer(bookContributorId);
    }

private:
    static QCoro::Task<> pause(std::chrono::milliseconds wait) {
        if (wait.count() > 0) {
            co_await QCoro::sleepFor(wait);
        }
    }
};

} // namespace velora::test
