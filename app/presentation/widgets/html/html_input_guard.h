#pragma once

#include <QByteArray>

namespace velora {

// Bounds what reaches the HTML parser. The parser's time grows with the square of the nesting
// depth (100000 nested divs take half a minute), so input is cut where it would nest deeper than
// a page ever does, and at a size no page reaches. The parser closes what a cut leaves open.
class HtmlInputGuard {
public:
    static constexpr qsizetype kMaxBytes = 1024 * 1024;
    static constexpr int kMaxNesting = 1000;

    struct Result {
        QByteArray html;
        bool cut = false;
    };

    static Result bounded(const QByteArray& utf8);

    // Where the input must end so that its estimated nesting stays within kMaxNesting.
    static qsizetype nestingLimit(const QByteArray& utf8);
};

} // namespace velora
