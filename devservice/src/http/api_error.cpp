/*
 * Keeps a UTF-8 copy of the message so what() returns a pointer that lives as long as the error.
 */
#include "http/api_error.h"

namespace velora::dev {

ApiError::ApiError(int status, QString message, QJsonValue data)
    : m_status(status)
    , m_message(std::move(message))
    , m_data(std::move(data))
    , m_what(m_message.toUtf8()) {}

} // namespace velora::dev
