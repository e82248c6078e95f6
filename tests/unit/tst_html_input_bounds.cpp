// Every way the client reads HTML from the service goes through the same bounded input: a title,
// a notification or a page nested far deeper than any real one is cut at the same place, keeps
// its beginning, and is read at once instead of holding the window for minutes.
#include "features/notification/widgets/notification_plain_text.h"
#include "presentation/reading/book_page_text.h"
#include "presentation/widgets/html/html_body_text.h"
#include "presentation/widgets/html/html_input_guard.h"
#include "presentation/widgets/html/html_view.h"

#include <QTest>
#include <functional>

using namespace velora;

namespace {

using Reader = std::function<QString(const QString&)>;

// "awal", then elements nested `depth` deep around "dalam".
QString nested(const QString& tag, int depth) {
    return QStringLiteral("awal ") + QStringLiteral("<%1>").arg(tag).repeated(depth) +
           QStringLiteral("dalam");
}

} // namespace

class HtmlInputBoundsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyReaderCutsTheSameDeepInput_data() {
        QTest::addColumn<Reader>("read");
        QTest::newRow("table-of-contents title") << Reader(&HtmlBodyText::of);
        QTest::newRow("notification body") << Reader(&NotificationPlainText::of);
        QTest::newRow("book page search text") << Reader(&BookPageText::visibleText);
        QTest::newRow("rendered view") << Reader([](const QString& html) {
            HtmlView view;
            view.setHtml(html);
            return view.plainText();
        });
    }
    void everyReaderCutsTheSameDeepInput() {
        QFETCH(Reader, read);
        // Within the bound everything is read; 100 000 nested elements are cut.
        const QString shallow = read(nested(QStringLiteral("b"), 50));
        QVERIFY2(shallow.contains(QLatin1String("dalam")), qPrintable(shallow));
        const QString deep = read(nested(QStringLiteral("b"), 100000));
        QVERIFY2(deep.contains(QLatin1String("awal")), qPrintable(deep.left(200)));
        QVERIFY2(!deep.contains(QLatin1String("dalam")), qPrintable(deep.left(200)));
    }

    // The guard itself: where nesting passes the bound, and a size bound that never splits a
    // character.
    void theGuardCutsAtTheBound() {
        const QByteArray deep =
            nested(QStringLiteral("div"), HtmlInputGuard::kMaxNesting + 5).toUtf8();
        const HtmlInputGuard::Result cut = HtmlInputGuard::bounded(deep);
        QVERIFY(cut.cut);
        QCOMPARE(cut.html.count("<div>"), HtmlInputGuard::kMaxNesting);

        QByteArray large =
            QByteArray("<p>") + QString(QChar(0x00E9)).toUtf8().repeated(HtmlInputGuard::kMaxBytes);
        const HtmlInputGuard::Result sized = HtmlInputGuard::bounded(large);
        QVERIFY(sized.cut);
        QVERIFY(sized.html.size() <= HtmlInputGuard::kMaxBytes);
        QVERIFY(QString::fromUtf8(sized.html).toUtf8() == sized.html);

        const HtmlInputGuard::Result small = HtmlInputGuard::bounded("<p>isi</p>");
        QVERIFY(!small.cut);
        QCOMPARE(small.html, QByteArray("<p>isi</p>"));
    }
};

QTEST_MAIN(HtmlInputBoundsTest)
#include "tst_html_input_bounds.moc"
