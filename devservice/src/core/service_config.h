#pragma once

#include <QString>

#include <chrono>

namespace velora::dev {

// Settings of one service instance. Read live, so tests may change them after start.
struct ServiceConfig {
    QString apiKey = QStringLiteral("velora-dev-key");
    QString dataDir;
    QString stateFile;
    std::chrono::seconds otpLifetime{300};
    int deviceLimit = 2;
    qsizetype maxBodyBytes = 1024 * 1024;
    // Adds the generated books (a 300-page book, a book numbered by tens) to the demo data.
    bool generatedBooks = false;
};

} // namespace velora::dev
