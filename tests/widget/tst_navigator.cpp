/*
 * Tests the Navigator held by an AppScope: how pages are pushed, popped and replaced, which pages
 * are visible, how dialogs end and how the snack bar host behaves. Each test builds a new scope
 * whose route factory turns every route name into a NamedPage, attaches its navigator to
 * navigatorKey, and cleanup detaches the key before destroying the scope. Dialogs are opened
 * through awaitDialog, which writes the dialog's result into a shared optional, so a test can tell
 * whether the dialog has ended and with what value. Snack bar tests that must control time replace
 * the countdown with ManualCountdown, which expires only when the test calls expire.
 */
#include "core/ui/app_scope.h"
#include "core/ui/navigator.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <qcorotask.h>

using namespace velora;

namespace {

// A label showing its route name, so each route has a distinct widget the tests can compare.
class NamedPage : public QLabel {
public:
    explicit NamedPage(const QString& name)
        : QLabel(name) {}
};

// A countdown that runs only in the test's hands: it remembers what it was started with and
// expires when the test says so.
class ManualCountdown final : public SnackBarCountdown {
public:
    // Records each start rather than starting a timer: the duration and a running count, which the
    // snack bar test reads.
    void start(std::chrono::milliseconds duration) override {
        running = true;
        startedWith = duration;
        ++starts;
    }
    void stop() override { running = false; }
    // Emits expired at once, in place of a timer reaching zero, so the host reacts while the test
    // waits.
    void expire() {
        running = false;
        Q_EMIT expired();
    }

    bool running = false;
    std::chrono::milliseconds startedWith{0};
    int starts = 0;
};

// Route factory for every test: any name gives a page, so no route is unknown.
QWidget* buildPage(const RouteSettings& settings) {
    return new NamedPage(settings.name);
}

// The test calls this without awaiting it; the result is seen only through out, whose outer
// optional stays empty until the dialog ends and whose inner any is empty when the dialog ended
// without a value.
QCoro::Task<void> awaitDialog(Navigator* navigator, QWidget* body, bool dismissible,
                              std::shared_ptr<std::optional<std::any>> out) {
    std::any result = co_await navigator->showDialog(body, dismissible);
    *out = result;
}

} // namespace

class NavigatorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AppScope> scope;
    Navigator* navigator = nullptr;

private Q_SLOTS:
    void init() {
        scope = std::make_unique<AppScope>(std::make_unique<StateHost>());
        scope->resize(400, 300);
        navigator = &scope->navigator();
        navigator->setRouteFactory(&buildPage);
        // Attaching makes navigatorKey report this navigator's top entry as its current context;
        // cleanup detaches it before the scope and its navigator are destroyed.
        navigatorKey().attach(navigator);
        scope->show();
    }

    void cleanup() {
        navigatorKey().attach(nullptr);
        scope.reset();
    }

    void pushPopReplaceAndClear() {
        // With no page pushed yet the key has no context.
        QVERIFY(navigatorKey().currentContext() == nullptr);
        navigator->pushNamed("/");
        navigator->pushNamed("/a", QString("arg"));
        QCOMPARE(navigator->routeNames(), QStringList({"/", "/a"}));
        // The settings of the top page keep the argument given to pushNamed, here the QString
        // "arg".
        const RouteSettings* settings = Navigator::settingsOf(navigator->topPage());
        QVERIFY(settings);
        QCOMPARE(std::any_cast<QString>(settings->argument), QString("arg"));

        // Replacing swaps the top page, so the stack stays two deep: "/", "/b".
        navigator->pushReplacementNamed("/b");
        QCOMPARE(navigator->routeNames(), QStringList({"/", "/b"}));
        navigator->pop();
        QCOMPARE(navigator->routeNames(), QStringList({"/"}));
        navigator->pop(); // the last page stays
        QCOMPARE(navigator->depth(), 1);

        navigator->pushNamed("/c");
        navigator->pushNamedAndRemoveAll("/auth");
        QCOMPARE(navigator->routeNames(), QStringList({"/auth"}));
        // After removing all pages and pushing "/auth", the key's context is the new top entry.
        QCOMPARE(navigatorKey().currentContext(), navigator->topEntry());
    }

    void onlyTheTopPageAndItsDialogsAreShown() {
        navigator->pushNamed("/");
        QPointer<QWidget> first = navigator->topPage();
        navigator->pushNamed("/a");
        QPointer<QWidget> second = navigator->topPage();
        QVERIFY(!first->isVisible());
        QVERIFY(second->isVisible());
        auto out = std::make_shared<std::optional<std::any>>();
        awaitDialog(navigator, new QLabel("dialog"), true, out);
        // The dialog is an entry of its own on the stack, yet topPage still returns the page
        // beneath it.
        QCOMPARE(navigator->topKind(), RouteKind::Dialog);
        QVERIFY(second->isVisible()); // still drawn under the dialog
        QCOMPARE(navigator->topPage(), second.data());
    }

    void dialogCompletesWithTheValueItWasPoppedWith() {
        navigator->pushNamed("/");
        auto out = std::make_shared<std::optional<std::any>>();
        awaitDialog(navigator, new QLabel("dialog"), false, out);
        QCOMPARE(navigator->depth(), 2);
        QVERIFY(!out->has_value());
        // The value given to pop becomes the dialog's result, here true.
        navigator->pop(true);
        QTRY_VERIFY(out->has_value()); // the awaiting side resumes on the next turn of the loop
        QCOMPARE(std::any_cast<bool>(**out), true);
        QCOMPARE(navigator->depth(), 1);
    }

    void barrierTapClosesOnlyDismissibleDialogs() {
        navigator->pushNamed("/");
        auto kept = std::make_shared<std::optional<std::any>>();
        awaitDialog(navigator, new QLabel("fixed"), false, kept);
        // A click at (2, 2) on the dialog's entry lands outside the dialog's body; the
        // non-dismissible dialog stays, so the depth remains 2 until the explicit pop.
        QTest::mouseClick(navigator->topEntry(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(navigator->depth(), 2);
        navigator->pop();

        auto closed = std::make_shared<std::optional<std::any>>();
        awaitDialog(navigator, new QLabel("dismissible"), true, closed);
        // The same click closes the dismissible dialog, leaving only the page.
        QTest::mouseClick(navigator->topEntry(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(navigator->depth(), 1);
        QTRY_VERIFY(closed->has_value());
        QVERIFY(!(*closed)->has_value()); // closed without a value
    }

    void clearingTheStackCompletesOpenDialogs() {
        navigator->pushNamed("/");
        auto out = std::make_shared<std::optional<std::any>>();
        awaitDialog(navigator, new QLabel("dialog"), false, out);
        // Removing every entry also ends the open dialog, which the awaiting side then sees as
        // completed.
        navigator->pushNamedAndRemoveAll("/auth");
        QCOMPARE(navigator->routeNames(), QStringList({"/auth"}));
        QTRY_VERIFY(out->has_value());
    }

    void dialogsStillOpenEndWithTheNavigator() {
        navigator->pushNamed("/");
        auto out = std::make_shared<std::optional<std::any>>();
        awaitDialog(navigator, new QLabel("dialog"), false, out);
        QVERIFY(!out->has_value());
        navigatorKey().attach(nullptr);
        // Destroying the scope ends the dialog during the reset itself, before any event is
        // processed.
        scope.reset();
        // Ended while it went, with no value: no event loop turned in between.
        QVERIFY(out->has_value());
        QVERIFY(!(*out)->has_value());
    }

    void snackBarShowsForFourSeconds() {
        auto owned = std::make_unique<ManualCountdown>();
        ManualCountdown* countdown = owned.get();
        // The host takes ownership of the countdown; the raw pointer is kept to read its fields
        // and call expire.
        scope->snackBars().setCountdown(std::move(owned));
        navigator->pushNamed("/");
        QVERIFY(navigator->topEntry());

        showSnackBar(navigator->topEntry(), "Halo", QColor(Qt::red));
        QCOMPARE(scope->snackBars().currentText(), QString("Halo"));
        QCOMPARE(scope->snackBars().currentBackground(), QColor(Qt::red));
        QVERIFY(scope->snackBars().isShowing());
        QVERIFY(countdown->running);
        // Each message asks the countdown for 4000 ms.
        QCOMPARE(countdown->startedWith, std::chrono::milliseconds(4000));

        // A second message replaces the first and starts its four seconds afresh.
        showSnackBar(navigator->topEntry(), "Lagi");
        QCOMPARE(scope->snackBars().currentText(), QString("Lagi"));
        QCOMPARE(countdown->starts, 2);

        // Expiry hides the message and clears its text.
        countdown->expire();
        QVERIFY(!scope->snackBars().isShowing());
        QCOMPARE(scope->snackBars().currentText(), QString());
    }

    // A message over a page's bottom button lets the press through to the button, at every
    // window size.
    void aPressOnTheSnackBarReachesTheButtonUnderIt_data() {
        // Two window sizes, since where the message lies over the button depends on the layout.
        QTest::addColumn<QSize>("window");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }
    void aPressOnTheSnackBarReachesTheButtonUnderIt() {
        QFETCH(QSize, window);
        scope->resize(window);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->addStretch(1);
        auto* button = new QPushButton(QStringLiteral("Verifikasi"));
        button->setMinimumHeight(60);
        column->addWidget(button);
        navigator->push(page);
        // The window must be exposed before a click on its handle can be delivered.
        QVERIFY(QTest::qWaitForWindowExposed(scope.get()));
        int pressed = 0;
        connect(button, &QPushButton::clicked, this, [&pressed] { ++pressed; });

        scope->snackBars().show(QStringLiteral("OTP dikirim ke +6281234567890"));
        // The message is found by its object name, "snackBar", under the scope.
        auto* message = scope->findChild<QLabel*>(QStringLiteral("snackBar"));
        QVERIFY(message && message->isVisible());
        const QRect buttonInWindow(button->mapTo(scope.get(), QPoint(0, 0)), button->size());
        const QRect messageInWindow(message->mapTo(scope.get(), QPoint(0, 0)), message->size());
        const QRect covered = buttonInWindow & messageInWindow;
        QVERIFY2(!covered.isEmpty(), "the message must lie over the button for this test");

        // Clicks the window at the centre of the overlap, so the press goes through the same hit
        // testing as a real one.
        QTest::mouseClick(scope->windowHandle(), Qt::LeftButton, {}, covered.center());
        // The button got the press and the message is still showing, so the message does not take
        // the press.
        QCOMPARE(pressed, 1);
        QVERIFY(scope->snackBars().isShowing());
    }

    void theSnackBarTimerHidesTheMessage() {
        navigator->pushNamed("/");
        // The real countdown is left in place, so QTRY_VERIFY waits for it to hide the message on
        // its own.
        scope->snackBars().show("Sebentar", QColor(), 1);
        QVERIFY(scope->snackBars().isShowing());
        QTRY_VERIFY(!scope->snackBars().isShowing());
    }
};

QTEST_MAIN(NavigatorTest)
#include "tst_navigator.moc"
