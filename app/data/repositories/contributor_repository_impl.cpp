/*
 * Loads book contributors and their details from the learning service, reading each reply's "data"
 * as a model list through readDataList. A transport failure is caught and rethrown as AppException
 * carrying a "Gagal ...: " lead and the failure's plain sentence. A reply that arrives but cannot
 * be read still throws RecordReadError, since reading happens outside the try block.
 */
#include "data/repositories/contributor_repository_impl.h"

#include "core/errors/app_exception.h"
#include "core/network/transport_failure.h"
#include "data/repositories/data_list.h"
#include "data/repositories/path_segment.h"
#include "data/repositories/reply_texts.h"

namespace velora {

QCoro::Task<QList<ContributorModel>> ContributorRepositoryImpl::getContributors() {
    ApiReply reply;
    try {
        reply = co_await m_client.get(QStringLiteral("/book-contributor/getAll"));
    } catch (const TransportFailure& failure) {
        throw AppException(QStringLiteral("Gagal memuat kontributor: ") +
                           ReplyTexts::failureSentence(failure));
    }
    co_return readDataList<ContributorModel>(reply.body, QStringLiteral("kontributor"));
}

QCoro::Task<QList<ContributorDetailModel>>
ContributorRepositoryImpl::getContributorDetails(QString bookContributorId) {
    // The id is percent-encoded by pathSegment, which throws AppException for "." or ".." before
    // any request is sent.
    const QString path = QStringLiteral("/book-contributor-detail/findByBookContributorId/") +
                         pathSegment(bookContributorId);
    ApiReply reply;
    try {
        reply = co_await m_client.get(path);
    } catch (const TransportFailure& failure) {
        throw AppException(QStringLiteral("Gagal memuat detail kontributor: ") +
                           ReplyTexts::failureSentence(failure));
    }
    co_return readDataList<ContributorDetailModel>(reply.body,
                                                   QStringLiteral("detail kontributor"));
}

} // namespace velora
