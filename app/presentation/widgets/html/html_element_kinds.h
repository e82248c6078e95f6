#pragma once

#include <QString>

namespace velora {

// How the renderer treats an element by its tag name. The page text that search reads follows
// the same rules, so that it holds exactly what the rendering shows.
class HtmlElementKinds {
public:
    // Nothing of these is shown: scripts never run, embedded players and frames are not ours.
    static bool isSkipped(const QString& tag);
    // Elements that start and end a block of their own.
    static bool isBlock(const QString& tag);
};

} // namespace velora
