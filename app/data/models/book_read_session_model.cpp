/*
 * Converts a reading-session record between JSON and BookReadSessionModel; toJson writes the keys
 * in the order fromJson reads them.
 */
#include "data/models/book_read_session_model.h"

#include "data/models/json_reader.h"
#include "data/models/json_time_values.h"

namespace velora {

BookReadSessionModel BookReadSessionModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("sesi baca"));
    BookReadSessionModel session;
    // The three ids fall back to the text "null" when they are absent. The uuid and
    // current_page_number are required and have no fallback.
    session.bookReadSessionId = reader.textOr("book_read_session_id", QStringLiteral("null"));
    session.bookId = reader.textOr("book_id", QStringLiteral("null"));
    session.userId = reader.textOr("user_id", QStringLiteral("null"));
    session.bookReadSessionUuid = reader.requireString("book_read_session_uuid");
    session.currentPageNumber = reader.requireInteger("current_page_number");
    // Creation and update times go through strictDateTime. Only deleted_at is read leniently and
    // may stay empty, and toJson writes it through optionalTimeValue.
    session.createdAt = reader.strictDateTime("created_at");
    session.updatedAt = reader.strictDateTime("updated_at");
    session.deletedAt = reader.lenientDateTime("deleted_at");
    return session;
}

OrderedJsonObject BookReadSessionModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("book_read_session_id"), bookReadSessionId},
        {QStringLiteral("book_id"), bookId},
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("book_read_session_uuid"), bookReadSessionUuid},
        {QStringLiteral("current_page_number"), currentPageNumber},
        {QStringLiteral("created_at"), isoTimeValue(createdAt)},
        {QStringLiteral("updated_at"), isoTimeValue(updatedAt)},
        {QStringLiteral("deleted_at"), optionalTimeValue(deletedAt)},
    };
}

} // namespace velora
