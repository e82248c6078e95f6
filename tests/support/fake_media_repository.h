#pragma once

#include "core/errors/app_exception.h"
#include "domain/repositories/media_repository.h"

#include <QCoroTimer>
#include <chrono>
#include <functional>

namespace velora::test {

// A MediaRepository whose answer each test scripts; `onGetMedia` may throw to fail the call.
// The answer in force when a call starts is the one it gives, after `delay`.
class FakeMediaRepository : public MediaRepository {
public:
    std::function<QList<MediaModel>()> onGetMedia;
    std::chrono::milliseconds delay{0};
    int calls = 0;

    QCoro::Task<QList<MediaModel>> getMedia() override {
        ++calls;
        const std::function<QList<MediaModel>()> answer = onGetMedia;
        const std::chrono::milliseconds wait = delay;
        if (wait.count() > 0) {
            co_await QCoro::sleepFor(wait);
        }
        if (!answer) {
            throw AppException(QStringLiteral("getMedia was not scripted"));
        }
        co_return answer();
    }
};

} // namespace velora::test
