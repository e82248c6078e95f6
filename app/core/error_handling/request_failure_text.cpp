/*
 * Tells a refusal by the service apart from an outage so that a screen can choose its message. A
 * ServiceRefusalException, or a TransportFailure with a status of 400 to 499, counts as a refusal.
 */
#include "core/error_handling/request_failure_text.h"

#include "core/errors/service_refusal_exception.h"
#include "core/network/transport_failure.h"

namespace velora {

bool isServiceRefusal(const std::exception& error) {
    if (dynamic_cast<const ServiceRefusalException*>(&error)) {
        return true;
    }
    if (const auto* failure = dynamic_cast<const TransportFailure*>(&error)) {
        return failure->statusCode() >= 400 && failure->statusCode() < 500;
    }
    // Any other exception, a plain std::exception included, counts as an outage.
    return false;
}

QString refusalOrOutageText(const std::exception& error, const QString& refusalText) {
    return isServiceRefusal(error) ? refusalText : kServerUnreachableText;
}

} // namespace velora
