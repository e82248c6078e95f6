#pragma once

#include "presentation/widgets/html/html_computed_style.h"
#include "presentation/widgets/html/html_style.h"

#include <QTextCharFormat>
#include <unordered_map>

namespace velora {

// What one build computes again and again, made once for each distinct input: a page repeats
// the same few styles over hundreds of elements (every cell of a table, every paragraph), and
// equal styles then share one character format, which the document also finds faster.
class HtmlStyleCache {
public:
    // HtmlComputedStyle::child of `parent`.
    const HtmlComputedStyle& child(const HtmlComputedStyle& parent,
                                   const HtmlStyleMap& declarations, bool isInline);
    // HtmlComputedStyle::charFormat of `style`.
    const QTextCharFormat& charFormat(const HtmlComputedStyle& style);
    // HtmlComputedStyle::expandShorthands of `declarations`.
    const HtmlStyleMap& expanded(const HtmlStyleMap& declarations);

    void clear();

private:
    struct ChildKey {
        HtmlComputedStyle parent;
        HtmlStyleMap declarations;
        bool isInline;
        bool operator==(const ChildKey&) const = default;
    };
    struct Hash {
        std::size_t operator()(const HtmlComputedStyle& style) const;
        std::size_t operator()(const HtmlStyleMap& declarations) const;
        std::size_t operator()(const ChildKey& key) const;
    };

    // Node-based maps: what they hand out stays where it is while they grow.
    std::unordered_map<ChildKey, HtmlComputedStyle, Hash> m_children;
    std::unordered_map<HtmlComputedStyle, QTextCharFormat, Hash> m_charFormats;
    std::unordered_map<HtmlStyleMap, HtmlStyleMap, Hash> m_expanded;
};

} // namespace velora
