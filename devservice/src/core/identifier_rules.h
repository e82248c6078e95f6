#pragma once

#include <QString>

namespace velora::dev {

// Identifiers go into request paths unescaped, and the client compares them as text.
bool isCanonicalDecimal(const QString& text); // "1", "42"; not "", "0", "007", "-1"
bool isUrlSafe(const QString& text);          // non-empty; letters, digits and "-"

} // namespace velora::dev
