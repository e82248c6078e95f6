// Writes pictures of a sample book page (a table, lists, a marked hit and an embedded picture)
// in both themes, for a person to look at.
#include "features/book/book_content/widgets/book_page_view.h"
#include "features/book/book_content/widgets/embedded_page_image.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/themes/theme_applier.h"
#include "support/screenshot.h"
#include "support/test_http_server.h"

#include <QBuffer>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace velora;

namespace {

// Builds a 480x320 PNG in memory (filled background, a circle and a square), so the page's
// embedded picture has real image bytes to fetch from the local server.
QByteArray samplePicture() {
    QImage image(480, 320, QImage::Format_ARGB32);
    image.fill(QColor(0xDD, 0xE6, 0xF7));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x43, 0x61, 0xAD));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(160, 160), 90, 90);
    painter.setBrush(QColor(0xF4, 0xA2, 0x61));
    painter.drawRect(260, 90, 140, 140);
    painter.end();
    // QBuffer writes into bytes, so the encoded PNG is in the returned array once save finishes.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Returns the sample markup with pictureAddress substituted for %1 as the img source. It mixes a
// heading, nested lists, a table whose first cell has a 20 px margin, a centred caption and a
// video embed pointing at another host.
QString samplePageHtml(const QString& pictureAddress) {
    return QStringLiteral(
               "<h2>Bab 2: Struktur Data</h2>"
               "<p>Struktur data adalah cara menyimpan dan mengatur data agar dapat digunakan "
               "secara efisien. Pada bab ini dibahas larik, senarai berantai, tumpukan dan "
               "antrean, beserta contoh penggunaannya dalam program sehari-hari.</p>"
               "<ul><li>Larik menyimpan elemen berurutan.</li><li>Senarai berantai menghubungkan "
               "simpul.<ol><li>tunggal</li><li>ganda</li></ol></li></ul>"
               "<table><thead><tr><th>Struktur</th><th>Akses</th><th>Sisip</th></tr></thead>"
               "<tbody><tr><td><p style=\"margin: 20px\">Larik</p></td><td>O(1)</td>"
               "<td>O(n)</td></tr><tr><td>Senarai</td><td>O(n)</td><td>O(1)</td></tr></tbody>"
               "</table>"
               "<div class=\"raw-html-embed\"><img src=\"%1\"></div>"
               "<p style=\"text-align:center\"><i>Gambar 2.1</i> Ilustrasi simpul.</p>"
               "<div class=\"raw-html-embed\"><video><source src=\"http://video.test/bab2.mp4\">"
               "</video></div>")
        .arg(pictureAddress);
}

} // namespace

class ScreenshotTourBookPage : public QObject {
    Q_OBJECT

    TestHttpServer m_server;

private Q_SLOTS:
    // Fonts are loaded and the route is registered once, before either data row runs; GET
    // /gambar.png answers 200 with the sample PNG.
    void initTestCase() {
        QVERIFY(AppFonts::load());
        QVERIFY(m_server.listen());
        m_server.on("GET", "/gambar.png", TestHttpReply::raw(200, samplePicture(), "image/png"));
    }
    // Passing no target widget applies the light theme application-wide, so the dark row's theme
    // does not outlast this test class.
    void cleanupTestCase() { applyTheme(lightTheme(), nullptr); }

    // Two rows run samplePage once per theme; the row tags are light and dark.
    void samplePage_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void samplePage() {
        QFETCH(bool, dark);
        QWidget window;
        // Auto-fill makes the window paint its own background, so the grab shows the theme's
        // colour behind the page.
        window.setAutoFillBackground(true);
        applyTheme(dark ? darkTheme() : lightTheme(), &window);
        auto* layout = new QVBoxLayout(&window);
        auto* scroll = new QScrollArea;
        // A resizable scroll area makes the holder follow the viewport's width, so the page lays
        // out at the window's width minus the 16 px side margins.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(16, 0, 16, 16);
        auto* page = new BookPageView;
        page->showPage(samplePageHtml(m_server.baseUrl() + QStringLiteral("/gambar.png")),
                       QStringLiteral("data"));
        column->addWidget(page);
        column->addStretch(1);
        scroll->setWidget(holder);
        layout->addWidget(scroll);
        // 1500 px tall so the whole page fits without scrolling; the height check after loading
        // relies on this.
        window.resize(560, 1500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // findChild returns the first EmbeddedPageImage under the page; the sample markup has a
        // single img.
        EmbeddedPageImage* picture = page->findChild<EmbeddedPageImage*>();
        QVERIFY(picture);
        // Polls with qWaitFor's default timeout until the picture fetched from the local server
        // reports Loaded.
        QVERIFY(QTest::qWaitFor(
            [picture] { return picture->state() == EmbeddedPageImage::State::Loaded; }));
        // One more pass of events lets the layout react to the loaded picture before the heights
        // are compared.
        QCoreApplication::processEvents();
        // The whole page fits: nothing is cut off at the bottom of the window.
        QVERIFY(holder->height() <= scroll->viewport()->height());
        // Each row writes its own file, named after the theme.
        QVERIFY(!test::saveScreenshot(&window, dark ? QStringLiteral("book_page_dark")
                                                    : QStringLiteral("book_page_light"))
                     .isEmpty());
    }
};

QTEST_MAIN(ScreenshotTourBookPage)
#include "tst_screenshot_tour_book_page.moc"
