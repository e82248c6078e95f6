#pragma once

#include <QString>

namespace velora {

// An identifier made safe to append to a request path as exactly one segment: everything but
// letters, digits and "-._~" is percent-encoded, so ordinary ids and uuids go out unchanged and
// no identifier can reach another endpoint. "." and ".." (which an address resolves away even
// when encoded) fail with AppException.
QString pathSegment(const QString& identifier);

} // namespace velora
