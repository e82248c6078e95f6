#include "platform/file_update_lock.h"

#include <chrono>

namespace velora {

namespace {
// A write takes milliseconds; waiting longer means the holder hangs.
constexpr std::chrono::seconds kWaitLimit{10};
} // namespace

FileUpdateLock::FileUpdateLock(const QString& filePath)
    : m_lock(filePath + QStringLiteral(".lock")) {
    m_held = m_lock.tryLock(kWaitLimit);
}

} // namespace velora
