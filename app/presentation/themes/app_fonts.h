#pragma once

#include <QString>

namespace velora {

// The "PlusJakartaSans" family shipped with the module. Its files name the family
// "Plus Jakarta Sans"; `load` maps our name onto it so `QFont("PlusJakartaSans")` finds it.
class AppFonts {
public:
    static QString family();
    // Where the family's missing emoji come from.
    static QString emojiFamily();
    // Registers the family's files from the assets; true when at least one face loaded.
    // Safe to call more than once.
    static bool load();
};

} // namespace velora
