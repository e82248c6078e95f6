/*
 * Calls HtmlBodyText::of on markup fragments and HtmlBodyText::withoutTags on raw strings, and
 * compares each result with a fixed expected string. Each test builds its input, calls one static
 * function and checks the result with QCOMPARE, with no state shared between tests. The
 * deep-nesting test is the only one that checks input larger than a few tags.
 */
#include "presentation/widgets/html/html_body_text.h"

#include <QTest>

using namespace velora;

// The plain text of HTML fragments: block boundaries read as one blank, inline markup joins
// words, and tags written as text are taken out without decoding anything a second time.
class HtmlBodyTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs an input fragment with its expected plain text. Together the rows cover
    // lists, paragraphs, nested divisions, line breaks, headings, tables, text outside blocks,
    // white space, inline markup, references and empty results.
    void bodyText_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("list items") << "<ul><li>12 bab</li><li>Latihan di setiap bab</li></ul>"
                                    << "12 bab Latihan di setiap bab";
        QTest::newRow("paragraphs") << "<p>Libur</p><p>semester</p>"
                                    << "Libur semester";
        QTest::newRow("divisions, nested") << "<div><div>satu</div></div><div>dua</div>"
                                           << "satu dua";
        QTest::newRow("line break") << "baris<br>kedua"
                                    << "baris kedua";
        QTest::newRow("heading and paragraph") << "<h2>Judul</h2><p>Isi</p>"
                                               << "Judul Isi";
        // Header and data cells each count as a boundary, so the four cells become four words with
        // one blank between each.
        QTest::newRow("table cells") << "<table><tr><th>Bab</th><th>Soal</th></tr>"
                                        "<tr><td>1</td><td>20</td></tr></table>"
                                     << "Bab Soal 1 20";
        QTest::newRow("text before a block") << "awal<p>paragraf</p>akhir"
                                             << "awal paragraf akhir";
        // The blank after "Halo", the newline and indent between the paragraphs, and the newline
        // and blank before "Dunia" all sit at boundaries, so they collapse to the single blank in
        // "Halo Dunia".
        QTest::newRow("white space at a boundary is one blank")
            << "<p>Halo </p>\n   <p>\n Dunia</p>"
            << "Halo Dunia";
        // Two blanks inside one paragraph touch no boundary, so both survive.
        QTest::newRow("white space inside a block is kept") << "<p>dua  spasi</p>"
                                                            << "dua  spasi";
        QTest::newRow("inline markup joins") << "<p>ke<b>las</b> <i>satu</i></p>"
                                             << "kelas satu";
        // Each reference is decoded one time only. "&lt;" becomes "<", while "&amp;amp;" becomes
        // "&amp;" and not "&".
        QTest::newRow("references decoded once") << "x&lt;y &amp;amp; z"
                                                 << "x<y &amp; z";
        QTest::newRow("empty") << ""
                               << "";
        // Blocks holding nothing but white space give no text at all, not even a lone blank.
        QTest::newRow("blocks without words") << "<p> </p><div></div><br>"
                                              << "";
    }
    void bodyText() {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(HtmlBodyText::of(html), text);
    }

    // The expected result is just "awal". Even "luar", written after every closing tag, is lost,
    // so the cut ends the reading instead of skipping only the deep part.
    void deepNestingDoesNotExhaustTheStack() {
        // Input nested past the parser's bound is cut there; what came before it is kept.
        const int depth = 20000;
        const QString html = "awal" + QString("<div>").repeated(depth) + "dalam" +
                             QString("</div>").repeated(depth) + "luar";
        QCOMPARE(HtmlBodyText::of(html), "awal");
    }

    // These rows check the string without parsing it as HTML: tags are removed, but references are
    // never decoded.
    void withoutTags_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("element tags go") << "<p>Libur</p>"
                                         << "Libur";
        QTest::newRow("block tags leave a blank") << "<li>a</li><li>b</li>baris<br/>kedua"
                                                  << "a b baris kedua";
        QTest::newRow("inline tags leave nothing") << "ke<strong>las</strong>"
                                                   << "kelas";
        QTest::newRow("tags with attributes") << "<p class=\"isi\" style=\"margin: 0\">Libur</p>"
                                              << "Libur";
        // "<y dan y>" sits between brackets but is not an element tag, so it is kept. Text between
        // < and > alone is not enough to count as a tag.
        QTest::newRow("angle brackets around no element stay") << "nilai x<y dan y>z"
                                                               << "nilai x<y dan y>z";
        QTest::newRow("a lone angle bracket stays") << "a < b dan c > d"
                                                    << "a < b dan c > d";
        QTest::newRow("references stay as written") << "&lt;b&gt;x &amp; y"
                                                    << "&lt;b&gt;x &amp; y";
        // Tag names are matched without regard to case.
        QTest::newRow("tag names in capitals") << "<P>Libur</P>"
                                               << "Libur";
    }
    void withoutTags() {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(HtmlBodyText::withoutTags(text), result);
    }
};

QTEST_MAIN(HtmlBodyTextTest)
#include "tst_html_body_text.moc"
