#pragma once

#include "presentation/widgets/html/html_view.h"

namespace velora {

class HtmlElement;

// One page of a book as the reader draws it: the page's HTML with the search hits marked,
// justified in the application's font at 16 with a line height of 1.5, tables with blue cell
// borders, and embedded blocks replaced by their picture or a button for their video.
class BookPageView : public HtmlView {
    Q_OBJECT
public:
    static constexpr int kFontSize = 16;
    static constexpr qreal kLineHeight = 1.5;
    static inline const QString kShortenedText =
        QStringLiteral("Halaman ini terlalu panjang, jadi hanya bagian awalnya yang ditampilkan.");

    explicit BookPageView(QWidget* parent = nullptr);

    // Draws `contentValue` with every occurrence of `searchQuery` in its visible text marked.
    void showPage(const QString& contentValue, const QString& searchQuery);
    // How many hits the last showPage marked.
    int markCount() const { return m_markCount; }

    // The widget that takes an element's place on a page, or null when the renderer draws it.
    QWidget* replacementFor(const HtmlElement& element);

Q_SIGNALS:
    // "Putar Video" was pressed under an embedded video.
    void playVideoRequested(const QString& address);

protected:
    void partsBuilt() override;

private:
    QString m_query; // in HtmlVisibleText's query form
    int m_markCount = 0;
};

} // namespace velora
