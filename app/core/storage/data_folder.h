#pragma once

#include <QString>

namespace velora {

// The folder where the module keeps its preferences and secure store: the application-data
// folder named after the host's company and product ("com.velora", "velora_apps").
// VELORA_DATA_DIR overrides it (development runs and tests).
class DataFolder {
public:
    static QString path();
    static void setOverride(const QString& folder); // tests
};

} // namespace velora
