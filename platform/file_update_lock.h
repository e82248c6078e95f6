#pragma once

#include <QLockFile>
#include <QString>

namespace velora {

// Holds "<file>.lock" while one process reads, changes and writes a file that other instances
// of the program change too, so that none of them overwrites what another has just written.
// A lock left by a process that died is taken over.
class FileUpdateLock {
public:
    explicit FileUpdateLock(const QString& filePath);

    // False when another instance held the file longer than the wait allows.
    bool isHeld() const { return m_held; }

private:
    QLockFile m_lock;
    bool m_held = false;
};

} // namespace velora
