#pragma once

#include "books/book_catalogue.h"
#include "books/reading_session_store.h"
#include "routes/picture_folder.h"
#include "routes/route_module.h"

namespace velora::dev {

class ApiRequest;
class MultipartForm;
class Reply;
struct ServiceContext;

// The books of the student's major with their pages, tables of contents and bibliographies,
// the reading sessions that keep each student's progress, and the book and category pictures
// under /storage/images/books/thumbnails/.
class BookRoutes final : public RouteModule {
public:
    explicit BookRoutes(ServiceContext& context);

    bool load(QString* error) override;
    void registerRoutes(Router& router) override;

private:
    Reply readSessions(const ApiRequest& request) const;
    Reply updateSession(const ApiRequest& request);
    Reply createSession(const ApiRequest& request);
    Reply pages(const ApiRequest& request) const;
    Reply thumbnail(const ApiRequest& request) const;

    QString activeBookId(const ApiRequest& request) const;
    static qint64 pageNumberOf(const MultipartForm& form);
    static void requireOwnUser(const ApiRequest& request, const QString& userId);

    ServiceContext& m_context;
    PictureFolder m_thumbnails;
    BookCatalogue m_catalogue;
    ReadingSessionStore m_sessions;
};

} // namespace velora::dev
