/*
 * Drives the onboarding screen through an AppHarness against a local TestHttpServer, checking
 * slide texts and layout, theme colours, the page-dot indicator, the three exits to the auth
 * screen and the stored flag that skips onboarding on a later start. initTestCase starts the
 * server once and registers canned replies for the major list and the "/ip" lookup. init builds a
 * fresh harness from config() before each test and cleanup destroys it, so no harness carries over
 * between tests. Most tests push "/onboarding" through openOnboarding and inspect the resulting
 * top page, while the restart test lets start() and restart() choose the first route.
 */
#include "core/storage/preferences.h"
#include "features/auth/views/auth_view.h"
#include "features/onboarding/controllers/onboarding_controller.h"
#include "features/onboarding/views/onboarding_view.h"
#include "features/onboarding/widgets/dot_indicator.h"
#include "features/onboarding/widgets/onboarding_slide_view.h"
#include "presentation/themes/app_theme.h"
#include "presentation/themes/theme_notifier.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/secondary_button.h"
#include "presentation/widgets/tab_controller.h"
#include "presentation/widgets/tab_strip_button.h"
#include "presentation/widgets/themed_label.h"
#include "support/app_harness.h"
#include "support/test_http_server.h"
#include "support/ui_driving.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>
#include <qcorotask.h>

using namespace velora;
using namespace velora::test;

namespace {

// The active dot is the long blue one, every other one short and grey, once animations end.
QString dotsState(const QList<DotIndicator*>& dots) {
    // Builds one character per dot, in dot order: 'L' when both width and colour match the active
    // look, 's' when both match the inactive look, '~' otherwise; three dots with the first one
    // active read "Lss".
    QString state;
    for (DotIndicator* dot : dots) {
        // Width is compared fuzzily because barWidth is a qreal moved by animation toward the
        // integer constants.
        if (qFuzzyCompare(dot->barWidth(), qreal(DotIndicator::kActiveWidth)) &&
            dot->barColor() == AppTheme::current().primary) {
            state += 'L';
        } else if (qFuzzyCompare(dot->barWidth(), qreal(DotIndicator::kInactiveWidth)) &&
                   dot->barColor() == QColor(0xFF9E9E9E)) {
            state += 's';
        } else {
            // A partial match, such as full width with the colour not yet changed, also lands
            // here, so callers wrap this in QTRY_COMPARE to wait until transitions end.
            state += '~'; // mid-animation
        }
    }
    return state;
}

} // namespace

class OnboardingTest : public QObject {
    Q_OBJECT

    TestHttpServer service;
    // Recreated in init and destroyed in cleanup, so each test starts from a new app.
    std::unique_ptr<AppHarness> harness;

    // Every address is built from service.baseUrl(), so all requests the app makes reach the local
    // server; the key is a fixed test string.
    AppConfig config() const {
        return {service.baseUrl() + "/api/", "velora-test-key", service.baseUrl() + "/",
                service.baseUrl() + "/ip"};
    }

    // Returns null when the top page is not an OnboardingView, which every caller checks with
    // QVERIFY.
    OnboardingView* openOnboarding() {
        harness->navigator().pushNamed("/onboarding");
        return qobject_cast<OnboardingView*>(harness->top());
    }

private Q_SLOTS:
    void initTestCase() {
        // The server must listen before replies are registered and before config() reads
        // baseUrl().
        QVERIFY(service.listen());
        // The majors request gets an empty data list and "/ip" a plain-text reply, so these
        // requests are answered during every test.
        service.on("GET", "/api/major/list",
                   TestHttpReply::json(200, QJsonObject{{"data", QJsonArray{}}}));
        service.on("GET", "/ip", TestHttpReply::raw(200, "127.0.0.1", "text/plain"));
    }

    void init() { harness = std::make_unique<AppHarness>(config()); }
    void cleanup() { harness.reset(); }

    // Each row pairs a slide index with its expected title, description and image path; two
    // descriptions hold "\n " to check line breaks.
    void slidesShowTheirTexts_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("image");
        QTest::newRow("1") << 0 << "Selamat Datang di VELORA App"
                           << "Kami akan membantu kamu belajar dengan\n memberikan beragam fitur "
                              "seperti materi kuliah dan latihan soal"
                           << "assets/images/onboarding_1.png";
        QTest::newRow("2") << 1 << "Beragam Materi Pembelajaran Menantimu"
                           << "Kamu dapat dengan mudah memilih materi\n pembelajaran yang sesuai "
                              "dengan kebutuhanmu"
                           << "assets/images/onboarding_2.png";
        QTest::newRow("3")
            << 2 << "Kurikulum yang dirancang oleh Pakar di Bidangnya"
            << "Materi pembelajaran di VELORA App dirancang oleh dosen-dosen ternama loh.."
            << "assets/images/onboarding_3.png";
    }

    void slidesShowTheirTexts() {
        QFETCH(int, index);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, image);
        OnboardingView* onboarding = openOnboarding();
        QVERIFY(onboarding);
        QCOMPARE(onboarding->slides().size(), 3);
        // The model is checked before any view, so a wrong slide list fails here rather than later
        // in label text.
        QCOMPARE(onboarding->slides().at(index), (OnboardingSlide{title, description, image}));

        // Jumping first makes the target page the shown one; the isVisible check below would fail
        // for an off-screen page.
        onboarding->pageView()->jumpToPage(index);
        auto* slide = qobject_cast<OnboardingSlideView*>(onboarding->pageView()->page(index));
        QVERIFY(slide && slide->isVisible());
        QCOMPARE(slide->titleLabel()->text(), title);
        QCOMPARE(slide->descriptionLabel()->text(), description);
        QCOMPARE(slide->titleLabel()->textFormat(), Qt::PlainText);
        // A line break stays a line break, and the next line begins with a blank.
        const QStringList lines = slide->descriptionLabel()->text().split('\n');
        // Only rows "1" and "2" contain a break; row "3" is one line, so this check is skipped for
        // it.
        if (lines.size() > 1) {
            QVERIFY(lines.at(1).startsWith(' '));
        }
        // Font sizes come from the current theme: displaySmall for the title, bodyLarge for the
        // description.
        QCOMPARE(slide->titleLabel()->currentStyle().size, AppTheme::current().displaySmall.size);
        QCOMPARE(slide->descriptionLabel()->currentStyle().size,
                 AppTheme::current().bodyLarge.size);
    }

    // The picture gives way on a short window: both texts keep their whole height, and a gap
    // stays between the description and the page dots below it.
    void textsKeepTheirRoomOnAShortWindow_data() {
        // 800x600 is the tighter case; 1280x800 checks the same rules on a roomier window.
        QTest::addColumn<QSize>("window");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }
    void textsKeepTheirRoomOnAShortWindow() {
        QFETCH(QSize, window);
        // Resized before opening so the first layout already happens at that size.
        harness->window()->resize(window);
        OnboardingView* onboarding = openOnboarding();
        QVERIFY(onboarding);
        auto* slide = qobject_cast<OnboardingSlideView*>(onboarding->pageView()->page(0));
        QVERIFY(slide);
        // Waits until layout gives the slide a width, since heightForWidth below depends on the
        // label widths.
        QTRY_VERIFY(slide->isVisible() && slide->width() > 0);
        QWidget* dot = onboarding->findChild<DotIndicator*>();
        QVERIFY(dot);
        for (ThemedLabel* label : {slide->titleLabel(), slide->descriptionLabel()}) {
            // A label shorter than heightForWidth at its current width would clip lines; the
            // failure message prints the label's text.
            QTRY_VERIFY2(label->height() >= label->heightForWidth(label->width()),
                         qPrintable(label->text()));
        }
        ThemedLabel* description = slide->descriptionLabel();
        // Both points are mapped into the onboarding view's coordinates so they compare even
        // though the widgets have different parents.
        const int textBottom = description->mapTo(onboarding, description->rect().bottomLeft()).y();
        const int dotsTop = dot->mapTo(onboarding, QPoint(0, 0)).y();
        // Needs at least 8 px between the description's bottom and the dots' top; a description
        // ending at y=500 with dots at y=505 gives 5, fails and prints "5".
        QVERIFY2(dotsTop - textBottom >= 8, qPrintable(QString::number(dotsTop - textBottom)));
    }

    void slideTextsFollowTheTheme() {
        OnboardingView* onboarding = openOnboarding();
        QVERIFY(onboarding);
        auto* slide = qobject_cast<OnboardingSlideView*>(onboarding->pageView()->page(0));
        QVERIFY(slide);
        const auto shownColour = [slide] {
            return slide->titleLabel()->palette().color(QPalette::WindowText);
        };
        // The light theme is expected at the start, with black title text.
        QCOMPARE(shownColour(), QColor(Qt::black));
        ThemeNotifier& theme = harness->state().read<ThemeNotifier>();
        // waitFor blocks until the toggle coroutine finishes; QTRY then waits for the palette
        // change to reach the label.
        QCoro::waitFor(theme.toggleTheme());
        QTRY_COMPARE(shownColour(), QColor(Qt::white));
        // Toggling again must bring black back, so the switch is checked in both directions.
        QCoro::waitFor(theme.toggleTheme());
        QTRY_COMPARE(shownColour(), QColor(Qt::black));
    }

    void swipingMovesTheLongBlueDot() {
        OnboardingView* onboarding = openOnboarding();
        QVERIFY(onboarding);
        QCOMPARE(onboarding->controller().currentIndex(), 0);
        QCOMPARE(dotsState(onboarding->dots()), QString("Lss"));

        // A negative fraction moves to the next page and a positive one back, as the dot states
        // that follow show.
        swipe(onboarding->pageView(), -0.5);
        QTRY_COMPARE(dotsState(onboarding->dots()), QString("sLs"));
        swipe(onboarding->pageView(), -0.5);
        QTRY_COMPARE(dotsState(onboarding->dots()), QString("ssL"));
        // The controller index is read only after the dots have settled on the third page.
        QCOMPARE(onboarding->controller().currentIndex(), 2);

        swipe(onboarding->pageView(), 0.5);
        QTRY_COMPARE(dotsState(onboarding->dots()), QString("sLs"));
        QCOMPARE(onboarding->controller().currentIndex(), 1);
    }

    void dotsAnimateOverTheirTime() {
        OnboardingView* onboarding = openOnboarding();
        QVERIFY(onboarding);
        DotIndicator* second = onboarding->dots().at(1);
        onboarding->pageView()->setFocus();
        // Focus is set first so the key reaches the page view; the next line checks the index
        // without waiting, so the move happens at once.
        QTest::keyClick(onboarding->pageView(), Qt::Key_Right);
        QCOMPARE(onboarding->controller().currentIndex(), 1);
        // Under way, not there yet: held a third of the way through its time.
        QVariantAnimation* growing = second->animation();
        QCOMPARE(growing->state(), QAbstractAnimation::Running);
        QCOMPARE(growing->duration(), DotIndicator::kAnimationMs);
        // Pausing and then seeking makes the check independent of the clock; a third of the
        // duration puts the width strictly between inactive and active.
        growing->pause();
        growing->setCurrentTime(DotIndicator::kAnimationMs / 3);
        QVERIFY(second->barWidth() > DotIndicator::kInactiveWidth);
        QVERIFY(second->barWidth() < DotIndicator::kActiveWidth);
        QVERIFY(second->barColor() != DotIndicator::activeColor());
        // At the end of its time it is the long blue dot.
        growing->setCurrentTime(DotIndicator::kAnimationMs);
        QCOMPARE(growing->state(), QAbstractAnimation::Stopped);
        QCOMPARE(second->barWidth(), qreal(DotIndicator::kActiveWidth));
        QCOMPARE(second->barColor(), DotIndicator::activeColor());
        // QTRY because the first dot's shrinking animation may still be running.
        QTRY_COMPARE(dotsState(onboarding->dots()), QString("sLs"));
    }

    // Each row gives the button text, the auth tab that must be selected (0 for both sign-in
    // exits, 1 for sign-up) and the only route name expected to remain; the sign-up row expects an
    // empty name.
    void everyExitStoresTheFlagAndReplacesTheOnboarding_data() {
        QTest::addColumn<QString>("exit");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("routeName");
        QTest::newRow("Lewati") << "Lewati" << 0 << "/auth";
        QTest::newRow("Sign In") << "Sign In" << 0 << "/auth";
        QTest::newRow("Sign Up") << "Sign Up" << 1 << "";
    }

    void everyExitStoresTheFlagAndReplacesTheOnboarding() {
        QFETCH(QString, exit);
        QFETCH(int, tab);
        QFETCH(QString, routeName);
        OnboardingView* onboarding = openOnboarding();
        QVERIFY(onboarding);
        // The flag must be absent before any exit, so the stored true below comes from this click.
        QCOMPARE(Preferences::instance().getBool("isOnboarding"), std::nullopt);

        auto* button = findVisible<QAbstractButton>(onboarding, exit);
        QVERIFY(button);
        clickThroughWindow(button);

        QCOMPARE(Preferences::instance().getBool("isOnboarding"), std::optional<bool>(true));
        // Exactly one route left shows the onboarding was replaced rather than covered.
        QCOMPARE(harness->navigator().routeNames(), QStringList{routeName});
        auto* auth = qobject_cast<AuthView*>(harness->top());
        QVERIFY(auth);
        QCOMPARE(auth->tabController().index(), tab);
        // QTRY because the tab strip may appear after the view itself.
        QTRY_VERIFY(auth->tabStrip());
        QVERIFY(auth->tabStrip()->tab(tab)->isChecked());
        QCOMPARE(auth->tabStrip()->tab(tab)->text(), AuthView::kTabLabels.at(tab));
        QCOMPARE(auth->tabView()->currentIndex(), tab);
    }

    void afterAnExitTheNextStartSkipsTheOnboarding() {
        harness->start();
        QTRY_COMPARE(harness->navigator().routeNames(), QStringList{"/onboarding"});
        auto* onboarding = qobject_cast<OnboardingView*>(harness->top());
        QVERIFY(onboarding);
        // Any exit stores the flag; sign-up is used here.
        onboarding->signUpButton()->click();
        QVERIFY(qobject_cast<AuthView*>(harness->top()));

        // The stored flag survives the restart, so the start now goes straight to "/auth".
        harness->restart();
        QTRY_COMPARE(harness->navigator().routeNames(), QStringList{"/auth"});
    }

    void buttonsAndTopRow() {
        OnboardingView* onboarding = openOnboarding();
        QVERIFY(onboarding);
        QTRY_VERIFY(onboarding->isVisible());
        // Fixed sizes: both buttons 160 wide, sign-in 60 tall.
        QCOMPARE(onboarding->signUpButton()->width(), 160);
        QCOMPARE(onboarding->signInButton()->width(), 160);
        QCOMPARE(onboarding->signInButton()->height(), 60);
        QVERIFY(!onboarding->skipButton()->icon().isNull());
        // Spread evenly: the gaps left, between and right are equal (within rounding).
        const QRect up = onboarding->signUpButton()->geometry();
        const QRect in = onboarding->signInButton()->geometry();
        // 20 is the side margin on each edge; the left gap runs from that margin to the sign-up
        // button.
        const int left = up.left() - 20;
        // QRect::right() is left + width - 1, hence the extra -1; sign-up ending at x=299 and
        // sign-in starting at x=340 gives a gap of 40.
        const int middle = in.left() - up.right() - 1;
        const int right = onboarding->width() - 20 - in.right() - 1;
        // One pixel of tolerance covers leftover space that does not split evenly into three gaps.
        QVERIFY2(qAbs(left - middle) <= 1 && qAbs(middle - right) <= 1,
                 qPrintable(QString("%1 %2 %3").arg(left).arg(middle).arg(right)));
    }
};

QTEST_MAIN(OnboardingTest)
#include "tst_onboarding.moc"
