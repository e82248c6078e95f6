// Feeds arbitrary bytes through the ".env" reader as the loader does (the file read as UTF-8),
// then reads the keys the client looks up.
#include "core/config/env_file.h"

#include <QString>
#include <cstddef>
#include <cstdint>

using namespace velora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const EnvFile file = EnvFile::parse(text);
    for (const char* key : {"BASE_URL", "X_API_KEY", "STORAGE_URL", "IP_ECHO_URL"}) {
        const QString name = QString::fromLatin1(key);
        if (file.contains(name)) {
            (void)file.value(name).size();
        }
    }
    (void)file.isEmpty();
    return 0;
}
