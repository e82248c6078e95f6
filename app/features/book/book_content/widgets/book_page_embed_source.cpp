/*
 * Picks the media address out of an embedded block's outer HTML, using three case-insensitive
 * patterns that are compiled once. An <img> src is tried first and gives an image; after that,
 * <source> and then <video> give a video. With no match, the result has Kind::None and an empty
 * address. firstAddress returns a pattern's first capture with "&amp;" turned back into "&".
 */
#include "features/book/book_content/widgets/book_page_embed_source.h"

#include <QRegularExpression>

namespace velora {

namespace {

std::optional<QString> firstAddress(const QString& html, const QRegularExpression& pattern) {
    const QRegularExpressionMatch match = pattern.match(html);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // The outer HTML is written out with "&" escaped in attribute values.
    return match.captured(1).replace(QLatin1String("&amp;"), QLatin1String("&"));
}

} // namespace

BookPageEmbedSource BookPageEmbedSource::find(const QString& outerHtml) {
    static const QRegularExpression image(QStringLiteral("<img[^>]+src=\"([^\">]+)\""),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression source(QStringLiteral("<source[^>]+src=\"([^\"]+)\""),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression video(QStringLiteral("<video[^>]+src=\"([^\"]+)\""),
                                          QRegularExpression::CaseInsensitiveOption);
    if (auto address = firstAddress(outerHtml, image); address && !address->isEmpty()) {
        return {Kind::Image, *address};
    }
    // A <source> address wins over a src written on the <video> tag itself.
    for (const QRegularExpression* pattern : {&source, &video}) {
        if (auto address = firstAddress(outerHtml, *pattern)) {
            return {Kind::Video, *address};
        }
    }
    return {};
}

} // namespace velora
