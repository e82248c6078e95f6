#pragma once

#include "core/errors/app_exception.h"

namespace velora {

// The service refused the application's API key (X_API_KEY): no request can succeed.
class ApiKeyRefusedException : public AppException {
public:
    using AppException::AppException;
};

} // namespace velora
