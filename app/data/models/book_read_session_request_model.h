#pragma once

#include "core/network/api_client.h"
#include "domain/entities/book_read_session_request.h"

namespace velora {

// The form that creates or updates a reading session.
struct BookReadSessionRequestModel : BookReadSessionRequest {
    BookReadSessionRequestModel() = default;
    BookReadSessionRequestModel(QString bookId, QString userId, qint64 currentPageNumber)
        : BookReadSessionRequest{std::move(bookId), std::move(userId), currentPageNumber} {}

    // "book_id", "user_id", "current_page_number" (decimal text), in that order.
    FormFields toFormData() const;
};

} // namespace velora
