#pragma once

#include "core/storage/data_folder.h"
#include "core/storage/preferences.h"

#include <QTemporaryDir>

namespace velora::test {

// A data folder of its own for one fixture: the preferences open in it while the fixture lives.
// The newest one holds the folder. One that ends early hands it to the one before; one that
// ends while a newer one lives (a fixture replaced by assignment builds the new one first)
// leaves the newer one its folder and its open preferences.
class ScopedDataFolder {
public:
    ScopedDataFolder()
        : m_previous(newest()) {
        newest() = this;
        apply();
    }
    ~ScopedDataFolder() {
        if (newest() == this) {
            newest() = m_previous;
            if (m_previous) {
                m_previous->apply();
            } else {
                DataFolder::setOverride(QString());
                Preferences::reset();
            }
            return;
        }
        for (ScopedDataFolder* later = newest(); later; later = later->m_previous) {
            if (later->m_previous == this) {
                later->m_previous = m_previous;
                break;
            }
        }
    }
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

    QString path() const { return m_dir.path(); }

private:
    static ScopedDataFolder*& newest() {
        static ScopedDataFolder* folder = nullptr;
        return folder;
    }
    void apply() {
        DataFolder::setOverride(m_dir.path());
        Preferences::reset();
    }

    QTemporaryDir m_dir;
    ScopedDataFolder* m_previous;
};

} // namespace velora::test
