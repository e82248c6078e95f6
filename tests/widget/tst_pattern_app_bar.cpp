// The title bar of the inner pages: its left button closes the page it sits on, its title stays
// centred whatever stands at the right, and its actions are reachable by name.
#include "core/ui/app_scope.h"
#include "core/ui/navigator.h"
#include "presentation/widgets/pattern_app_bar.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace velora;

namespace {

QWidget* pageWithBar(PatternAppBar::Leading leading) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PatternAppBar(QStringLiteral("Latihan Soal"), leading));
    layout->addStretch();
    return page;
}

} // namespace

class PatternAppBarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void leadingButtonClosesThePage_data() {
        QTest::addColumn<int>("leading");
        QTest::addColumn<QString>("name");
        QTest::newRow("back") << int(PatternAppBar::Leading::Back) << QStringLiteral("Kembali");
        QTest::newRow("close") << int(PatternAppBar::Leading::Close) << QStringLiteral("Tutup");
    }

    void leadingButtonClosesThePage() {
        QFETCH(int, leading);
        QFETCH(QString, name);
        AppScope scope(std::make_unique<StateHost>());
        // A label page goes on the stack first, so the page with the bar sits at depth 2 and
        // closing it must leave a depth of exactly 1.
        scope.resize(400, 300);
        Navigator& navigator = scope.navigator();
        navigator.push(new QLabel(QStringLiteral("below")));
        // The Leading kind is stored as an int in the data rows and cast back here.
        QWidget* page = pageWithBar(static_cast<PatternAppBar::Leading>(leading));
        navigator.push(page);
        scope.show();

        // The bar is found through the page because pageWithBar keeps no pointer to it.
        auto* bar = page->findChild<PatternAppBar*>();
        QVERIFY(bar->leadingButton());
        QCOMPARE(bar->leadingButton()->accessibleName(), name);
        QTest::mouseClick(bar->leadingButton(), Qt::LeftButton);
        // QTRY_COMPARE keeps polling, so the check still passes if the pop completes after
        // mouseClick returns.
        QTRY_COMPARE(navigator.depth(), 1);
    }

    void titleStaysCentredBesideActions() {
        PatternAppBar bar(QStringLiteral("Latihan Soal"), PatternAppBar::Leading::None);
        // addAction returns the action's button, so the spy watches that button from before the
        // click and counts exactly one press.
        QSignalSpy pressed(
            bar.addAction(QStringLiteral("assets/icons/search.png"), QStringLiteral("Cari")),
            &QToolButton::clicked);
        bar.resize(400, PatternAppBar::kHeight);
        bar.show();
        // Leading::None gives no left button at all, so nothing stands left of the title.
        QVERIFY(!bar.leadingButton());
        auto* title = bar.findChild<QLabel*>();
        QCOMPARE(title->text(), QStringLiteral("Latihan Soal"));
        // With an action on the right and nothing on the left, the centres match only if the title
        // is centred on the whole bar, not on the space the action leaves.
        QCOMPARE(title->geometry().center().x(), bar.rect().center().x());

        // findChild returns the first QToolButton, which is the search action only because
        // Leading::None creates no button of its own.
        auto* search = bar.findChild<QToolButton*>();
        QCOMPARE(search->accessibleName(), QStringLiteral("Cari"));
        QVERIFY(search->geometry().right() <= bar.width());
        QTest::mouseClick(search, Qt::LeftButton);
        QCOMPARE(pressed.count(), 1);
    }
};

QTEST_MAIN(PatternAppBarTest)
#include "tst_pattern_app_bar.moc"
