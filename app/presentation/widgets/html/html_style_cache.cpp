/*
 * Memoizes four steps of a build in node-based hash maps. merged() layers three declaration maps
 * and files the result under their addresses. child() derives a style from a parent and such a
 * merged map. charFormat() turns a style into a format over the document font, and expanded()
 * expands shorthands. Each returns a reference into its map, good until clear() empties them all.
 */
#include "presentation/widgets/html/html_style_cache.h"

#include <QHashFunctions>

namespace velora {

std::size_t HtmlStyleCache::Hash::operator()(const HtmlComputedStyle& style) const {
    // A few fields that tell most styles apart; equality compares them all.
    return qHashMulti(0, style.fontFamily, style.fontSize, static_cast<int>(style.weight),
                      style.italic, style.color.rgba(), static_cast<int>(style.alignment),
                      style.margin[HtmlComputedStyle::Top], style.padding[HtmlComputedStyle::Left],
                      style.borderWidth, style.anchorHref);
}

// QMap walks its keys in sorted order, so equal maps fold to the same hash whatever order they
// were filled in.
std::size_t HtmlStyleCache::Hash::operator()(const HtmlStyleMap& declarations) const {
    std::size_t seed = 0;
    for (auto it = declarations.cbegin(); it != declarations.cend(); ++it) {
        seed = qHashMulti(seed, it.key(), it.value());
    }
    return seed;
}

// The declarations enter by address, not content, matching ChildKey's defaulted equality, which
// compares the pointer.
std::size_t HtmlStyleCache::Hash::operator()(const ChildKey& key) const {
    return qHashMulti((*this)(key.parent), key.declarations, key.isInline);
}

std::size_t HtmlStyleCache::Hash::operator()(const MergeKey& key) const {
    return qHashMulti(0, key[0], key[1], key[2]);
}

const HtmlComputedStyle& HtmlStyleCache::child(const HtmlComputedStyle& parent,
                                               const HtmlStyleMap& declarations, bool isInline) {
    // Only the address is kept, so `declarations` must stay in place until clear(), and two equal
    // maps at different addresses are each computed once.
    ChildKey key{parent, &declarations, isInline};
    auto found = m_children.find(key);
    if (found == m_children.end()) {
        HtmlComputedStyle style = parent.child(declarations, isInline);
        found = m_children.emplace(std::move(key), std::move(style)).first;
    }
    return found->second;
}

const HtmlStyleMap& HtmlStyleCache::merged(const HtmlStyleMap& defaults,
                                           const HtmlStyleMap& written, const HtmlStyleMap& given) {
    const MergeKey key{&defaults, &written, &given};
    auto found = m_merged.find(key);
    if (found == m_merged.end()) {
        // QMap::insert replaces a key already present, so `given` wins over `written` and both win
        // over `defaults`: defaults margin "1em 0" under written margin "0" yields "0".
        HtmlStyleMap all = defaults;
        for (const HtmlStyleMap* over : {&written, &given}) {
            for (auto it = over->cbegin(); it != over->cend(); ++it) {
                all.insert(it.key(), it.value());
            }
        }
        found = m_merged.emplace(key, std::move(all)).first;
    }
    return found->second;
}

const QTextCharFormat& HtmlStyleCache::charFormat(const HtmlComputedStyle& style) {
    auto found = m_charFormats.find(style);
    if (found == m_charFormats.end()) {
        found = m_charFormats.emplace(style, style.charFormat(m_documentFont)).first;
    }
    return found->second;
}

const HtmlStyleMap& HtmlStyleCache::expanded(const HtmlStyleMap& declarations) {
    auto found = m_expanded.find(declarations);
    if (found == m_expanded.end()) {
        found = m_expanded.emplace(declarations, HtmlComputedStyle::expandShorthands(declarations))
                    .first;
    }
    return found->second;
}

void HtmlStyleCache::clear(const QFont& documentFont) {
    // The font is set before the maps are emptied, so every format made afterwards uses it.
    // References returned earlier point into freed nodes and must not be kept past this call.
    m_documentFont = documentFont;
    m_children.clear();
    m_charFormats.clear();
    m_expanded.clear();
    m_merged.clear();
}

} // namespace velora
