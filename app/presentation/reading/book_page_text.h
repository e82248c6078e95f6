#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velora {

// The text of one book page as the reader shows it (entities decoded, inline tags joined, the
// embedded pictures and videos left out), folded for search, with the places a query occurs.
// A hit never spans an embedded block, because no mark could span it on the page.
class BookPageText {
public:
    // The class of the page elements the reader replaces by a picture or a video button.
    static inline const QString kEmbedClass = QStringLiteral("raw-html-embed");

    BookPageText() = default;
    explicit BookPageText(const QString& html);

    // The visible text, folded, its pieces joined by one blank.
    const QString& text() const { return m_text; }
    qsizetype length() const { return m_text.size(); }
    // Offsets in text() at which `query` (HtmlVisibleText's query form) starts.
    QList<int> occurrences(const QString& query) const;

    // The visible text of a page, not folded.
    static QString visibleText(const QString& html);

private:
    QString m_text;
    QList<int> m_pieceEnds; // offsets in m_text where each piece ends
};

} // namespace velora
