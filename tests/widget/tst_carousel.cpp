// The home carousel follows the banner list it is given now, not the one it was made with.
#include "data/models/media_model.h"
#include "features/main/home/widgets/carousel.h"
#include "presentation/widgets/swipe_page_view.h"

#include <QTest>

using namespace velora;

namespace {

// Builds the active banners first and then the inactive ones, numbered from "1". For example,
// banners(2, 1) gives "1" and "2" active and "3" inactive.
QList<MediaModel> banners(int count, int inactive = 0) {
    QList<MediaModel> list;
    for (int i = 0; i < count + inactive; ++i) {
        MediaModel banner;
        banner.mediaId = QString::number(i + 1);
        banner.mediaTitle = QStringLiteral("Banner %1").arg(i + 1);
        banner.isActive = i < count;
        list.append(banner);
    }
    return list;
}

} // namespace

class CarouselTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void turnsFollowTheCurrentList_data() {
        QTest::addColumn<int>("before"); // active banners at creation
        QTest::addColumn<int>("after");  // active banners of the later list
        QTest::addColumn<QList<int>>("ticks");
        // Each advance moves one step and wraps at the current active count. With three banners
        // the sequence is 1, 2, 0, 1; with one banner it stays at 0.
        QTest::newRow("grows from one to three") << 1 << 3 << QList<int>{1, 2, 0, 1};
        QTest::newRow("grows from none to two") << 0 << 2 << QList<int>{1, 0};
        QTest::newRow("shrinks from three to two") << 3 << 2 << QList<int>{1, 0, 1};
        QTest::newRow("shrinks to one") << 3 << 1 << QList<int>{0, 0};
    }

    void turnsFollowTheCurrentList() {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QList<int>, ticks);
        // One inactive banner is always added, so before=0 still passes a list that is not empty
        // but has no active entry. That is why autoplay depends on before > 0.
        Carousel carousel(banners(before, 1));
        carousel.resize(600, Carousel::kHeight);
        carousel.show();
        QCOMPARE(carousel.isAutoPlaying(), before > 0);

        // The two inactive banners in the new list must not become pages.
        carousel.setMedia(banners(after, 2));
        QCOMPARE(carousel.pageView()->count(), after);
        QCOMPARE(carousel.activeMedia().size(), after);
        QVERIFY(carousel.isAutoPlaying());
        for (int expected : ticks) {
            carousel.advance();
            QCOMPARE(carousel.currentIndex(), expected);
            // Retried because the page view may reach the index only after a transition.
            QTRY_COMPARE(carousel.pageView()->currentIndex(), expected);
        }
    }

    void anEmptiedListStopsTheTurns() {
        Carousel carousel(banners(2));
        QVERIFY(carousel.isAutoPlaying());
        carousel.setMedia({});
        QVERIFY(!carousel.isAutoPlaying());
        QCOMPARE(carousel.pageView()->count(), 0);
        // An empty carousel takes no height.
        QCOMPARE(carousel.height(), 0);
    }
};

QTEST_MAIN(CarouselTest)
#include "tst_carousel.moc"
