// What the author meant to show, drawn and searched alike: hidden text stays hidden, a closed
// details shows its summary, formulas and drawings appear, lists count as written, form controls
// show their labels, and an embedded block is replaced whole.
#include "features/book/book_content/widgets/book_page_view.h"
#include "features/book/book_content/widgets/embedded_page_image.h"
#include "features/book/book_content/widgets/play_video_button.h"
#include "presentation/reading/book_page_text.h"
#include "presentation/widgets/html/html_text_block.h"
#include "presentation/widgets/html/html_text_document.h"
#include "presentation/widgets/html/html_visible_text.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextImageFormat>
#include <QTextList>

using namespace velora;

namespace {

constexpr int kPaneWidth = 400;

// The marker drawn before a block: an item number or bullet of its list, or the renderer's own
// (a number the text list cannot show, a summary's triangle).
QString markerOf(const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    // The renderer's own marker property is read first and wins over the text list, so a block
    // carrying it never falls through to the list's style.
    if (format.hasProperty(HtmlTextDocument::kMarkerProperty)) {
        return format.stringProperty(HtmlTextDocument::kMarkerProperty);
    }
    QTextList* list = block.textList();
    if (!list) {
        return {};
    }
    // A list of undefined style (a list whose markers are turned off) draws nothing; disc, circle
    // and square all read as one bullet, so nesting depth does not show in the expected text;
    // every other style reads the list's item text for this block.
    switch (list->format().style()) {
    case QTextListFormat::ListStyleUndefined:
        return {};
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        return QStringLiteral("•");
    default:
        return list->itemText(block);
    }
}

// One block as drawn: its marker, its text, and each picture as "[gambar W×H]".
QString drawnBlock(const QTextBlock& block) {
    QString text;
    // Walks the block's fragments in order: an image fragment becomes its width and height as the
    // format holds them, so a picture with no size set reads as 0×0; any other fragment adds its
    // text.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().isImageFormat()) {
            const QTextImageFormat image = fragment.charFormat().toImageFormat();
            text += QStringLiteral("[gambar %1×%2]").arg(image.width()).arg(image.height());
        } else {
            text += fragment.text();
        }
    }
    // Line breaks inside a block come out as Unicode line separators; turning them into newlines
    // lets expected strings use "\n" for both block ends and breaks.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    const QString marker = markerOf(block);
    // The marker joins only a block that has text, so a marked but empty block returns empty and
    // drawnText drops it; for example "▸" and "Jawaban" give "▸ Jawaban".
    return marker.isEmpty() || text.isEmpty() ? text : marker + QLatin1Char(' ') + text;
}

// What the view draws, top to bottom: each block on a line, a replacing widget as what it
// shows.
QString drawnText(const HtmlView& view) {
    QStringList lines;
    // Parts are taken in the view's top-to-bottom order; a text block adds one line per non-empty
    // block, and every other kind adds at most one line.
    for (QWidget* part : view.parts()) {
        if (auto* block = qobject_cast<HtmlTextBlock*>(part)) {
            for (QTextBlock it = block->document()->begin(); it.isValid(); it = it.next()) {
                if (const QString line = drawnBlock(it); !line.isEmpty()) {
                    lines.append(line);
                }
            }
        } else if (qobject_cast<EmbeddedPageImage*>(part)) {
            lines.append(QStringLiteral("[gambar sisipan]"));
        } else if (part->findChild<PlayVideoButton*>()) {
            lines.append(QStringLiteral("[Putar Video]"));
        } else if (auto* label = part->findChild<QLabel*>()) {
            lines.append(label->text());
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// The words the text blocks hold, as the search folds them.
QString drawnWords(const HtmlView& view) {
    QStringList words;
    // Only non-empty folded texts are joined, so a block with no words adds no extra space between
    // its neighbours.
    for (const HtmlTextBlock* block : view.textBlocks()) {
        if (const QString folded = block->document()->foldedText(); !folded.isEmpty()) {
            words.append(folded);
        }
    }
    return words.join(QLatin1Char(' '));
}

// A real BookPageView sized to the pane; showPage builds the page first, then prepareWidth lays it
// out at kPaneWidth without the view being shown, so picture sizes are final when the helpers read
// them.
struct ShownPage {
    BookPageView view;

    explicit ShownPage(const QString& html, const QString& query = {}) {
        view.resize(kPaneWidth, 800);
        view.showPage(html, query);
        view.prepareWidth(kPaneWidth);
    }
};

// Returns the block of the first match across the view's text blocks and stores its owner in
// `part`, whose document coordinates the caller needs for a click; with no match it returns an
// invalid block and leaves `part` unchanged, so callers start it at nullptr and check it.
QTextBlock blockHolding(const HtmlView& view, const QString& text, HtmlTextBlock** part) {
    for (HtmlTextBlock* block : view.textBlocks()) {
        const QTextCursor found = block->document()->find(text);
        if (!found.isNull()) {
            *part = block;
            return found.block();
        }
    }
    return {};
}

// The words assistive technology gets of `view` through the text interface.
QString accessibleTextOf(HtmlView& view) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&view);
    QAccessibleTextInterface* text = node ? node->textInterface() : nullptr;
    // A readable sentinel instead of a crash when the view has no text interface, so the QCOMPARE
    // that follows fails with a message.
    return text ? text->text(0, text->characterCount()) : QStringLiteral("<no text interface>");
}

} // namespace

class HtmlShownTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the page, the lines drawnText must produce (joined by "\n") and the text
    // BookPageText::visibleText must return, in which blocks are joined by single spaces.
    void drawnAndSearchedTextIsWhatABrowserShows_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<QString>("searched");

        // Hidden text.
        QTest::newRow("hidden attribute")
            << "<p>Satu</p><p hidden>Rahasia</p><p>Dua <span hidden>x</span>tiga</p>"
            << "Satu\nDua tiga"
            << "Satu Dua tiga";
        QTest::newRow("display none inline")
            << "<p>Satu <span style=\"color: red; display : none\">dua</span> tiga</p>"
            << "Satu tiga"
            << "Satu tiga";
        QTest::newRow("display none by a class rule")
            << "<style>.jawaban { display: none } p.catatan { color: red }</style>"
               "<p>Soal</p><div class=\"kartu jawaban\">Kunci</div><p class=\"catatan\">Lihat</p>"
            << "Soal\nLihat"
            << "Soal Lihat";
        QTest::newRow("class rule undone by the element's style")
            << "<style>.x{display:none}</style><p class=\"x\" style=\"display: block\">Tampil</p>"
            << "Tampil"
            << "Tampil";
        // Specificity decides: p.x outranks .x, so the first paragraph stays shown, and the id
        // rule #k outranks both, hiding the second.
        QTest::newRow("the more specific rule wins")
            << "<style>p.x{display:block} .x{display:none} #k{display:none}</style>"
               "<p class=\"x\">Tampil</p><p class=\"x\" id=\"k\">Hilang</p>"
            << "Tampil"
            << "Tampil";
        QTest::newRow("hidden undone by the author's rule")
            << "<style>p.buka { display: block }</style><p class=\"buka\" hidden>Terbuka</p>"
            << "Terbuka"
            << "Terbuka";
        // Neither the rule inside @media print nor the descendant rule "div .cetak" hides the
        // paragraph; the expected output keeps "Layar".
        QTest::newRow("rules under a condition hide nothing")
            << "<style>@media print { .cetak { display: none } } div .cetak {display:none}"
               "</style><div><p class=\"cetak\">Layar</p></div>"
            << "Layar"
            << "Layar";
        QTest::newRow("rules after an import still count")
            << "<style>@import url(lain.css); /* catatan */ .y { display: none }</style>"
               "<p class=\"y\">Hilang</p><p>Ada</p>"
            << "Ada"
            << "Ada";
        // The hidden span drops "samar", but its child set back to visible still shows, and the
        // spaces around it collapse to one: "Awal jelas akhir".
        QTest::newRow("visibility hidden with a visible child")
            << "<p>Awal <span style=\"visibility: hidden\">samar <b style=\"visibility: "
               "visible\">jelas</b></span> akhir</p><p style=\"visibility:hidden\">tak terlihat</p>"
            << "Awal jelas akhir"
            << "Awal jelas akhir";
        // The style element comes after the table, yet its tbody rule still hides "Enam"; a hidden
        // attribute, a hidden row and a visibility-hidden cell each drop their text.
        QTest::newRow("hidden cells and rows")
            << "<table><tr><td>Satu</td><td hidden>Dua</td></tr><tr style=\"display:none\"><td>"
               "Tiga</td></tr><tbody class=\"x\"><tr><td>Enam</td></tr></tbody><tr><td "
               "style=\"visibility:hidden\">Empat</td><td>Lima</td></tr></table>"
               "<style>tbody.x{display:none}</style>"
            << "Satu\nLima"
            << "Satu Lima";
        QTest::newRow("details closed")
            << "<details><summary>Jawaban</summary><p>Empat</p></details><p>Lanjut</p>"
            << "▸ Jawaban\nLanjut"
            << "Jawaban Lanjut";
        QTest::newRow("details open")
            << "<details open><summary>Jawaban</summary><p>Empat</p></details>"
            << "▾ Jawaban\nEmpat"
            << "Jawaban Empat";
        // With no summary, the closed details still draws a marker line, with "Detail" as its
        // text.
        QTest::newRow("details without summary") << "<details><p>Isi</p></details>"
                                                 << "▸ Detail"
                                                 << "Detail";

        // Formulas and drawings.
        QTest::newRow("fraction and power")
            << "<p>Rumus <math><mfrac><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mn>2</mn>"
               "</mfrac><mo>=</mo><msup><mi>x</mi><mn>2</mn></msup></math> berlaku</p>"
            << "Rumus (a+b)/2=x² berlaku"
            << "Rumus (a+b)/2=x² berlaku";
        QTest::newRow("root, scripts and a function name")
            << "<p><math><msqrt><msup><mi>b</mi><mn>2</mn></msup><mo>−</mo><mn>4</mn><mi>a</mi>"
               "<mi>c</mi></msqrt><mo>,</mo><msubsup><mi>x</mi><mi>k</mi><mrow><mi>n</mi><mo>+"
               "</mo><mi>y</mi></mrow></msubsup><mo>,</mo><mi>sin</mi><mo>&#x2061;</mo><mi>θ</mi>"
               "<mo>,</mo><mroot><mi>z</mi><mn>3</mn></mroot></math></p>"
            << "√(b²−4ac),xₖ^(n+y),sin θ,³√z"
            << "√(b²−4ac),xₖ^(n+y),sin θ,³√z";
        QTest::newRow("block formula with limits, annotation left out")
            << "<p>Jumlah:</p><math display=\"block\"><semantics><mrow><munderover><mo>∑</mo>"
               "<mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover><msub><mi>a</mi>"
               "<mi>i</mi></msub></mrow><annotation encoding=\"TeX\">\\sum a_i</annotation>"
               "</semantics></math><p>selesai</p>"
            << "Jumlah:\n∑ᵢ₌₁ⁿaᵢ\nselesai"
            << "Jumlah: ∑ᵢ₌₁ⁿaᵢ selesai";
        // The svg's title is not shown, and the picture itself adds no words to the searched text.
        QTest::newRow("svg at its own size")
            << "<p>Gambar <svg width=\"120\" height=\"60\" viewBox=\"0 0 12 6\"><title>judul"
               "</title><rect width=\"12\" height=\"6\" fill=\"red\"/></svg> selesai</p>"
            << "Gambar [gambar 120×60] selesai"
            << "Gambar selesai";
        // With no width or height, the viewBox gives the size and the pane caps it: 1000×500
        // scaled to 400 wide is 400×200. The searched text is empty because a picture has no
        // words.
        QTest::newRow("svg sized by its viewBox, scaled to the pane")
            << "<svg viewBox=\"0 0 1000 500\"><circle cx=\"500\" cy=\"250\" r=\"200\"/></svg>"
            << "[gambar 400×200]"
            << "";

        // List numbers.
        QTest::newRow("ol start") << "<ol start=\"4\"><li>a</li><li>b</li></ol>"
                                  << "4. a\n5. b"
                                  << "a b";
        QTest::newRow("ol reversed") << "<ol reversed><li>a</li><li>b</li><li>c</li></ol>"
                                     << "3. a\n2. b\n1. c"
                                     << "a b c";
        QTest::newRow("ol reversed from start")
            << "<ol reversed start=\"10\"><li>a</li><li>b</li></ol>"
            << "10. a\n9. b"
            << "a b";
        // A value attribute restarts the count at that item: b is 7, and c follows as 8.
        QTest::newRow("li value") << "<ol><li>a</li><li value=\"7\">b</li><li>c</li></ol>"
                                  << "1. a\n7. b\n8. c"
                                  << "a b c";
        // Reversed numbering counts only the items shown: two remain, so a is 2 and d is 1.
        QTest::newRow("hidden items are not counted")
            << "<ol reversed><li>a</li><li hidden>b</li><li style=\"display:none\">c</li>"
               "<li>d</li></ol>"
            << "2. a\n1. d"
            << "a d";
        QTest::newRow("type letters from start") << "<ol type=\"a\" start=\"3\"><li>x</li></ol>"
                                                 << "c. x"
                                                 << "x";
        QTest::newRow("type roman") << "<ol type=\"I\"><li>x</li><li>y</li></ol>"
                                    << "I. x\nII. y"
                                    << "x y";

        // Form controls.
        QTest::newRow("button and select")
            << "<p>Tekan <button>Kirim <b>jawaban</b></button> lalu pilih <select><option>Satu"
               "</option><option selected>Dua</option></select>.</p>"
            << "Tekan Kirim jawaban lalu pilih Dua."
            << "Tekan Kirim jawaban lalu pilih Dua.";
        // The disabled option is passed over, and the first usable one shows its label attribute,
        // "Pertama", instead of its text "1".
        QTest::newRow("select without a choice shows its first usable option")
            << "<p>Pilih <select><option disabled>--</option><optgroup label=\"g\">"
               "<option label=\"Pertama\">1</option><option>Kedua</option></optgroup></select></p>"
            << "Pilih Pertama"
            << "Pilih Pertama";

        // Embedded blocks are replaced whole, their text too.
        QTest::newRow("embed with a picture and text")
            << "<p>Awal</p><div class=\"raw-html-embed\"><p>Teks penjelasan</p>"
               "<img src=\"https://gambar.test/foto.png\"></div><p>Akhir</p>"
            << "Awal\n[gambar sisipan]\nAkhir"
            << "Awal Akhir";
        QTest::newRow("embed with a video and text")
            << "<div class=\"raw-html-embed\">Tonton <b>ini</b><video><source "
               "src=\"https://video.test/a.mp4\"></video></div>"
            << "[Putar Video]"
            << "";
        QTest::newRow("an embed the author hid is not shown")
            << "<p>Awal</p><div class=\"raw-html-embed\" style=\"display:none\"><img "
               "src=\"https://gambar.test/foto.png\"></div><details><summary>Buka</summary><div "
               "class=\"raw-html-embed\"><video src=\"https://video.test/a.mp4\"></video></div>"
               "</details>"
            << "Awal\n▸ Buka"
            << "Awal Buka";
    }
    // Each row is checked four ways: the drawn lines, the searched text, the folded words of the
    // drawn blocks against the folded searched text, and the accessible text against both.
    void drawnAndSearchedTextIsWhatABrowserShows() {
        QFETCH(QString, html);
        QFETCH(QString, drawn);
        QFETCH(QString, searched);
        ShownPage page(html);
        QCOMPARE(drawnText(page.view), drawn);
        QCOMPARE(BookPageText::visibleText(html), searched);
        // What the search counts is what the page draws, word for word.
        QCOMPARE(drawnWords(page.view), HtmlVisibleText::folded(searched));
        // And what a screen reader gets: the searched text, so the drawn words too.
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&page.view);
        // Checked before the pointers are used, so a view with no text interface fails here and
        // does not crash.
        QVERIFY(node && node->textInterface());
        const QString accessible =
            node->textInterface()->text(0, node->textInterface()->characterCount());
        QCOMPARE(accessible, searched);
        QCOMPARE(HtmlVisibleText::folded(accessible), drawnWords(page.view));
    }

    // The drawing is the author's: its shapes in their colours, stretched over its box.
    void anInlineSvgIsDrawnWithItsShapes() {
        // A 40×20 box over a 4×2 viewBox: the first rect fills x 0–2 and the second x 2–4, so each
        // fills one half of the picture.
        const ShownPage page(QStringLiteral(
            "<p><svg width=\"40\" height=\"20\" viewBox=\"0 0 4 2\"><rect width=\"2\" "
            "height=\"2\" fill=\"#ff0000\"/><rect x=\"2\" width=\"2\" height=\"2\" "
            "style=\"fill: blue\"/></svg></p>"));
        const QList<HtmlTextBlock*> blocks = page.view.textBlocks();
        QCOMPARE(blocks.size(), 1);
        HtmlTextDocument* document = blocks[0]->document();
        const QTextCursor picture = document->find(QString(QChar::ObjectReplacementCharacter));
        // The image format's name is the resource key under which the document holds the rendered
        // picture.
        const QString name = picture.charFormat().toImageFormat().name();
        const QImage image =
            document->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        QVERIFY(!image.isNull());
        // Points are taken at a quarter and three quarters of the width at mid-height, so they
        // land inside the red and the blue half whatever size the image is stored at.
        QCOMPARE(image.pixelColor(image.width() / 4, image.height() / 2), QColor(Qt::red));
        QCOMPARE(image.pixelColor(image.width() * 3 / 4, image.height() / 2), QColor(Qt::blue));
    }

    // A press on the summary opens the details and a second press closes it; the page shown
    // again as it was keeps it open, another page starts closed. A screen reader reads the page
    // as drawn.
    void aPressOnTheSummaryOpensAndClosesTheDetails() {
        const QString html = QStringLiteral(
            "<p>Soal</p><details><summary>Lihat jawaban</summary><p>Empat puluh dua</p>"
            "</details><p>Sesudah</p>");
        ShownPage page(html);
        // The view is shown and exposed so the mouse click below reaches a real widget.
        page.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.view));
        // Clicks the centre of the summary block's layout rectangle, which is in the document's
        // coordinates and used directly as a point in the block widget.
        const auto pressSummary = [&page] {
            HtmlTextBlock* part = nullptr;
            const QTextBlock summary = blockHolding(page.view, QStringLiteral("Lihat"), &part);
            QVERIFY(part);
            const QPointF centre =
                part->document()->documentLayout()->blockBoundingRect(summary).center();
            QTest::mouseClick(part, Qt::LeftButton, {}, centre.toPoint());
        };
        QCOMPARE(drawnText(page.view), QStringLiteral("Soal\n▸ Lihat jawaban\nSesudah"));

        // The accessible text before and after opening; the answer appears only in the open form.
        const QString closed = QStringLiteral("Soal Lihat jawaban Sesudah");
        const QString open = QStringLiteral("Soal Lihat jawaban Empat puluh dua Sesudah");
        QCOMPARE(accessibleTextOf(page.view), closed);

        pressSummary();
        // QTRY_COMPARE waits, since the page may redraw after the click has returned.
        QTRY_COMPARE(drawnText(page.view),
                     QStringLiteral("Soal\n▾ Lihat jawaban\nEmpat puluh dua\nSesudah"));
        QCOMPARE(accessibleTextOf(page.view), open);
        QCOMPARE(drawnWords(page.view), HtmlVisibleText::folded(open));
        // Showing the same HTML again keeps the details open, and the screen reader still gets the
        // open text.
        page.view.showPage(html, QString());
        QVERIFY(drawnText(page.view).contains(QStringLiteral("Empat puluh dua")));
        QCOMPARE(accessibleTextOf(page.view), open);

        pressSummary();
        QTRY_COMPARE(drawnText(page.view), QStringLiteral("Soal\n▸ Lihat jawaban\nSesudah"));
        QCOMPARE(accessibleTextOf(page.view), closed);

        pressSummary();
        QTRY_VERIFY(drawnText(page.view).contains(QStringLiteral("Empat puluh dua")));
        // Different HTML (one extra paragraph) counts as another page, so its details start closed
        // even though the last press opened them.
        page.view.showPage(html + QStringLiteral("<p>lain</p>"), QString());
        QVERIFY(!drawnText(page.view).contains(QStringLiteral("Empat puluh dua")));
    }

    // Text outside the summary is not pressable.
    void aPressBesideTheSummaryChangesNothing() {
        ShownPage page(QStringLiteral(
            "<p>Soal panjang</p><details><summary>Jawaban</summary><p>Rahasia</p></details>"));
        page.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.view));
        HtmlTextBlock* part = nullptr;
        const QTextBlock question = blockHolding(page.view, QStringLiteral("Soal"), &part);
        QVERIFY(part);
        const QPointF centre =
            part->document()->documentLayout()->blockBoundingRect(question).center();
        // A click at the centre of the question's block, well outside the summary.
        QTest::mouseClick(part, Qt::LeftButton, {}, centre.toPoint());
        // Lets any reaction the click queued run before the check, so a wrong opening would show
        // up.
        QCoreApplication::processEvents();
        QVERIFY(!drawnText(page.view).contains(QStringLiteral("Rahasia")));
    }
};

QTEST_MAIN(HtmlShownTextTest)
#include "tst_html_shown_text.moc"
