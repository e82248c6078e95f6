// The shared HTML renderer: text, lists, tables, marks and alignment through the formats of the
// text documents it builds; pictures only from http(s); any input gives a page.
#include "presentation/widgets/html/html_element.h"
#include "presentation/widgets/html/html_text_block.h"
#include "presentation/widgets/html/html_text_document.h"
#include "presentation/widgets/html/html_view.h"
#include "support/test_http_server.h"

#include <QBuffer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>

using namespace velora;
using namespace std::chrono_literals;

namespace {

// Encodes a solid-colour image of the given size as PNG bytes for the test server's replies.
QByteArray pngOf(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A view with a plain base style, laid out at 400 wide.
struct Rendered {
    HtmlView view;

    explicit Rendered(const QString& html, HtmlStyleFunction styles = {},
                      HtmlReplacementFunction replacements = {}) {
        // The base style, style function and replacement function are all set before setHtml, so
        // the page is built with them; the resize comes last.
        HtmlBaseStyle base;
        base.fontFamily = QStringLiteral("DejaVu Sans");
        base.fontSize = 16;
        base.lineHeight = 1.5;
        view.setBaseStyle(base);
        view.setStyleFunction(std::move(styles));
        view.setReplacementFunction(std::move(replacements));
        view.setHtml(html);
        view.resize(400, 600);
    }

    // Returns null when the view has fewer text blocks than `index`, as an empty page may.
    HtmlTextDocument* document(int index = 0) const {
        const auto blocks = view.textBlocks();
        return index < blocks.size() ? blocks[index]->document() : nullptr;
    }

    // The cursor over the first occurrence of `text`, in any of the view's documents.
    QTextCursor find(const QString& text) const {
        // Searches the documents in the view's order and returns the first match, so a text found
        // in an earlier block hides any later one.
        for (HtmlTextBlock* block : view.textBlocks()) {
            const QTextCursor found = block->document()->find(text);
            if (!found.isNull()) {
                return found;
            }
        }
        return {};
    }
    QTextCharFormat charFormatOf(const QString& text) const { return find(text).charFormat(); }
    QTextBlockFormat blockFormatOf(const QString& text) const { return find(text).blockFormat(); }
};

bool hasImageFormat(const QTextDocument* document) {
    // Scans every fragment of every block and stops at the first image.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class HtmlViewTest : public QObject {
    Q_OBJECT

    TestHttpServer m_server;

private Q_SLOTS:
    void initTestCase() {
        // Only these two paths are served, so a request for any other path, such as /missing.png,
        // fails.
        QVERIFY(m_server.listen());
        m_server.on("GET", "/wide.png",
                    TestHttpReply::raw(200, pngOf({800, 200}, Qt::red), "image/png"));
        m_server.on("GET", "/small.png",
                    TestHttpReply::raw(200, pngOf({40, 30}, Qt::blue), "image/png"));
    }

    void textWithInlineStyles() {
        const Rendered page(QStringLiteral("<p>Satu  <b>dua</b>\n<i>tiga</i> <u>empat</u> "
                                           "<s>lima</s> &amp; <a href=\"https://x.test\">enam</a>"
                                           "<br>tujuh</p><p>delapan</p>"));
        // Runs of blanks and the newline between tags collapse to one space, &amp; becomes "&",
        // and <br> becomes a line break: "Satu dua tiga …" then "tujuh" on its own line.
        QCOMPARE(page.view.plainText(),
                 QStringLiteral("Satu dua tiga empat lima & enam\ntujuh\ndelapan"));
        QCOMPARE(page.charFormatOf(QStringLiteral("Satu")).fontWeight(), int(QFont::Normal));
        QCOMPARE(page.charFormatOf(QStringLiteral("dua")).fontWeight(), int(QFont::Bold));
        QVERIFY(page.charFormatOf(QStringLiteral("tiga")).fontItalic());
        QVERIFY(page.charFormatOf(QStringLiteral("empat")).fontUnderline());
        QVERIFY(page.charFormatOf(QStringLiteral("lima")).fontStrikeOut());
        const QTextCharFormat link = page.charFormatOf(QStringLiteral("enam"));
        QVERIFY(link.isAnchor());
        QCOMPARE(link.anchorHref(), QStringLiteral("https://x.test"));
        // The base style reaches every block: 16 pixels, line height 1.5.
        QCOMPARE(page.charFormatOf(QStringLiteral("delapan")).font().pixelSize(), 16);
        const QTextBlockFormat block = page.blockFormatOf(QStringLiteral("delapan"));
        // A line height of 1.5 becomes a proportional height of 150 percent.
        QCOMPARE(block.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        QCOMPARE(block.lineHeight(), 150.0);
    }

    void headingsAndInlineStyleAttributes() {
        const Rendered page(QStringLiteral(
            "<h2>Judul</h2><p style=\"color: #ff0000; font-size: 20px\">merah</p>"
            "<p style=\"color: rgb(0, 0, 255); margin-left: 24px; font-weight: 700\">biru</p>"));
        QCOMPARE(page.blockFormatOf(QStringLiteral("Judul")).headingLevel(), 2);
        // The h2 comes out at 24 px from the 16 px base, one and a half times as large.
        QCOMPARE(page.charFormatOf(QStringLiteral("Judul")).font().pixelSize(), 24);
        QCOMPARE(page.charFormatOf(QStringLiteral("merah")).foreground().color(), QColor(Qt::red));
        QCOMPARE(page.charFormatOf(QStringLiteral("merah")).font().pixelSize(), 20);
        QCOMPARE(page.charFormatOf(QStringLiteral("biru")).foreground().color(), QColor(Qt::blue));
        QCOMPARE(page.charFormatOf(QStringLiteral("biru")).fontWeight(), 700);
        QCOMPARE(page.blockFormatOf(QStringLiteral("biru")).leftMargin(), 24.0);
    }

    void styleFunctionWinsOverTheElementsOwnStyle_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("as CSS writes it") << "color"
                                          << "green";
        // The style function's property names and values must be matched regardless of case and
        // surrounding blanks, as the second row checks.
        QTest::newRow("any case, blanks around") << " Color "
                                                 << " green ";
    }
    // The function returns a style only for p, overriding its colour while the element's own
    // margin-left of 5px stays; the div keeps its own blue.
    void styleFunctionWinsOverTheElementsOwnStyle() {
        QFETCH(QString, name);
        QFETCH(QString, value);
        const Rendered page(QStringLiteral("<p style=\"color: blue; margin-left: 5px\">a</p>"
                                           "<div style=\"color: blue\">b</div>"),
                            [name, value](const HtmlElement& element) {
                                return element.tagName() == QLatin1String("p")
                                           ? HtmlStyleMap{{name, value}}
                                           : HtmlStyleMap{};
                            });
        QCOMPARE(page.charFormatOf(QStringLiteral("a")).foreground().color(),
                 QColor(QStringLiteral("green")));
        QCOMPARE(page.blockFormatOf(QStringLiteral("a")).leftMargin(), 5.0);
        QCOMPARE(page.charFormatOf(QStringLiteral("b")).foreground().color(), QColor(Qt::blue));
    }

    void alignmentGoesThroughBlockFormats_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("alignment");
        QTest::newRow("justify") << "<p style=\"text-align: justify\">x</p>"
                                 << int(Qt::AlignJustify);
        QTest::newRow("center") << "<p style=\"text-align:center\">x</p>" << int(Qt::AlignHCenter);
        QTest::newRow("right") << "<p style=\"text-align: right\">x</p>" << int(Qt::AlignRight);
        // The paragraph's own left alignment beats the centre it would inherit from its div.
        QTest::newRow("left") << "<div style=\"text-align: center\"><p style=\"text-align: "
                                 "left\">x</p></div>"
                              << int(Qt::AlignLeft);
        QTest::newRow("inherited")
            << "<div style=\"text-align: justify\"><p>x</p></div>" << int(Qt::AlignJustify);
        QTest::newRow("align attribute") << "<p align=\"center\">x</p>" << int(Qt::AlignHCenter);
        // An unknown value leaves the default, left.
        QTest::newRow("unknown value")
            << "<p style=\"text-align: sideways\">x</p>" << int(Qt::AlignLeft);
    }
    void alignmentGoesThroughBlockFormats() {
        QFETCH(QString, html);
        QFETCH(int, alignment);
        const Rendered page(html);
        // Only the horizontal bits are compared, so any vertical alignment flags in the block
        // format do not affect the result.
        QCOMPARE(
            int(page.blockFormatOf(QStringLiteral("x")).alignment() & Qt::AlignHorizontal_Mask),
            alignment);
    }

    void listsAreIndentedAndMarked() {
        const Rendered page(QStringLiteral(
            "<ul><li>satu</li><li>dua<ul><li>dalam</li></ul></li></ul>"
            "<ol style=\"list-style-type: upper-roman; padding-left: 12px\"><li>romawi</li></ol>"
            "<ul style=\"list-style-type: none\"><li>polos</li></ul>"));
        const QTextCursor first = page.find(QStringLiteral("satu"));
        QTextList* outer = first.block().textList();
        QVERIFY(outer);
        QCOMPARE(outer->format().style(), QTextListFormat::ListDisc);
        QCOMPARE(outer->count(), 2);
        // Each list level indents by 40: the outer item sits at 40 and the nested one at 80.
        QCOMPARE(first.blockFormat().leftMargin(), 40.0);

        const QTextCursor inner = page.find(QStringLiteral("dalam"));
        QVERIFY(inner.block().textList() && inner.block().textList() != outer);
        // The nested list switches from disc to circle.
        QCOMPARE(inner.block().textList()->format().style(), QTextListFormat::ListCircle);
        QCOMPARE(inner.blockFormat().leftMargin(), 80.0);

        const QTextCursor roman = page.find(QStringLiteral("romawi"));
        QCOMPARE(roman.block().textList()->format().style(), QTextListFormat::ListUpperRoman);
        // An explicit padding-left of 12px replaces the default 40.
        QCOMPARE(roman.blockFormat().leftMargin(), 12.0);
        // list-style-type none gives an undefined style, which markerOf in the other test draws as
        // no marker.
        QCOMPARE(page.find(QStringLiteral("polos")).block().textList()->format().style(),
                 QTextListFormat::ListStyleUndefined);
    }

    void tableCellsKeepBordersPaddingAndBackgrounds() {
        const Rendered page(QStringLiteral(
            "<table style=\"border-collapse: collapse; width: 100%\">"
            "<thead><tr><th>Kepala</th><th>Dua</th></tr></thead>"
            "<tbody><tr><td style=\"background-color: #ff0000; padding: 8px; border: 1px solid "
            "#0000ff\">isi</td><td rowspan=\"2\">tinggi</td></tr>"
            "<tr><td colspan=\"1\">bawah</td></tr></tbody></table><p>sesudah</p>"));
        const QTextCursor cell = page.find(QStringLiteral("isi"));
        QTextTable* table = cell.currentTable();
        QVERIFY(table);
        // Three rows: the header row and the two body rows; the second body row has one cell
        // because "tinggi" spans both rows of column two.
        QCOMPARE(table->rows(), 3);
        QCOMPARE(table->columns(), 2);
        QVERIFY(table->format().borderCollapse());
        QCOMPARE(table->format().width(), QTextLength(QTextLength::PercentageLength, 100));

        const QTextTableCellFormat body = table->cellAt(cell).format().toTableCellFormat();
        QCOMPARE(body.background().color(), QColor(Qt::red));
        QCOMPARE(body.leftPadding(), 8.0);
        QCOMPARE(body.topBorder(), 1.0);
        QCOMPARE(body.topBorderBrush().color(), QColor(Qt::blue));

        QCOMPARE(table->cellAt(page.find(QStringLiteral("tinggi"))).rowSpan(), 2);
        const QTextCursor header = page.find(QStringLiteral("Kepala"));
        // A th is bold and centred without any style of its own.
        QCOMPARE(header.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(int(header.blockFormat().alignment() & Qt::AlignHorizontal_Mask),
                 int(Qt::AlignHCenter));
        // The paragraph after the table lies outside it.
        QVERIFY(!page.find(QStringLiteral("sesudah")).currentTable());
    }

    void markIsYellowWithBlackText() {
        const Rendered page(QStringLiteral("<p style=\"color: white\">ada <mark>hasil</mark></p>"));
        const QTextCharFormat mark = page.charFormatOf(QStringLiteral("hasil"));
        // The mark's yellow and black override the paragraph's white text.
        QCOMPARE(mark.background().color(), QColor(Qt::yellow));
        QCOMPARE(mark.foreground().color(), QColor(Qt::black));
        // The space before the hit belongs to the text before it.
        QCOMPARE(page.charFormatOf(QStringLiteral("ada ")).background().style(), Qt::NoBrush);
    }

    void scriptsFramesAndPlayersAreNotShown() {
        const Rendered page(QStringLiteral(
            "<p>a</p><script>document.write('jahat')</script><style>p{color:red}</style>"
            "<iframe src=\"https://x.test\">bingkai</iframe><video src=\"v.mp4\">video</video>"
            "<p>b</p>"));
        // Script, style, iframe and video contents add no text, so only the two paragraphs remain.
        QCOMPARE(page.view.plainText(), QStringLiteral("a\nb"));
    }

    void pictureLoadsFromAnHttpAddress() {
        Rendered page(QStringLiteral("<p>atas</p><p><img src=\"%1/wide.png\"></p><p>bawah</p>")
                          .arg(m_server.baseUrl()));
        HtmlTextDocument* document = page.view.textBlocks().first()->document();
        const QUrl address(m_server.baseUrl() + QStringLiteral("/wide.png"));
        // The document records the picture's address before anything loads.
        QCOMPARE(document->imageAddresses(), QList<QUrl>{address});
        QVERIFY(QTest::qWaitFor(
            [&] { return document->imageState(address) == HtmlTextDocument::ImageState::Loaded; }));
        const QImage image =
            document->resource(QTextDocument::ImageResource, address).value<QImage>();
        QCOMPARE(image.size(), QSize(800, 200));
        // Wider than the page: shown at the page's width, the aspect kept.
        page.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.view));
        const QTextCursor picture = document->find(QString(QChar::ObjectReplacementCharacter));
        // 800×200 is wider than the 400 pane, so it is scaled by half: 400×100.
        QCOMPARE(picture.charFormat().toImageFormat().width(), 400.0);
        QCOMPARE(picture.charFormat().toImageFormat().height(), 100.0);
        // Taller than the picture alone, since text sits above and below it.
        QVERIFY(document->size().height() > 100);
    }

    void failedPictureLeavesThePageReadable() {
        Rendered page(QStringLiteral("<p>atas <img src=\"%1/missing.png\" width=\"50\" "
                                     "height=\"50\"> bawah</p>")
                          .arg(m_server.baseUrl()));
        HtmlTextDocument* document = page.document();
        const QUrl address(m_server.baseUrl() + QStringLiteral("/missing.png"));
        QVERIFY(QTest::qWaitFor(
            [&] { return document->imageState(address) == HtmlTextDocument::ImageState::Failed; }));
        const QTextCursor picture = document->find(QString(QChar::ObjectReplacementCharacter));
        // Although the tag asks for 50×50, a picture that failed takes no width, and the text on
        // both sides stays whole.
        QCOMPARE(picture.charFormat().toImageFormat().width(), 0.0);
        QVERIFY(document->toPlainText().startsWith(QStringLiteral("atas")));
        QVERIFY(document->toPlainText().endsWith(QStringLiteral("bawah")));
    }

    void localAndInlinePicturesAreRefused_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("file url") << "file://%1";
        QTest::newRow("bare path") << "%1";
        QTest::newRow("relative") << "gambar.png";
        QTest::newRow("resource") << "qrc:/gambar.png";
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=";
        QTest::newRow("no host") << "http:///gambar.png";
    }
    // Every source that is not an http(s) address with a host is refused, including data and qrc.
    void localAndInlinePicturesAreRefused() {
        QFETCH(QString, source);
        QTemporaryDir folder;
        const QString local = folder.filePath(QStringLiteral("gambar.png"));
        // A real file is written at the local path, so a refusal cannot come from the file
        // missing.
        QImage(8, 8, QImage::Format_ARGB32).save(local);
        const Rendered page(QStringLiteral("<p>teks <img alt=\"keterangan\" src=\"%1\"></p>")
                                .arg(QString(source).replace(QStringLiteral("%1"), local)));
        QTextDocument* document = page.document();
        QVERIFY(!hasImageFormat(document));
        // With the picture refused, its alt text stands in: "teks keterangan".
        QCOMPARE(document->toPlainText(), QStringLiteral("teks keterangan"));
        // Nothing local is read, whatever name is asked for.
        QVERIFY(
            document->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(local)).isNull());
        QVERIFY(document->resource(QTextDocument::ImageResource, QUrl(local)).isNull());
    }

    void replacedElementsSplitTheColumn() {
        const Rendered page(
            QStringLiteral("<p>sebelum</p><div class=\"ganti\"><p>hilang</p></div><p>sesudah</p>"
                           "<table><tr><td><div class=\"ganti\">sel</div></td></tr></table>"),
            {}, [](const HtmlElement& element) -> QWidget* {
                return element.classes().contains(QStringLiteral("ganti"))
                           ? new QLabel(QStringLiteral("pengganti"))
                           : nullptr;
            });
        const QList<QWidget*> parts = page.view.parts();
        // Three parts: the document before the replaced div, the replacing label, and one document
        // holding everything after it.
        QCOMPARE(parts.size(), 3);
        QCOMPARE(page.document(0)->toPlainText(), QStringLiteral("sebelum"));
        QCOMPARE(qobject_cast<QLabel*>(parts[1])->text(), QStringLiteral("pengganti"));
        // Inside a table cell the element is drawn, never replaced.
        QVERIFY(page.document(1)->toPlainText().contains(QStringLiteral("sesudah")));
        // The div inside the table cell also has class ganti, yet it is drawn as text in the third
        // part.
        QVERIFY(page.document(1)->toPlainText().contains(QStringLiteral("sel")));
        // The replaced div's own paragraph is gone from the page's text.
        QVERIFY(!page.view.plainText().contains(QStringLiteral("hilang")));
    }

    // A page laid out ahead in a hidden slot is asked for its size before it is ever shown (a
    // stacked layout asks all its pages): the answer keeps the width it was laid out at, never
    // laying it out again at Qt's default width or a guess. Shown, it follows its own width.
    void aPageLaidOutAheadKeepsItsWidthUntilShown() {
        QWidget holder;
        auto* view = new HtmlView(&holder);
        HtmlBaseStyle base;
        base.fontFamily = QStringLiteral("DejaVu Sans");
        base.fontSize = 16;
        view->setBaseStyle(base);
        view->setHtml(QStringLiteral("<p>%1</p>").arg(QStringLiteral("kata ").repeated(300)));
        const QList<HtmlTextBlock*> blocks = view->textBlocks();
        QCOMPARE(blocks.size(), 1);
        HtmlTextDocument* document = blocks[0]->document();

        // 300 repeats of "kata " give a paragraph many lines high, so the height clearly depends
        // on the width.
        view->prepareWidth(300);
        const int heightAt300 = static_cast<int>(std::ceil(document->size().height()));
        // Before the view is shown, its size hint is the prepared width by the document's height
        // rounded up.
        QCOMPARE(view->sizeHint(), QSize(300, heightAt300));
        QCOMPARE(document->textWidth(), 300.0);

        view->setGeometry(0, 0, 500, 400);
        holder.show();
        // Once shown at 500 wide, the document takes the widget's own width, and longer lines make
        // it shorter than at 300.
        QTRY_COMPARE(document->textWidth(), 500.0);
        QCOMPARE(blocks[0]->sizeHint().width(), 500);
        QVERIFY(blocks[0]->sizeHint().height() < heightAt300);
    }

    void anyInputGivesAPage_data() {
        QTest::addColumn<QString>("html");
        // The cut column gives the expected wasCut(): only the 3000 nested divs and the 300000
        // words are cut.
        QTest::addColumn<QString>("shown"); // a text the page must show; "" for none
        QTest::addColumn<bool>("cut");
        const auto repeat = [](const char* unit, int times) {
            return QString::fromLatin1(unit).repeated(times);
        };
        QTest::newRow("empty") << ""
                               << "" << false;
        QTest::newRow("unclosed") << "<p><b>tebal <i>miring"
                                  << "tebal miring" << false;
        QTest::newRow("stray end tags") << "</div></p></table>isi</li>"
                                        << "isi" << false;
        QTest::newRow("cells without table") << "<td>a</td><tr><th>b"
                                             << "a" << false;
        QTest::newRow("broken tag") << "<<p>>x<</p"
                                    << "x" << false;
        QTest::newRow("bad styles") << "<p style=\"color:;margin:-5px;font-size:99999px;"
                                       "line-height:abc;width:1e999px\">gaya</p>"
                                    << "gaya" << false;
        QTest::newRow("huge spans") << "<table><tr><td colspan=\"99999\" rowspan=\"99999\">"
                                       "lebar</td></tr></table>"
                                    << "lebar" << false;
        // No text is checked for this row, since the cut page need not reach "dalam".
        QTest::newRow("nested divs") << repeat("<div>", 3000) + "dalam"
                                     << "" << true;
        QTest::newRow("nested spans") << repeat("<span>", 500) + "dalam"
                                      << "dalam" << false;
        QTest::newRow("nested tables") << repeat("<table><tr><td>", 40) + "sel"
                                       << "sel" << false;
        QTest::newRow("nested lists") << repeat("<ul><li>", 300) + "butir"
                                      << "butir" << false;
        QTest::newRow("huge text") << repeat("kata ", 300000) << "kata" << true;
        // The size 7 keeps the NUL and high bytes; the row only has to give a page without
        // crashing.
        QTest::newRow("binary") << QString::fromLatin1(QByteArray("\x00\x01<\xff\xfe>\x7f", 7))
                                << "" << false;
    }
    void anyInputGivesAPage() {
        QFETCH(QString, html);
        QFETCH(QString, shown);
        QFETCH(bool, cut);
        Rendered page(html);
        // Showing and waiting for exposure makes the page lay out and paint before wasCut and the
        // text are read.
        page.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.view));
        QCOMPARE(page.view.wasCut(), cut);
        if (!shown.isEmpty()) {
            // On failure, the first 200 characters of the page are printed.
            QVERIFY2(page.view.plainText().contains(shown),
                     qPrintable(page.view.plainText().left(200)));
        }
    }
};

QTEST_MAIN(HtmlViewTest)
#include "tst_html_view.moc"
