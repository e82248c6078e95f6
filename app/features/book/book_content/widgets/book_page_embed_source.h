#pragma once

#include <QString>

namespace velora {

// What an embedded block of a page carries: a picture, a video, or neither.
struct BookPageEmbedSource {
    enum class Kind { None, Image, Video };
    Kind kind = Kind::None;
    QString address;

    // Searches the embed's outer HTML: the first <img> with a double-quoted src wins, then the
    // first <source>, then the first <video>. Other players (iframes) are not recognised.
    static BookPageEmbedSource find(const QString& outerHtml);
};

} // namespace velora
