#pragma once

#include <QString>

namespace velora {

// The words of a notification body for its card: the text of the parsed body, then without the
// tags of markup that was sent with escaped angle brackets. Character references are decoded
// once: "x&lt;y dan y&gt;z" reads "x<y dan y>z", "&lt;p&gt;Libur&lt;/p&gt;" reads "Libur".
class NotificationPlainText {
public:
    static QString of(const QString& body);
};

} // namespace velora
