/*
 * Declares a route module that keeps the demo banner, contributor and contributor detail records
 * as JSON objects and owns two picture folders. The folders are filled before the records, because
 * the record checks look pictures up in them.
 */
#pragma once

#include "routes/picture_folder.h"
#include "routes/route_module.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace velora::dev {

class ApiRequest;
class Reply;
struct ServiceContext;

// Banners (M1), contributors (C1) and their details (C2) from the demo data, for signed-in
// callers, and their pictures under the storage address.
class MediaContributorRoutes final : public RouteModule {
public:
    // Each path is both the folder handed to PictureFolder::load and the route prefix the pictures
    // are served under.
    static inline const QString kBannerFolder = QStringLiteral("storage/images/banners");
    static inline const QString kContributorPictureFolder =
        QStringLiteral("storage/Contributors/ProfilePictures");

    explicit MediaContributorRoutes(ServiceContext& context);

    bool load(QString* error) override;
    void registerRoutes(Router& router) override;

private:
    bool loadMedia(QString* error);
    bool loadContributors(QString* error);
    bool loadContributorDetails(QString* error);

    Reply mediaOfType(const ApiRequest& request) const;
    Reply contributorDetails(const ApiRequest& request) const;
    // Static because it needs only the folder passed in, which lets both picture routes share it.
    static Reply servePicture(const PictureFolder& folder, const ApiRequest& request);

    ServiceContext& m_context;
    QList<QJsonObject> m_media;
    QList<QJsonObject> m_contributors;
    QList<QJsonObject> m_contributorDetails;
    PictureFolder m_bannerPictures;
    PictureFolder m_contributorPictures;
};

} // namespace velora::dev
