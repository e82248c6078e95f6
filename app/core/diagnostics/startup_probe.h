#pragma once

namespace velora {

// Measures start-up for the benchmark: with VELORA_STARTUP_PROBE set, the splash's first
// frame prints "velora-startup-ms <n>" (milliseconds since the process started) on the
// standard error; with the value "exit" the program then quits.
class StartupProbe {
public:
    static void firstFrameDrawn();
    // Milliseconds since the process started; -1 where the system does not say.
    static double millisecondsSinceProcessStart();
};

} // namespace velora
