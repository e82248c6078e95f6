/*
 * Builds a page's folded visible text from its HTML pieces, split at the embedded blocks, joins
 * them with one blank and records where each piece ends. occurrences then keeps only the hits that
 * lie wholly inside one piece.
 */
#include "presentation/reading/book_page_text.h"

#include "presentation/widgets/html/html_shown_text.h"
#include "presentation/widgets/html/html_visible_text.h"

#include <algorithm>

namespace velora {

BookPageText::BookPageText(const QString& html) {
    const QStringList pieces = HtmlVisibleText::segments(html, kEmbedClass);
    for (const QString& piece : pieces) {
        if (!m_text.isEmpty()) {
            m_text += QLatin1Char(' ');
        }
        m_text += HtmlVisibleText::folded(piece);
        // Ends ascend, e.g. pieces "ab" and "cde" give the text "ab cde" and the ends [2, 6].
        m_pieceEnds.append(static_cast<int>(m_text.size()));
    }
}

QList<int> BookPageText::occurrences(const QString& query) const {
    QList<int> offsets;
    for (int hit : HtmlVisibleText::occurrences(m_text, query)) {
        const int end = hit + static_cast<int>(query.size());
        // Inside one piece: not on the blank that joins two, not past the end of its own.
        const auto piece = std::upper_bound(m_pieceEnds.cbegin(), m_pieceEnds.cend(), hit);
        if (piece == m_pieceEnds.cend()) {
            continue;
        }
        const int start = piece == m_pieceEnds.cbegin() ? 0 : *(piece - 1) + 1;
        if (hit >= start && end <= *piece) {
            offsets.append(hit);
        }
    }
    return offsets;
}

QString BookPageText::visibleText(const QString& html) {
    return HtmlShownText::of(html, kEmbedClass);
}

} // namespace velora
