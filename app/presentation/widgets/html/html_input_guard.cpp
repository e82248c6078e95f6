/*
 * Bounds raw page bytes before parsing. It first cuts at kMaxBytes without splitting a UTF-8
 * character. It then scans the tags with a rough nesting count and cuts before the tag that would
 * exceed kMaxNesting. The scan skips comments and the contents of raw-text elements. It does not
 * count void or self-closing tags, or elements that close implicitly.
 */
#include "presentation/widgets/html/html_input_guard.h"

#include <QByteArrayView>
#include <QSet>

namespace velora {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Elements that never stay open around others of their kind, or have no content at all: they
// do not add to the depth of what follows.
bool opensNoLevel(const QByteArray& name) {
    static const QSet<QByteArray> names = {
        "area",  "base",  "br",       "col",     "embed", "hr",     "img",      "input",
        "link",  "meta",  "param",    "source",  "track", "wbr",    "p",        "li",
        "dt",    "dd",    "tr",       "td",      "th",    "option", "optgroup", "thead",
        "tbody", "tfoot", "colgroup", "caption", "rb",    "rt",     "rp",       "rtc"};
    return names.contains(name);
}

// Elements whose content is text up to their own end tag.
bool holdsRawText(const QByteArray& name) {
    static const QSet<QByteArray> names = {"script",   "style",    "textarea", "title",
                                           "xmp",      "iframe",   "noembed",  "noframes",
                                           "noscript", "plaintext"};
    return names.contains(name);
}

} // namespace

qsizetype HtmlInputGuard::nestingLimit(const QByteArray& utf8) {
    // Lower-casing a copy makes the name matches case-insensitive. Byte positions are unchanged,
    // so an index found here is valid in the original input.
    const QByteArray lower = utf8.toLower();
    const QByteArrayView text(lower);
    const qsizetype size = text.size();
    int depth = 0;
    qsizetype at = 0;
    while ((at = text.indexOf('<', at)) >= 0) {
        // An unterminated comment, tag or raw-text element ends the scan without a cut. The
        // returned size means the input is kept whole.
        if (text.sliced(at).startsWith("<!--")) {
            const qsizetype end = text.indexOf("-->", at + 4);
            if (end < 0) {
                return size;
            }
            at = end + 3;
            continue;
        }
        const bool closing = at + 1 < size && text[at + 1] == '/';
        const qsizetype nameStart = at + (closing ? 2 : 1);
        // A '<' not followed by a letter, as in "a < b" or "<!doctype", is not a tag and is
        // stepped past.
        if (nameStart >= size || !isAsciiLetter(text[nameStart])) {
            ++at;
            continue;
        }
        qsizetype nameEnd = nameStart;
        while (nameEnd < size && text[nameEnd] != '>' && text[nameEnd] != '/' &&
               !QByteArrayView(" \t\n\r\f").contains(text[nameEnd])) {
            ++nameEnd;
        }
        const QByteArray name = text.sliced(nameStart, nameEnd - nameStart).toByteArray();
        const qsizetype tagEnd = text.indexOf('>', nameEnd);
        if (tagEnd < 0) {
            return size;
        }
        if (closing) {
            // End tags lower the depth but never below zero, so stray closing tags cannot build
            // credit for later opening ones.
            depth = std::max(0, depth - 1);
        } else if (holdsRawText(name)) {
            const qsizetype end = text.indexOf(QByteArray("</" + name), tagEnd);
            if (end < 0) {
                return size;
            }
            at = end;
            continue;
        } else if (!opensNoLevel(name) && text[tagEnd - 1] != '/') {
            if (++depth > kMaxNesting) {
                // The cut falls at the '<' of the tag that would be level 1001, so everything
                // before it is kept.
                return at;
            }
        }
        at = tagEnd + 1;
    }
    return size;
}

HtmlInputGuard::Result HtmlInputGuard::bounded(const QByteArray& utf8) {
    Result result{utf8, false};
    if (result.html.size() > kMaxBytes) {
        // Starting at byte kMaxBytes, the cut moves back past continuation bytes (10xxxxxx). The
        // kept part therefore ends before the lead byte of the character that would be split.
        qsizetype end = kMaxBytes;
        // Never cut inside a UTF-8 sequence.
        while (end > 0 && (static_cast<unsigned char>(result.html.at(end)) & 0xC0) == 0x80) {
            --end;
        }
        result.html.truncate(end);
        result.cut = true;
    }
    // The nesting check runs on the already shortened input, so both limits hold for the result.
    const qsizetype limit = nestingLimit(result.html);
    if (limit < result.html.size()) {
        result.html.truncate(limit);
        result.cut = true;
    }
    return result;
}

} // namespace velora
