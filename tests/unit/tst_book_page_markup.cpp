// How the reader prepares a page for the renderer: hit marking, clean-up, the styles it adds to
// each element and the addresses it finds in embedded blocks.
#include "features/book/book_content/widgets/book_page_embed_source.h"
#include "features/book/book_content/widgets/book_page_markup.h"
#include "presentation/widgets/html/html_document_tree.h"

#include <QTest>

using namespace velora;

// Registering the enum lets it serve as a QTest data column and a QFETCH type in embedAddresses.
Q_DECLARE_METATYPE(BookPageEmbedSource::Kind)

namespace {

// The first element called `tag` in `html`, as the parser builds it.
HtmlStyleMap stylesOfFirst(const QString& html, const QString& tag) {
    const HtmlDocumentTree tree(html);
    for (const HtmlElement& element : tree.elements()) {
        if (element.tagName() == tag) {
            return BookPageMarkup::pageElementStyles(element);
        }
    }
    // When no element has the tag, a map with a "missing" key naming it is returned, so the
    // comparison fails and shows which tag was not found.
    return {{QStringLiteral("missing"), tag}};
}

// Every expected map starts from the justify alignment and font family the markup gives each
// element; a row that sets one of these keys, such as the header cell's text-align center, is
// expected to replace the base value.
HtmlStyleMap withBase(HtmlStyleMap extra) {
    HtmlStyleMap result{{QStringLiteral("text-align"), QStringLiteral("justify")},
                        {QStringLiteral("font-family"), QStringLiteral("PlusJakartaSans")}};
    result.insert(extra);
    return result;
}

} // namespace

class BookPageMarkupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only a double-quoted th attribute inside a tag is dropped, in any letter case and with the
    // space before it; data-th, th= in text and single-quoted values are expected to pass through
    // unchanged.
    void sanitizeRemovesStrayThAttributes_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("th attribute") << "<td th=\"Nama\">x</td>"
                                      << "<td>x</td>";
        QTest::newRow("any case, among others") << "<td class=\"a\" TH=\"b\" style=\"c\">x</td>"
                                                << "<td class=\"a\" style=\"c\">x</td>";
        QTest::newRow("mixed case, after other values") << "<td a=\"1\" b=\"2\" tH=\"c\">x</td>"
                                                        << "<td a=\"1\" b=\"2\">x</td>";
        QTest::newRow("empty value") << "<td th=\"\">x</td>"
                                     << "<td>x</td>";
        QTest::newRow("other names stay") << "<td data-th=\"a\" width=\"2\">x</td>"
                                          << "<td data-th=\"a\" width=\"2\">x</td>";
        QTest::newRow("text stays") << "<p>lihat th=\"x\" di sini</p>"
                                    << "<p>lihat th=\"x\" di sini</p>";
        QTest::newRow("single quotes stay") << "<td th='a'>x</td>"
                                            << "<td th='a'>x</td>";
    }
    void sanitizeRemovesStrayThAttributes() {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        // The whole sanitized string is compared, so any leftover space or reordered attribute
        // fails the row.
        QCOMPARE(BookPageMarkup::_sanitizeHtml(html), expected);
    }

    void pageElementStyles_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<HtmlStyleMap>("expected");
        // Each row lists only the styles beyond the base pair; the lambda adds the base to them.
        const auto map = [](std::initializer_list<std::pair<const char*, const char*>> pairs) {
            HtmlStyleMap result;
            for (const auto& [key, value] : pairs) {
                result.insert(QLatin1String(key), QLatin1String(value));
            }
            return withBase(result);
        };
        QTest::newRow("plain paragraph") << "<p>x</p>"
                                         << "p" << map({});
        // A list without an inline left margin or padding gets padding-left 30px; the next two
        // rows show an inline one is kept instead of the default.
        QTest::newRow("plain list indented 30") << "<ul><li>x</li></ul>"
                                                << "ul" << map({{"padding-left", "30px"}});
        QTest::newRow("list keeps an inline left margin")
            << "<ol style=\"margin-left: 20px\"><li>x</li></ol>"
            << "ol" << map({{"margin-left", "20px"}});
        QTest::newRow("list keeps an inline left padding")
            << "<ul style=\"padding-left:10px\"><li>x</li></ul>"
            << "ul" << map({{"padding-left", "10px"}});
        // list-style-type is carried over and does not stop the 30px default, since it is not a
        // left margin or padding.
        QTest::newRow("list style type kept")
            << "<ol style=\"list-style-type: upper-roman\"><li>x</li></ol>"
            << "ol" << map({{"list-style-type", "upper-roman"}, {"padding-left", "30px"}});
        // Inside a td or th, margin 0 replaces both margin and margin-top, while padding-top
        // survives.
        QTest::newRow("paragraph in a cell loses its margins")
            << "<table><tr><td><p style=\"margin: 5px; margin-top: 3px; padding-top: 2px\">x</p>"
               "</td></tr></table>"
            << "p" << map({{"margin", "0"}, {"padding-top", "2px"}});
        QTest::newRow("paragraph in a header cell") << "<table><tr><th><p>x</p></th></tr></table>"
                                                    << "p" << map({{"margin", "0"}});
        QTest::newRow("paragraph outside a table keeps its margin")
            << "<p style=\"margin-top: 12px\">x</p>"
            << "p" << map({{"margin-top", "12px"}});
        // Only some inline properties are carried over: color and font-size are dropped here,
        // padding-top is kept.
        QTest::newRow("colour and size are not added, padding-top is")
            << "<span style=\"color: red; font-size: 20px; padding-top: 4px\">x</span>"
            << "span" << map({{"padding-top", "4px"}});
        // Worked through: "margin-left 10px" has no colon, the empty part and ": " have no name,
        // "padding:1px:2px" has two colons; only "margin-bottom: 1px" is read.
        QTest::newRow("unreadable parts are skipped")
            << "<p style=\"margin-left 10px; ; padding:1px:2px; : ; margin-bottom: 1px\">x</p>"
            << "p" << map({{"margin-bottom", "1px"}});
        // Property names are matched case-sensitively, so upper-case names are dropped entirely.
        QTest::newRow("property case counts")
            << "<p style=\"MARGIN-LEFT: 5px; Padding-Top: 1px\">x</p>"
            << "p" << map({});
        QTest::newRow("mark") << "<mark>x</mark>"
                              << "mark"
                              << map({{"background-color", "yellow"}, {"color", "black"}});
        // A table's inline margin-top gives way to the fixed margin "10px 0", alongside collapse
        // and full width.
        QTest::newRow("table replaces its margins")
            << "<table style=\"margin-top: 2px\"><tr><td>x</td></tr></table>"
            << "table"
            << map({{"border-collapse", "collapse"}, {"width", "100%"}, {"margin", "10px 0"}});
        // A header cell's inline padding-left is dropped; its fixed padding, border, fill, weight
        // and centre alignment apply.
        QTest::newRow("header cell")
            << "<table><tr><th style=\"padding-left: 1px\">x</th></tr></table>"
            << "th"
            << map({{"border", "1px solid #4361AD"},
                    {"padding", "8px"},
                    {"background-color", "#E8EBF8"},
                    {"font-weight", "600"},
                    {"text-align", "center"}});
        QTest::newRow("body cell")
            << "<table><tr><td>x</td></tr></table>"
            << "td"
            << map({{"border", "1px solid #4361AD"}, {"padding", "8px"}, {"text-align", "left"}});
    }
    void pageElementStyles() {
        QFETCH(QString, html);
        QFETCH(QString, tag);
        QFETCH(HtmlStyleMap, expected);
        QCOMPARE(stylesOfFirst(html, tag), expected);
    }

    // Rows cover the search order: an image wins over a video, a source tag wins over the video's
    // own src, an empty image address falls through, and iframes or unquoted addresses give
    // Kind::None with an empty address.
    void embedAddresses_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<BookPageEmbedSource::Kind>("kind");
        QTest::addColumn<QString>("address");
        using Kind = BookPageEmbedSource::Kind;
        QTest::newRow("image") << "<div class=\"raw-html-embed\"><img alt=\"a\" "
                                  "src=\"https://cdn.test/a.png\"></div>"
                               << Kind::Image << "https://cdn.test/a.png";
        QTest::newRow("image, any case")
            << "<IMG SRC=\"http://h/b.png\">" << Kind::Image << "http://h/b.png";
        QTest::newRow("image wins over video")
            << "<video src=\"http://h/v.mp4\"></video><img src=\"http://h/c.png\">" << Kind::Image
            << "http://h/c.png";
        QTest::newRow("empty image address falls to the video")
            << "<img src=\"\"><video src=\"http://h/v.mp4\"></video>" << Kind::Video
            << "http://h/v.mp4";
        QTest::newRow("source before video")
            << "<video src=\"http://h/outer.mp4\"><source src=\"http://h/inner.mp4\" "
               "type=\"video/mp4\"></video>"
            << Kind::Video << "http://h/inner.mp4";
        QTest::newRow("video") << "<video controls src=\"http://h/w.mp4\"></video>" << Kind::Video
                               << "http://h/w.mp4";
        QTest::newRow("iframe only")
            << "<iframe src=\"https://video.test/embed/1\"></iframe>" << Kind::None << "";
        QTest::newRow("unquoted") << "<img src=http://h/d.png>" << Kind::None << "";
        // The &amp; entity in the quoted address is expected to come back decoded as a plain
        // ampersand.
        QTest::newRow("escaped ampersand") << "<img src=\"http://h/e.png?a=1&amp;b=2\">"
                                           << Kind::Image << "http://h/e.png?a=1&b=2";
        QTest::newRow("nothing") << "<p>teks</p>" << Kind::None << "";
    }
    void embedAddresses() {
        QFETCH(QString, html);
        QFETCH(BookPageEmbedSource::Kind, kind);
        QFETCH(QString, address);
        // find works on the raw HTML string, not the parsed tree, so quoting style matters here.
        const BookPageEmbedSource found = BookPageEmbedSource::find(html);
        QCOMPARE(found.kind, kind);
        QCOMPARE(found.address, address);
    }

    void embedOfParsedPageIsWrittenWithDoubleQuotes() {
        // Authors may quote with single quotes; the outer HTML the reader searches uses double.
        const HtmlDocumentTree tree(
            QStringLiteral("<div class='raw-html-embed'><img src='http://h/s.png?x=1&y=2'></div>"));
        // The class check on the next line confirms that element 1 is the embed div.
        const HtmlElement embed = tree.elements().at(1);
        QCOMPARE(embed.classes(), QStringList{QStringLiteral("raw-html-embed")});
        // outerHtml rewrites the single quotes as double quotes and escapes the ampersand; find
        // then decodes it, giving back the address as written.
        const BookPageEmbedSource found = BookPageEmbedSource::find(embed.outerHtml());
        QCOMPARE(found.kind, BookPageEmbedSource::Kind::Image);
        QCOMPARE(found.address, QStringLiteral("http://h/s.png?x=1&y=2"));
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(BookPageMarkupTest)
#include "tst_book_page_markup.moc"
