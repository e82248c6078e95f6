#pragma once

#include <QString>

namespace velora {

// The words of a notification body for its card: the text of the parsed body, parsed once more,
// so that markup sent with escaped angle brackets disappears too.
class NotificationPlainText {
public:
    static QString of(const QString& body);

    // The text content of the body element of `html` parsed as a document (all its text in
    // document order, character references decoded).
    static QString bodyText(const QString& html);
    // The text content of the whole document `html` parses to.
    static QString documentText(const QString& html);
};

} // namespace velora
