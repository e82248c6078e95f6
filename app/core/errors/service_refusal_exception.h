#pragma once

#include "core/errors/app_exception.h"

namespace velora {

// The service answered and refused the request (a 4xx status): what was sent is at fault, not
// the connection or the service.
class ServiceRefusalException : public AppException {
public:
    using AppException::AppException;
};

} // namespace velora
