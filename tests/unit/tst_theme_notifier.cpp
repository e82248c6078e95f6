/*
 * Tests ThemeNotifier against a fresh temporary data folder. A notifier starts light, reads the
 * stored isDarkMode choice on a later event-loop turn and emits changed once that read lands.
 * toggleTheme emits changed before it writes the preference. init gives each test a new folder and
 * new Preferences. restart resets Preferences only, so a notifier made after it reads what the
 * earlier one stored, as the program would after a relaunch.
 */
#include "core/storage/data_folder.h"
#include "core/storage/preferences.h"
#include "presentation/themes/theme_notifier.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace velora;

class ThemeNotifierTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dataDir;

    // A notifier whose stored choice has been read.
    static std::unique_ptr<ThemeNotifier> loadedNotifier() {
        auto notifier = std::make_unique<ThemeNotifier>();
        QSignalSpy loaded(notifier.get(), &ThemeNotifier::changed);
        // The first changed marks the stored choice as read. After 2 s without it the helper
        // returns null, and each caller checks for that with QVERIFY.
        if (!loaded.wait(2000)) {
            return nullptr;
        }
        return notifier;
    }

    static void restart() { Preferences::reset(); }

private Q_SLOTS:
    void init() {
        dataDir = std::make_unique<QTemporaryDir>();
        QVERIFY(dataDir->isValid());
        // The folder is overridden before Preferences is reset, so the instance created next reads
        // and writes inside the temporary directory.
        DataFolder::setOverride(dataDir->path());
        Preferences::reset();
    }

    void cleanup() {
        // Preferences is reset and the override cleared before dataDir.reset deletes the
        // directory.
        Preferences::reset();
        DataFolder::setOverride({});
        dataDir.reset();
    }

    void firstStartIsLightAndStoresNothing() {
        ThemeNotifier notifier;
        QVERIFY(!notifier.isDarkMode());
        QSignalSpy changed(&notifier, &ThemeNotifier::changed);
        // The stored choice is read after construction, not during it.
        QCOMPARE(changed.count(), 0);
        // The count goes from 0 to exactly 1: the deferred read emits changed even when nothing is
        // stored and the state stays light.
        QVERIFY(changed.wait(2000));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!notifier.isDarkMode());
        // A first start with nothing stored leaves the key absent; reading alone writes nothing.
        QVERIFY(!Preferences::instance().getBool("isDarkMode").has_value());
    }

    void storedDarkChoiceArrivesAfterTheFirstFrame() {
        Preferences::instance().setBool("isDarkMode", true);
        restart();
        ThemeNotifier notifier;
        QVERIFY(!notifier.isDarkMode());
        QSignalSpy changed(&notifier, &ThemeNotifier::changed);
        QVERIFY(changed.wait(2000));
        QVERIFY(notifier.isDarkMode());
    }

    void toggleNotifiesBeforeStoring() {
        auto notifier = loadedNotifier();
        QVERIFY(notifier);
        // This starts as true so that, if the slot never ran, the has_value check below fails.
        std::optional<bool> storedAtNotification = true;
        bool stateAtNotification = false;
        connect(notifier.get(), &ThemeNotifier::changed, this, [&] {
            stateAtNotification = notifier->isDarkMode();
            storedAtNotification = Preferences::instance().getBool("isDarkMode");
        });
        QCoro::waitFor(notifier->toggleTheme());
        QVERIFY(stateAtNotification);
        // The key was still absent when changed fired, so the new dark state is shown before it is
        // stored.
        QVERIFY(!storedAtNotification.has_value());
        // The value is written once toggleTheme's task has finished.
        QCOMPARE(Preferences::instance().getBool("isDarkMode"), std::optional<bool>(true));
    }

    void flipsThenRestart_data() {
        QTest::addColumn<int>("flips");
        QTest::addColumn<bool>("expectedDark");
        // Starting from light, an odd number of flips ends dark: 1 gives dark, 2 give light again,
        // 3 give dark.
        QTest::newRow("one flip") << 1 << true;
        QTest::newRow("two flips store the last") << 2 << false;
        QTest::newRow("three flips") << 3 << true;
    }

    void flipsThenRestart() {
        QFETCH(int, flips);
        QFETCH(bool, expectedDark);
        {
            auto notifier = loadedNotifier();
            QVERIFY(notifier);
            for (int i = 0; i < flips; ++i) {
                QCoro::waitFor(notifier->toggleTheme());
            }
            QCOMPARE(notifier->isDarkMode(), expectedDark);
        }
        // This is checked after the notifier has been destroyed, so each awaited toggle had
        // already stored its value.
        QCOMPARE(Preferences::instance().getBool("isDarkMode"), std::optional<bool>(expectedDark));

        restart();
        // A notifier made after restart must end up in the state stored by the earlier one.
        auto reopened = loadedNotifier();
        QVERIFY(reopened);
        QCOMPARE(reopened->isDarkMode(), expectedDark);
    }

    void destroyedBeforeTheReadIsHarmless() {
        Preferences::instance().setBool("isDarkMode", true);
        { ThemeNotifier shortLived; }
        // The pending read finds its notifier gone and does nothing. A notifier made after it
        // reads on a later turn, so once that one has read, the first read has run too.
        ThemeNotifier later;
        QSignalSpy read(&later, &ThemeNotifier::changed);
        // QTRY_COMPARE keeps the event loop turning until later's read has emitted once.
        QTRY_COMPARE(read.count(), 1);
        // The read left pending by the short-lived notifier did not change the stored dark choice.
        QCOMPARE(Preferences::instance().getBool("isDarkMode"), std::optional<bool>(true));
    }
};

QTEST_GUILESS_MAIN(ThemeNotifierTest)
#include "tst_theme_notifier.moc"
