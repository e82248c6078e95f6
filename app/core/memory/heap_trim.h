#pragma once

namespace velora {

// Gives the heap's free pages back to the system. The C library keeps what a screen freed for
// later allocations, so a large screen that is left would go on counting in the program's
// memory; this runs on the next turn of the event loop, once the screen is taken apart.
class HeapTrim {
public:
    static void soon();
};

} // namespace velora
