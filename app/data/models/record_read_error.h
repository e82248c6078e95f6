#pragma once

#include "core/errors/app_exception.h"

namespace velora {

// A reply record that breaks its reading rules (missing key, wrong JSON type, bad date).
// Its text form is "Exception: " + message, like every general failure.
class RecordReadError : public AppException {
public:
    using AppException::AppException;
};

} // namespace velora
