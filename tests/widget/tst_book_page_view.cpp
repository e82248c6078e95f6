// One book page as the reader draws it: marked hits, the reader's table look, and embedded
// blocks replaced by a picture (zoomable) or a video button.
#include "core/assets/image_loader.h"
#include "core/ui/app_scope.h"
#include "core/ui/navigator.h"
#include "features/book/book_content/widgets/book_page_view.h"
#include "features/book/book_content/widgets/embedded_page_image.h"
#include "features/book/book_content/widgets/play_video_button.h"
#include "features/book/book_content/widgets/zoomable_image_view.h"
#include "features/book/book_content/widgets/zoomed_image_dialog.h"
#include "presentation/reading/book_page_text.h"
#include "presentation/widgets/html/html_text_block.h"
#include "presentation/widgets/html/html_text_document.h"
#include "presentation/widgets/html/html_visible_text.h"
#include "presentation/widgets/progress_spinner.h"
#include "support/test_http_server.h"
#include "support/ui_driving.h"

#include <QBuffer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

using namespace velora;
using namespace std::chrono_literals;

namespace {

// Encodes a solid-colour PNG in memory, so the test server serves real images of a known size;
// 600×400 gives a 3:2 picture.
QByteArray pngOf(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Looks both at each part itself and at its descendants, because a part can be the wanted widget
// (such as a QLabel notice) or contain it deeper down.
template <typename T> QList<T*> partsOfType(const BookPageView& view) {
    QList<T*> found;
    for (QWidget* part : view.parts()) {
        if (auto* typed = qobject_cast<T*>(part)) {
            found.append(typed);
        }
        found.append(part->findChildren<T*>());
    }
    return found;
}

// Returns the first case-sensitive match, searching the text blocks in order. When nothing matches
// it returns a null cursor, whose charFormat is a default format.
QTextCursor findText(const BookPageView& view, const QString& text) {
    for (HtmlTextBlock* block : view.textBlocks()) {
        const QTextCursor found =
            block->document()->find(text, 0, QTextDocument::FindCaseSensitively);
        if (!found.isNull()) {
            return found;
        }
    }
    return {};
}

// The runs of marked text on the page, each as one text (fragments joined within a block).
QStringList markedRuns(const BookPageView& view) {
    QStringList runs;
    for (HtmlTextBlock* part : view.textBlocks()) {
        for (QTextBlock block = part->document()->begin(); block.isValid(); block = block.next()) {
            QString run;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Only a yellow background counts as a mark. A run ends at an unmarked fragment or
                // at the end of a block, so "<b>Ba</b>ca" gives one run made from two fragments.
                if (fragment.charFormat().background().color() == QColor(Qt::yellow)) {
                    run += fragment.text();
                } else if (!run.isEmpty()) {
                    runs.append(run);
                    run.clear();
                }
            }
            if (!run.isEmpty()) {
                runs.append(run);
            }
        }
    }
    // Runs are normalised only after they are collected, so the expected marks in the test data
    // are written in HtmlVisibleText::normalized form.
    for (QString& run : runs) {
        run = HtmlVisibleText::normalized(run);
    }
    return runs;
}

} // namespace

// One local HTTP server serves all the tests, while each test gets a new AppScope with a
// BookPageView pushed onto its navigator.
class BookPageViewTest : public QObject {
    Q_OBJECT

    TestHttpServer m_server;
    std::unique_ptr<AppScope> m_scope;
    // Points at the view pushed in init; it is only used between init and cleanup.
    BookPageView* m_page = nullptr;

    // Places the inner markup in a raw-html-embed div between two paragraphs. When the embed gives
    // no text, the page's plain text is exactly "Pengantar\nAkhir".
    QString embedded(const QString& inner) const {
        return QStringLiteral("<p>Pengantar</p><div class=\"raw-html-embed\">%1</div><p>Akhir</p>")
            .arg(inner);
    }

private Q_SLOTS:
    // Three routes: photo.png, 600×400, answered at once; slow.png, 20×20, answered after 600 ms
    // so the loading state can be seen; and silent.png, never answered, for the time-limit test.
    void initTestCase() {
        QVERIFY(m_server.listen());
        m_server.on("GET", "/photo.png",
                    TestHttpReply::raw(200, pngOf({600, 400}, Qt::darkGreen), "image/png"));
        m_server.on("GET", "/slow.png",
                    TestHttpReply::after(
                        600ms, TestHttpReply::raw(200, pngOf({20, 20}, Qt::red), "image/png")));
        m_server.on("GET", "/silent.png", TestHttpReply::never());
    }

    void init() {
        m_scope = std::make_unique<AppScope>(std::make_unique<StateHost>());
        m_scope->resize(700, 900);
        // The global navigator key points at this scope's navigator during the test. cleanup
        // detaches it before destroying the scope, so it never refers to a deleted navigator.
        navigatorKey().attach(&m_scope->navigator());
        m_page = new BookPageView;
        m_scope->navigator().push(m_page);
        m_scope->show();
        // Waits until the window is exposed, so geometry, clicks and grabs act on a real window.
        QVERIFY(QTest::qWaitForWindowExposed(m_scope.get()));
    }

    void cleanup() {
        navigatorKey().attach(nullptr);
        m_scope.reset();
    }

    void searchHitsAreMarkedInTheirOwnLetters() {
        const QString page = QStringLiteral("<p class=\"bab\">Bab satu, BAB dua, bab tiga</p>");
        // The query "bab" marks all three spellings in their own letters. The class attribute
        // "bab" adds nothing to the plain text.
        m_page->showPage(page, QStringLiteral("bab"));
        for (const char* hit : {"Bab", "BAB", "bab"}) {
            const QTextCharFormat format = findText(*m_page, QLatin1String(hit)).charFormat();
            QCOMPARE(format.background().color(), QColor(Qt::yellow));
            QCOMPARE(format.foreground().color(), QColor(Qt::black));
        }
        QCOMPARE(m_page->plainText(), QStringLiteral("Bab satu, BAB dua, bab tiga"));
        // An empty query removes the marks, and the former hit's background goes back to NoBrush.
        m_page->showPage(page, QString());
        QCOMPARE(findText(*m_page, QStringLiteral("BAB")).charFormat().background().style(),
                 Qt::NoBrush);
    }

    // Hits are marked in the text as the student sees it: each mark is one hit of the search,
    // whatever tags or entities the hit crosses in the source.
    void theMarksAreTheHitsOfTheSearch_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("marks");
        // Each row gives the source HTML, the query, and the exact marked runs expected after
        // normalisation; an empty list means no marks at all.
        QTest::newRow("upper-case query") << "<p>bab</p>"
                                          << "BAB" << QStringList{"bab"};
        QTest::newRow("not in tag names or attributes")
            << "<bab class=\"bab\" title='Bab'>isi bab</bab>"
            << "bab" << QStringList{"bab"};
        QTest::newRow("pattern characters are literal")
            << "<p>(1+1)*[2] ^$ \\d a.b axb</p>"
            << "(1+1)*[2] ^$ \\d a.b" << QStringList{"(1+1)*[2] ^$ \\d a.b"};
        QTest::newRow("half in bold is one hit") << "<p><b>Ba</b>ca buku</p>"
                                                 << "baca" << QStringList{"Baca"};
        QTest::newRow("never inside an entity") << "<p>Tom &amp; Jerry</p>"
                                                << "amp" << QStringList{};
        QTest::newRow("an entity as it reads") << "<p>Tom&nbsp;&amp;&nbsp;Jerry</p>"
                                               << "tom & jerry" << QStringList{"Tom & Jerry"};
        QTest::newRow("in a table cell")
            << "<table><tr><td>Data <i>ke</i>-1</td><td>data</td></tr></table>"
            << "data ke" << QStringList{"Data ke"};
        QTest::newRow("not across an embedded block")
            << "<p>satu</p><div class=\"raw-html-embed\"><p>x</p></div><p>dua</p>"
            << "satu dua" << QStringList{};
        QTest::newRow("a run of blanks in the query") << "<p>satu dua</p>"
                                                      << "satu   dua" << QStringList{"satu dua"};
    }
    // Checks that three things agree: the marked runs equal the expected ones, markCount equals
    // BookPageText's count for the query form, and that count equals the number of expected marks.
    // The embedded-block row therefore needs zero from both.
    void theMarksAreTheHitsOfTheSearch() {
        QFETCH(QString, html);
        QFETCH(QString, query);
        QFETCH(QStringList, marks);
        m_page->showPage(html, query);
        QCOMPARE(markedRuns(*m_page), marks);
        const auto hits = BookPageText(html).occurrences(HtmlVisibleText::queryForm(query));
        QCOMPARE(m_page->markCount(), static_cast<int>(hits.size()));
        QCOMPARE(static_cast<int>(hits.size()), static_cast<int>(marks.size()));
        // Entities are shown decoded, so "&amp;" never appears literally in the shown text.
        QVERIFY2(!m_page->plainText().contains(QLatin1String("&amp;")),
                 qPrintable(m_page->plainText()));
    }

    // A page too large or too deep for the renderer shows its beginning and says so; the
    // search finds only what is shown.
    void aShortenedPageSaysSoAndIsSearchedAsShown() {
        // 1200 unclosed divs nest deeply enough that the view cuts the page off. The text after
        // them is missing from both the shown text and the mark count, and BookPageText also finds
        // no "ujung" while still finding one "awal".
        QString page = QStringLiteral("<p>awal halaman</p>");
        page += QStringLiteral("<div>").repeated(1200) + QStringLiteral("ujung tersembunyi");
        m_page->showPage(page, QStringLiteral("ujung"));
        QVERIFY(m_page->wasCut());
        const QList<QLabel*> notices = partsOfType<QLabel>(*m_page);
        QVERIFY(std::any_of(notices.begin(), notices.end(), [](const QLabel* label) {
            return label->text() == BookPageView::kShortenedText;
        }));
        QVERIFY(!m_page->plainText().contains(QLatin1String("ujung")));
        QCOMPARE(m_page->markCount(), 0);
        QVERIFY(BookPageText(page).occurrences(QStringLiteral("ujung")).isEmpty());
        QCOMPARE(BookPageText(page).occurrences(QStringLiteral("awal")).size(), 1);

        // Showing a short page afterwards clears the cut flag and removes the notice; with no
        // embed on the page, no QLabel is left.
        m_page->showPage(QStringLiteral("<p>pendek</p>"), QString());
        QVERIFY(!m_page->wasCut());
        QVERIFY(partsOfType<QLabel>(*m_page).isEmpty());
    }

    void textIsJustifiedAndTablesGetTheReadersLook() {
        m_page->showPage(QStringLiteral("<p style=\"text-align: left\">paragraf</p>"
                                        "<table><tr><th>Kolom</th></tr><tr><td><p style=\"margin:"
                                        " 20px\">sel</p></td></tr></table>"),
                         QString());
        // A paragraph with left alignment in its style is still justified; only the horizontal
        // bits of the alignment are compared.
        QCOMPARE(int(findText(*m_page, QStringLiteral("paragraf")).blockFormat().alignment() &
                     Qt::AlignHorizontal_Mask),
                 int(Qt::AlignJustify));
        const QTextCursor cell = findText(*m_page, QStringLiteral("sel"));
        // The 20px margin of the paragraph inside the cell is dropped to 0.
        QCOMPARE(cell.blockFormat().topMargin(), 0.0);
        QTextTable* table = cell.currentTable();
        QVERIFY(table);
        QCOMPARE(table->format().width(), QTextLength(QTextLength::PercentageLength, 100));
        const QTextTableCellFormat body = table->cellAt(cell).format().toTableCellFormat();
        // Body cells get a 0x4361AD border and 8 px of padding; header cells get a 0xE8EBF8
        // background and text of weight 600.
        QCOMPARE(body.topBorderBrush().color(), QColor(0x43, 0x61, 0xAD));
        QCOMPARE(body.leftPadding(), 8.0);
        const QTextCursor header = findText(*m_page, QStringLiteral("Kolom"));
        QCOMPARE(table->cellAt(header).format().toTableCellFormat().background().color(),
                 QColor(0xE8, 0xEB, 0xF8));
        QCOMPARE(header.charFormat().fontWeight(), 600);
    }

    void embeddedPictureLoadsIntoA300HighBoxAndZooms() {
        m_page->showPage(embedded(QStringLiteral("<figure><img src=\"%1/photo.png\"></figure>")
                                      .arg(m_server.baseUrl())),
                         QString());
        const auto images = partsOfType<EmbeddedPageImage>(*m_page);
        QCOMPARE(images.size(), 1);
        EmbeddedPageImage* image = images.first();
        QVERIFY(QTest::qWaitFor(
            [image] { return image->state() == EmbeddedPageImage::State::Loaded; }));
        // The 600×400 picture scaled to 300 high is 450 wide (300·600/400). The widget is 316
        // high, adding 8 px above and below, and the picture is centred horizontally.
        QCOMPARE(image->height(), 300 + 2 * 8);
        QCOMPARE(image->pictureRect().height(), 300.0);
        QCOMPARE(image->pictureRect().width(), 450.0);
        QCOMPARE(qRound(image->pictureRect().center().x()), image->width() / 2);
        // The embed adds no text, so only the two surrounding paragraphs remain.
        QCOMPARE(m_page->plainText(), QStringLiteral("Pengantar\nAkhir"));

        test::press(image);
        Navigator& navigator = m_scope->navigator();
        QVERIFY(QTest::qWaitFor([&] { return navigator.topKind() == RouteKind::Dialog; }));
        auto* dialog = qobject_cast<ZoomedImageDialog*>(navigator.entryWidgets().last());
        QVERIFY(dialog);
        // The zoom dialog is inset 10 px on every side of the navigator's rect.
        QCOMPARE(dialog->geometry(), navigator.rect().adjusted(10, 10, -10, -10));
        ZoomableImageView* viewer = dialog->viewer();
        // After zooming 2× about the centre, a 5000 px pan is held back to a positive value below
        // 5000.
        viewer->zoomBy(2.0, QRectF(viewer->rect()).center());
        QCOMPARE(viewer->zoom(), 2.0);
        viewer->panBy(QPointF(5000, 0));
        QVERIFY(viewer->pan().x() > 0 && viewer->pan().x() < 5000); // held at the picture's edge
        // Escape closes the dialog and the top route returns to Page.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return navigator.topKind() == RouteKind::Page; }));
    }

    void pictureShowsAGreyBoxWithAnIndicatorWhileItLoads() {
        m_page->showPage(
            embedded(QStringLiteral("<img src=\"%1/slow.png\">").arg(m_server.baseUrl())),
            QString());
        // slow.png is answered only after 600 ms, which leaves time to see the spinner and the
        // Loading state.
        EmbeddedPageImage* image = partsOfType<EmbeddedPageImage>(*m_page).first();
        auto* spinner = image->findChild<ProgressSpinner*>();
        QVERIFY(spinner);
        QTRY_VERIFY(spinner->isVisible());
        QCOMPARE(image->state(), EmbeddedPageImage::State::Loading);
        QCOMPARE(spinner->color(), QColor(0x43, 0x61, 0xAD));
        const QImage shot = image->grab().toImage();
        // Point (20, 158) lies in the middle of the 300 px box below the 8 px margin, and reads
        // grey 0xEEEEEE while loading.
        QCOMPARE(shot.pixelColor(20, 8 + 150), QColor(0xEE, 0xEE, 0xEE));
        // A tap while loading opens nothing.
        test::clickThroughWindow(image);
        QCOMPARE(m_scope->navigator().topKind(), RouteKind::Page);
        QVERIFY(QTest::qWaitFor(
            [image] { return image->state() == EmbeddedPageImage::State::Loaded; }));
        QVERIFY(!spinner->isVisible());
    }

    // A host that never answers: after the picture time limit the box stays grey, without the
    // turning indicator, and the page stays readable.
    void aPictureThatNeverArrivesEndsAsAGreyBox() {
        // The shared loader's limit is shortened to 300 ms so that silent.png fails quickly, and
        // it is put back to kTimeLimit once the state is Failed.
        ImageLoader::shared().setTimeLimit(300ms);
        m_page->showPage(
            embedded(QStringLiteral("<img src=\"%1/silent.png\">").arg(m_server.baseUrl())),
            QString());
        EmbeddedPageImage* image = partsOfType<EmbeddedPageImage>(*m_page).first();
        auto* spinner = image->findChild<ProgressSpinner*>();
        QTRY_COMPARE(image->state(), EmbeddedPageImage::State::Failed);
        ImageLoader::shared().setTimeLimit(ImageLoader::kTimeLimit);
        QVERIFY(!spinner->isVisible());
        const QImage shot = image->grab().toImage();
        // The failed box shows the same grey at the same point as the loading box.
        QCOMPARE(shot.pixelColor(20, 8 + 150), QColor(0xEE, 0xEE, 0xEE));
        QVERIFY(m_page->plainText().contains(QLatin1String("Akhir")));
    }

    void embeddedVideoGivesAPlayButton_data() {
        QTest::addColumn<QString>("inner");
        QTest::addColumn<QString>("address");
        // The address can come from a source child or from the video's own src; both rows expect
        // the same button.
        QTest::newRow("source") << "<video controls><source src=\"http://v.test/a.mp4\" "
                                   "type=\"video/mp4\"></video>"
                                << "http://v.test/a.mp4";
        QTest::newRow("video") << "<video src=\"http://v.test/b.mp4\"></video>"
                               << "http://v.test/b.mp4";
    }
    void embeddedVideoGivesAPlayButton() {
        QFETCH(QString, inner);
        QFETCH(QString, address);
        m_page->showPage(embedded(inner), QString());
        const auto buttons = partsOfType<PlayVideoButton>(*m_page);
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), QStringLiteral("Putar Video"));
        QCOMPARE(buttons.first()->x(), 0); // aligned left
        // The spy is attached before the press. Its single emission carries the video address as
        // the first argument.
        QSignalSpy requested(m_page, &BookPageView::playVideoRequested);
        test::press(buttons.first());
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().toString(), address);
    }

    void embedWithoutAddressSaysVideoNotFound_data() {
        QTest::addColumn<QString>("inner");
        // An iframe alone or an empty embed gives exactly one label, "Video tidak ditemukan.", and
        // no play button.
        QTest::newRow("iframe only") << "<iframe src=\"https://video.test/embed/9\"></iframe>";
        QTest::newRow("empty") << "";
    }
    void embedWithoutAddressSaysVideoNotFound() {
        QFETCH(QString, inner);
        m_page->showPage(embedded(inner), QString());
        QStringList texts;
        for (QLabel* label : partsOfType<QLabel>(*m_page)) {
            texts << label->text();
        }
        QCOMPARE(texts, QStringList{QStringLiteral("Video tidak ditemukan.")});
        QVERIFY(partsOfType<PlayVideoButton>(*m_page).isEmpty());
    }
};

QTEST_MAIN(BookPageViewTest)
#include "tst_book_page_view.moc"
