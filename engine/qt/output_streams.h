#pragma once

namespace velora::engine {

// The engine's C and C++ standard streams.
class OutputStreams {
public:
    // After the host pointed its standard output and error elsewhere (a console it opened):
    // drop what the engine buffered for the old target and write to the new one.
    static void resync();
};

} // namespace velora::engine
