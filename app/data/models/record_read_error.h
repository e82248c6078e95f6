#pragma once

#include "core/errors/app_exception.h"

namespace velora {

// A reply record that breaks its reading rules (missing key, wrong JSON type, bad date).
// Its text form is "Exception: " + message, like every general failure.
class RecordReadError : public AppException {
public:
    using AppException::AppException;
    // The message names keys and JSON types; a student sees only that the reply was unreadable.
    QString sentence() const override {
        return QStringLiteral(
            "Data dari layanan tidak dapat dibaca. Coba lagi beberapa saat lagi.");
    }
};

} // namespace velora
