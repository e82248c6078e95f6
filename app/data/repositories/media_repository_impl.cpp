/*
 * Loads banner media: one GET filtered to the BANNER media type, with its "data" read as a list of
 * MediaModel.
 */
#include "data/repositories/media_repository_impl.h"

#include "data/repositories/data_list.h"

namespace velora {

QCoro::Task<QList<MediaModel>> MediaRepositoryImpl::getMedia() {
    const ApiReply reply = co_await m_client.get(QStringLiteral("/media/findByMediaType/BANNER"));
    co_return readDataList<MediaModel>(reply.body, QStringLiteral("banner"));
}

} // namespace velora
