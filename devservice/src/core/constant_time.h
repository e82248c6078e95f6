#pragma once

#include <QByteArray>

namespace velora::dev {

// Compares secrets without returning early, so timing tells nothing about where they differ.
bool constantTimeEquals(const QByteArray& left, const QByteArray& right);

} // namespace velora::dev
