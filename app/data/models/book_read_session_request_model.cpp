/*
 * Turns the request into form fields: the two ids pass through as they are held, and only the page
 * number is converted, with QString::number.
 */
#include "data/models/book_read_session_request_model.h"

namespace velora {

FormFields BookReadSessionRequestModel::toFormData() const {
    return FormFields{
        {QStringLiteral("book_id"), bookId},
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("current_page_number"), QString::number(currentPageNumber)},
    };
}

} // namespace velora
