#pragma once

#include "presentation/widgets/html/html_computed_style.h"
#include "presentation/widgets/html/html_style.h"

#include <QTextCharFormat>
#include <array>
#include <unordered_map>

namespace velora {

// What one build computes again and again, made once for each distinct input: a page repeats
// the same few styles over hundreds of elements (every cell of a table, every paragraph), and
// equal styles then share one character format, which the document also finds faster.
class HtmlStyleCache {
public:
    // HtmlComputedStyle::child of `parent`; `declarations` is a map merged() handed out, told
    // apart by where it is.
    const HtmlComputedStyle& child(const HtmlComputedStyle& parent,
                                   const HtmlStyleMap& declarations, bool isInline);
    // The declarations of `defaults`, then of `written` over them, then of `given`, one map for
    // each distinct three; each of the three stays where it is until clear().
    const HtmlStyleMap& merged(const HtmlStyleMap& defaults, const HtmlStyleMap& written,
                               const HtmlStyleMap& given);
    // HtmlComputedStyle::charFormat of `style` over the document font given to clear().
    const QTextCharFormat& charFormat(const HtmlComputedStyle& style);
    // HtmlComputedStyle::expandShorthands of `declarations`.
    const HtmlStyleMap& expanded(const HtmlStyleMap& declarations);

    // Forgets what was made; the formats made next are for documents whose default font is
    // `documentFont`.
    void clear(const QFont& documentFont);

private:
    struct ChildKey {
        HtmlComputedStyle parent;
        const HtmlStyleMap* declarations;
        bool isInline;
        bool operator==(const ChildKey&) const = default;
    };
    using MergeKey = std::array<const HtmlStyleMap*, 3>;
    struct Hash {
        std::size_t operator()(const HtmlComputedStyle& style) const;
        std::size_t operator()(const HtmlStyleMap& declarations) const;
        std::size_t operator()(const ChildKey& key) const;
        std::size_t operator()(const MergeKey& key) const;
    };

    QFont m_documentFont;
    // Node-based maps: what they hand out stays where it is while they grow.
    std::unordered_map<ChildKey, HtmlComputedStyle, Hash> m_children;
    std::unordered_map<HtmlComputedStyle, QTextCharFormat, Hash> m_charFormats;
    std::unordered_map<HtmlStyleMap, HtmlStyleMap, Hash> m_expanded;
    std::unordered_map<MergeKey, HtmlStyleMap, Hash> m_merged;
};

} // namespace velora
