#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace velora {

// Multipart form fields in the order they are sent.
using FormFields = QList<std::pair<QString, QString>>;

// A multipart/form-data body written out in one piece, so it is sent like any other body of
// bytes (and, for a request that is not safe to repeat, read only once).
struct MultipartForm {
    QByteArray contentType; // multipart/form-data with its boundary
    QByteArray body;

    // The fields as text parts, each named by its Content-Disposition, under a fresh random
    // boundary.
    static MultipartForm of(const FormFields& fields);
};

} // namespace velora
