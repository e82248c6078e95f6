#pragma once

#include <QString>
#include <exception>

namespace velora {

// Said whenever a request failed on the way or in the service (no answer, a dropped
// connection, a 5xx) where a screen would otherwise blame what the student typed.
inline const QString kServerUnreachableText =
    QStringLiteral("Server tidak dapat dihubungi. Periksa koneksi internet Anda, lalu coba lagi.");

// Whether the service itself refused the request (a 4xx answer), as opposed to an outage.
bool isServiceRefusal(const std::exception& error);

// `refusalText` when the service refused the request; the unreachable-server text otherwise.
QString refusalOrOutageText(const std::exception& error, const QString& refusalText);

} // namespace velora
