/*
 * Drives the home tab of the main shell against the development service. It checks which card rows
 * appear with how many cards, the header's badge and avatar, where menu and header controls
 * navigate, the banner carousel's pages and timer, banner taps, and pull-to-refresh. Scenarios
 * that need other data restart the service over an edited copy of the demo data through
 * startOnEditedData. The fixture is reset after every test, so the next one starts on unchanged
 * data. Most tests wait until the book, exam and media providers are idle (settled) and the client
 * is quiet before acting or comparing, so late replies cannot change what is checked.
 */
#include "core/ui/snack_bar_host.h"
#include "features/book/widgets/last_read_card.h"
#include "features/main/home/views/home_view.h"
#include "features/main/home/widgets/carousel.h"
#include "features/main/home/widgets/home_header.h"
#include "features/main/home/widgets/menu_button.h"
#include "features/main/widgets/bottom_navigation_bar.h"
#include "features/main/widgets/bottom_navigation_item.h"
#include "presentation/providers/book_provider.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/providers/media_provider.h"
#include "presentation/providers/user_provider.h"
#include "presentation/widgets/avatar_circle.h"
#include "presentation/widgets/card_row_section.h"
#include "presentation/widgets/exam_card.h"
#include "presentation/widgets/pull_to_refresh_area.h"
#include "presentation/widgets/swipe_page_view.h"
#include "presentation/widgets/tappable_card.h"
#include "support/activity_records.h"
#include "support/book_demo_data.h"
#include "support/client_requests.h"
#include "support/fake_url_launcher.h"
#include "support/fault_proxy.h"
#include "support/main_shell_fixture.h"
#include "support/service_request_log.h"
#include "support/settled.h"
#include "support/ui_driving.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QToolButton>

using namespace velora;
using namespace velora::test;
namespace records = velora::test::activity_records;

namespace {

// One day in milliseconds, 86,400,000. As the carousel's auto-play interval it keeps the timer
// from turning pages during a test.
constexpr int kADayMs = 24 * 60 * 60 * 1000;

// One banner record in the service's media format. Only id and active vary. The id also sets the
// display order (index_number) and the title, uuid and link.
QJsonObject banner(int id, bool active) {
    return QJsonObject{
        {"media_id", QString::number(id)},
        {"created_by_id", "1"},
        {"media_uuid", QStringLiteral("banner-%1").arg(id)},
        {"media_title", QStringLiteral("Banner %1").arg(id)},
        {"media_description", ""},
        {"media_thumbnail", "banner_flash.png"},
        {"media_source_url", ""},
        {"media_type", "BANNER"},
        {"media_format", "image/png"},
        {"direct_url", QStringLiteral("https://example.com/banner/%1").arg(id)},
        {"index_number", id},
        {"is_active", active},
        {"created_at", records::kTime},
        {"updated_at", records::kTime},
        {"deleted_at", QJsonValue::Null},
    };
}

// A time on a fixed April day with the day padded to two digits, so 7 becomes 07. Month and time
// are shared, so a larger n is a later time.
QString day(int n) {
    return QStringLiteral("2025-04-%1T08:00:00.000Z").arg(n, 2, 10, QChar('0'));
}

} // namespace

// The home tab against the development service: its rows and their limits, the header, the
// menu, the banner carousel and the refresh.
class HomeViewTest : public QObject {
    Q_OBJECT

    MainShellFixture fixture;

    Navigator& navigator() const { return fixture.harness->navigator(); }
    // Reads provider T from the harness's shared state.
    template <typename T> T& read() const { return fixture.harness->state().read<T>(); }
    // The main view's current page as a home view. Null when the main view is absent or shows
    // another tab.
    HomeView* home() const {
        return fixture.mainView() ? qobject_cast<HomeView*>(fixture.mainView()->currentPage())
                                  : nullptr;
    }
    bool settled() const {
        return !read<BookProvider>().isLoading() && !read<ExamProvider>().isLoading() &&
               !read<MediaProvider>().isLoading();
    }

    // Restarts the service over a copy of the demo data that `edit` has changed.
    void startOnEditedData(const std::function<void(BookDemoData&)>& edit) {
        QString error;
        QVERIFY2(fixture.startOnEditedData(edit, &error), qPrintable(error));
    }

    // Summarises each row as title:count, for example Terakhir dibaca:1, so a whole layout
    // compares as one list.
    static QStringList rowSummary(const HomeView* view) {
        QStringList summary;
        for (const CardRowSection* row : view->rows()) {
            summary << row->title() + ':' + QString::number(row->cards().size());
        }
        return summary;
    }

    // Book ids of last-read cards across all rows, in display order. Other card types fail the
    // cast and are skipped.
    static QStringList lastReadBookIds(const HomeView* view) {
        QStringList ids;
        for (const CardRowSection* row : view->rows()) {
            for (QWidget* card : row->cards()) {
                if (auto* lastRead = qobject_cast<LastReadCard*>(card)) {
                    ids << lastRead->book().bookId;
                }
            }
        }
        return ids;
    }

private Q_SLOTS:
    // Starts the service once for the class and fails the run with the fixture's error if it
    // cannot.
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    // Runs after every test, including those that restarted on edited data, and fails the test if
    // the reset fails.
    void cleanup() {
        QString error;
        QVERIFY2(fixture.reset(&error), qPrintable(error));
    }

    // Each row names a scenario that rows() turns into edited data, the expected title:count list,
    // and the last-read book ids in order.
    void rows_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("lastRead");
        QTest::newRow("demo data")
            << "demo"
            << QStringList{"Terakhir dibaca:1", "Rekomendasi Materi:2", "Rekomendasi Latihan:2"}
            << QStringList{"2"};
        // Seventeen added books, seven added reads and ten added exams exceed the caps: five
        // last-read cards and ten in each recommendation row. The five newest reads by day give
        // 102 (7), 106 (6), 104 (5), 107 (4), 103 (3). 105 and 101 fall off.
        QTest::newRow("limits of 5 and 10")
            << "limits"
            << QStringList{"Terakhir dibaca:5", "Rekomendasi Materi:10", "Rekomendasi Latihan:10"}
            << QStringList{"102", "106", "104", "107", "103"};
        // Two more read sessions make three last-read books, and the row of recommended material
        // is gone.
        QTest::newRow("every book read")
            << "all read" << QStringList{"Terakhir dibaca:3", "Rekomendasi Latihan:2"}
            << QStringList{"1", "3", "2"};
        // The submission and exam session added for exam 3 bring a fourth row, Lanjutkan Latihan,
        // with one card.
        QTest::newRow("an exam in progress")
            << "in progress"
            << QStringList{"Terakhir dibaca:1", "Rekomendasi Materi:2", "Rekomendasi Latihan:2",
                           "Lanjutkan Latihan:1"}
            << QStringList{"2"};
    }
    void rows() {
        QFETCH(QString, scenario);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, lastRead);
        if (scenario == "limits") {
            startOnEditedData([](BookDemoData& data) {
                // Seventeen new books, 101 through 117.
                for (int id = 101; id <= 117; ++id) {
                    data.addBook(QString::number(id), "1", QStringLiteral("Buku %1").arg(id));
                }
                // Seven more books read, on these days of April; the demo session is older.
                const QList<std::pair<int, int>> reads{{101, 1}, {102, 7}, {103, 3}, {104, 5},
                                                       {105, 2}, {106, 6}, {107, 4}};
                data.editFile("books/read_sessions.json", [&reads](QJsonArray& list) {
                    for (const auto& [book, date] : reads) {
                        list.append(records::readSession(book, QString::number(book), day(date)));
                    }
                });
                // Ten more exams, so the exam row has more than ten to cut.
                data.editFile("exams.json", [](QJsonArray& list) {
                    for (int id = 101; id <= 110; ++id) {
                        list.append(records::exam(QString::number(id), "Latihan tambahan"));
                    }
                });
            });
        } else if (scenario == "all read") {
            startOnEditedData([](BookDemoData& data) {
                data.editFile("books/read_sessions.json", [](QJsonArray& list) {
                    list.append(records::readSession(2, "1", day(2)));
                    list.append(records::readSession(3, "3", day(1)));
                });
            });
        } else if (scenario == "in progress") {
            startOnEditedData([](BookDemoData& data) {
                data.editFile("exam_submissions.json", [](QJsonArray& list) {
                    list.append(records::submission("3", "1", "", day(1)));
                });
                data.editFile("exam_sessions.json", [](QJsonArray& list) {
                    list.append(records::examSession("3", "3", true));
                });
            });
        }
        QVERIFY(fixture.openMain(true));
        QVERIFY(home());
        // The summary is first awaited with a long timeout, then compared again once every
        // provider is idle, so a row changed by a late load still fails the test.
        QTRY_COMPARE_WITH_TIMEOUT(rowSummary(home()), rows, 10000);
        QTRY_VERIFY(settled());
        QCOMPARE(rowSummary(home()), rows);
        QCOMPARE(lastReadBookIds(home()), lastRead);
        // No row is left as a loading placeholder.
        for (const CardRowSection* row : home()->rows()) {
            QVERIFY(!row->isSkeleton());
        }
    }

    void headerShowsTheStudent() {
        QVERIFY(fixture.openMain(true));
        HomeHeader* header = home()->header();
        // The demo student has three unread notifications, no Google account and an empty
        // profile picture.
        QTRY_COMPARE_WITH_TIMEOUT(header->badge()->text(), QString("3"), 10000);
        QVERIFY(header->badge()->isVisible());
        QTRY_VERIFY(read<UserProvider>().userDetail().has_value());
        QCOMPARE(header->nameText(), SignInFixture::kCompleteUser);
        const LetterAvatar& avatar = header->avatar()->avatar();
        QVERIFY(header->avatar()->showsLetter());
        // The letter comes from the demo email. Its colour is the palette entry at the email's
        // hash modulo 8; for example, a hash of 13 picks entry 5.
        QCOMPARE(avatar.letter, "M");
        QCOMPARE(avatar.background, LetterAvatar::kPalette.at(
                                        LetterAvatar::emailHash(SignInFixture::kCompleteUser) % 8));

        // Marking every unread notification read through the provider is enough to change the
        // header, without a reload.
        UserProvider& user = read<UserProvider>();
        for (const NotificationModel& notification : user.unreadNotifications()) {
            user.markAsRead(notification.notificationId);
        }
        // Checked without waiting, so the badge follows the provider as soon as markAsRead
        // returns.
        QVERIFY(!header->badge()->isVisible());
    }

    void profilePictureTakesTheLettersPlace() {
        const QString picture = "http://127.0.0.1:9/foto.png";
        startOnEditedData([&picture](BookDemoData& data) {
            // Only the first user-detail record gets the picture.
            data.editFile("user_details.json", [&picture](QJsonArray& list) {
                QJsonObject detail = list.at(0).toObject();
                detail.insert("profile_picture", picture);
                list.replace(0, detail);
            });
        });
        QVERIFY(fixture.openMain(true));
        AvatarCircle* avatar = home()->header()->avatar();
        // Once the detail carries a picture URL, the avatar stops showing the letter. The test
        // checks the URL it holds, not a loaded image.
        QTRY_VERIFY_WITH_TIMEOUT(!avatar->showsLetter(), 10000);
        QCOMPARE(avatar->avatar().picture, picture);
    }

    // An empty route means the control opens nothing. For menu buttons, that is also when the
    // button must be flagged coming soon.
    void menuAndHeaderControls_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("route"); // "" for none
        QTest::newRow("Materi Kuliah") << "Materi Kuliah"
                                       << "/book";
        QTest::newRow("Latihan Soal") << "Latihan Soal"
                                      << "/exam";
        QTest::newRow("Artikel") << "Artikel"
                                 << "";
        QTest::newRow("Store") << "Store"
                               << "";
        QTest::newRow("bell") << "bell"
                              << "/notification";
        QTest::newRow("search box") << "search"
                                    << "/search";
    }
    void menuAndHeaderControls() {
        QFETCH(QString, control);
        QFETCH(QString, route);
        QVERIFY(fixture.openMain(true));
        // Rows and banners push the page's parts into place as they arrive.
        QTRY_VERIFY_WITH_TIMEOUT(settled() && home()->carousel(), 10000);
        // The client is also quiet before the press, so no reply still on its way can move the
        // target or push a route during the test.
        QVERIFY(waitClientQuiet());
        QWidget* target = nullptr;
        if (control == "bell") {
            target = home()->header()->bellButton();
        } else if (control == "search") {
            target = home()->header()->searchBox();
        } else {
            // Menu buttons are matched by label. A label with no match leaves target null, which
            // fails the check below.
            for (MenuButton* button : home()->menuButtons()) {
                if (button->label() == control) {
                    target = button;
                    QCOMPARE(button->comingSoon(), route.isEmpty());
                }
            }
        }
        QVERIFY(target);
        press(target);
        // For coming-soon entries the route stack stays /main alone. Otherwise it is /main plus
        // the one pushed route.
        const QStringList expected =
            route.isEmpty() ? QStringList{"/main"} : QStringList{"/main", route};
        QTRY_COMPARE(navigator().routeNames(), expected);
        // Nothing queued or on its way opens anything more.
        QVERIFY(waitClientQuiet());
        QCOMPARE(navigator().routeNames(), expected);
    }

    // pages is the number of pages built: -1 where no carousel exists at all, 0 where one exists
    // with no active banner. ticks holds the index after each manual advance.
    void carousel_data() {
        QTest::addColumn<QJsonArray>("banners");
        QTest::addColumn<int>("pages");        // -1: no carousel at all
        QTest::addColumn<QList<int>>("ticks"); // the page after each tick
        // Inactive banners are dropped, so two banners with one active give a single page, and
        // advancing stays on 0.
        QTest::newRow("one of two active")
            << QJsonArray{banner(1, false), banner(2, true)} << 1 << QList<int>{0, 0};
        QTest::newRow("three active")
            << QJsonArray{banner(1, true), banner(2, true), banner(3, false), banner(4, true)} << 3
            << QList<int>{1, 2, 0};
        QTest::newRow("none active")
            << QJsonArray{banner(1, false), banner(2, false)} << 0 << QList<int>{};
        QTest::newRow("no banners") << QJsonArray{} << -1 << QList<int>{};
    }
    void carousel() {
        QFETCH(QJsonArray, banners);
        QFETCH(int, pages);
        QFETCH(QList<int>, ticks);
        startOnEditedData([&banners](BookDemoData& data) {
            // media.json is replaced outright with the row's banners.
            data.editFile("media.json", [&banners](QJsonArray& list) { list = banners; });
        });
        // No flash banner: no pop-up to wait for.
        QVERIFY(fixture.openMain(false));
        QTRY_VERIFY_WITH_TIMEOUT(home() && settled(), 10000);
        QPointer<HomeView> view = home();
        if (pages < 0) {
            QVERIFY(!view->carousel());
        } else {
            QTRY_VERIFY(view->carousel());
            Carousel* carousel = view->carousel();
            QCOMPARE(carousel->pageView()->count(), pages);
            // An empty carousel has no auto-play and zero height. One with pages takes
            // Carousel::kHeight.
            QCOMPARE(carousel->isAutoPlaying(), pages > 0);
            QCOMPARE(carousel->height(), pages > 0 ? Carousel::kHeight : 0);
            // The turns below are the only ones: the automatic turn waits for a day.
            carousel->setAutoPlayInterval(kADayMs);
            for (int expected : ticks) {
                carousel->advance();
                QCOMPARE(carousel->currentIndex(), expected);
                // currentIndex changes as advance returns. The page view follows after its
                // animation, hence the retrying check.
                QTRY_COMPARE(carousel->pageView()->currentIndex(), expected);
            }
        }
        // Leaving the tab ends the page and its timer.
        press(fixture.mainView()->bottomBar()->item(2));
        // The QPointer turns null when the home page is destroyed, which shows the tab change
        // ended it.
        QTRY_VERIFY(view.isNull());
    }

    void swipeThenTimerContinuesFromThere() {
        startOnEditedData([](BookDemoData& data) {
            data.editFile("media.json", [](QJsonArray& list) {
                list =
                    QJsonArray{banner(1, true), banner(2, true), banner(3, true), banner(4, true)};
            });
        });
        QVERIFY(fixture.openMain(false));
        QTRY_VERIFY_WITH_TIMEOUT(home() && home()->carousel() && settled(), 10000);
        // No late banner reply rebuilds the pages under the swipes.
        QVERIFY(waitClientQuiet([this] { return settled(); }));
        Carousel* carousel = home()->carousel();
        SwipePageView* pages = carousel->pageView();
        // Only the swipes turn the pages until the timer is made quick below.
        carousel->setAutoPlayInterval(kADayMs);
        for (int turn = 1; turn <= 2; ++turn) {
            // Each swipe turns one page forward, to index 1 and then 2. Waiting for the animation
            // to end keeps the next swipe from landing mid-turn.
            swipe(pages, -0.5);
            QTRY_VERIFY(!pages->isAnimating());
            QCOMPARE(carousel->currentIndex(), turn);
        }
        // With a 100 ms interval the timer continues from index 2, reaching 3 and then wrapping to
        // 0 across the four banners.
        carousel->setAutoPlayInterval(100);
        QTRY_COMPARE(carousel->currentIndex(), 3);
        QTRY_COMPARE(carousel->currentIndex(), 0);
    }

    void bannerTap_data() {
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message");
        QTest::newRow("opened") << true << "";
        QTest::newRow("refused") << false
                                 << "Could not launch https://example.com/velora/selamat-datang";
    }
    void bannerTap() {
        QFETCH(bool, opens);
        QFETCH(QString, message);
        FakeUrlLauncher launcher;
        // The fake launcher records each URL it is asked for and answers with opens.
        launcher.opens = opens;
        QVERIFY(fixture.openMain(true));
        QTRY_VERIFY_WITH_TIMEOUT(home()->carousel() && settled(), 10000);
        SnackBarHost& snackBars = fixture.harness->app().scope().snackBars();
        snackBars.hide();
        press(home()->carousel()->pageView());
        // The banner's link is requested in both rows. Only a refused launch shows the snack bar,
        // with the message from the data row.
        QCOMPARE(launcher.launched, QList<QUrl>{QUrl("https://example.com/velora/selamat-datang")});
        QCOMPARE(snackBars.isShowing(), !opens);
        if (!opens) {
            QCOMPARE(snackBars.currentText(), message);
        }
    }

    void pullToRefreshReloadsAllButTheBanners() {
        QVERIFY(fixture.openMain(true));
        QTRY_VERIFY_WITH_TIMEOUT(settled() && !home()->rows().isEmpty(), 10000);
        QVERIFY(waitClientQuiet());
        // Created after the client went quiet, so its counts cover only the refresh's requests.
        ServiceRequestLog log;
        const QStringList before = rowSummary(home());
        home()->scrollArea()->refresh();
        // The indicator closes at once; the rows turn to placeholders while the books load.
        QVERIFY(!home()->scrollArea()->isRefreshing());
        QVERIFY(read<BookProvider>().isLoading());
        QTRY_VERIFY(!home()->rows().isEmpty() && home()->rows().first()->isSkeleton());
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
        QTRY_VERIFY(!home()->rows().first()->isSkeleton());
        QCOMPARE(rowSummary(home()), before);
        // The refresh requests each of these once, while the banner list is not fetched again.
        for (const QString& path :
             QStringList{"/api/book/findByMajorId/1", "/api/book-read-session/findByUserId/1",
                         "/api/exam/findByMajorId/1", "/api/notification/getAll",
                         "/api/user-detail/findByUserId/1"}) {
            QTRY_VERIFY2(log.count("GET", path) == 1, qPrintable(path));
        }
        QCOMPARE(log.count("GET", "/api/media/findByMediaType/BANNER"), 0);
    }

    // Six wheel notches at the top are one pull: the book list is reloaded once.
    void aBurstOfWheelPullsReloadsOnce() {
        QVERIFY(fixture.openMain(true));
        QTRY_VERIFY_WITH_TIMEOUT(settled() && !home()->rows().isEmpty(), 10000);
        QVERIFY(waitClientQuiet());
        ServiceRequestLog log;
        PullToRefreshArea* area = home()->scrollArea();
        // Six notches of 120, one standard wheel step each, over the viewport at the top of the
        // list.
        for (int notch = 0; notch < 6; ++notch) {
            turnWheel(area->viewport(), QPoint(0, 120));
        }
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        // One request each, not six: the burst is handled as a single pull.
        QCOMPARE(log.count("GET", "/api/book/findByMajorId/1"), 1);
        QCOMPARE(log.count("GET", "/api/exam/findByMajorId/1"), 1);
    }

    // An exam card is drawn again when any field it shows changes, the exam keeping its id.
    void examCardsFollowEveryFieldTheyShow_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("shown");
        // Each row changes one field the card shows, and gives the text the card should then
        // carry.
        QTest::newRow("duration") << "exam_duration" << QJsonValue(95)
                                  << "Waktu Pengerjaan: 95 menit";
        QTest::newRow("type") << "exam_type" << QJsonValue("Paket Z") << "Paket: Paket Z";
        QTest::newRow("name") << "exam_name" << QJsonValue("Try Out Baru") << "Try Out Baru";
    }
    void examCardsFollowEveryFieldTheyShow() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, shown);
        // The first exam in the demo files is the base record. question_total is added when the
        // file lacks it.
        QFile file(QDir(MainShellFixture::demoDataDir()).filePath("exams.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject exam = QJsonDocument::fromJson(file.readAll()).array().first().toObject();
        if (!exam.contains("question_total")) {
            exam.insert("question_total", "10");
        }
        // Wraps a record as the list body the client reads: an object whose data array holds that
        // one record.
        const auto reply = [](const QJsonObject& record) {
            return QJsonDocument(QJsonObject{{"data", QJsonArray{record}}}).toJson();
        };
        FaultProxy faults;
        QVERIFY(faults.start(*fixture.service));
        // Handed to the fixture so it knows about the proxy for this test.
        fixture.proxy = &faults;
        const QString exams = QStringLiteral("/api/exam/findByMajorId/*");
        // The first exam-list request gets the original record. The rule applies once, after which
        // the second rule answers every later request, the refresh's included, with the changed
        // record.
        faults.add(FaultRule::answer("GET", exams, 200, reply(exam)).once());
        QJsonObject changed = exam;
        changed.insert(key, value);
        faults.add(FaultRule::answer("GET", exams, 200, reply(changed)));
        QVERIFY(fixture.openMain(true));
        // Waits until the home page exists, the providers are idle and the client is quiet, so the
        // card shows the first answer.
        QVERIFY(waitClientQuiet([this] { return home() && settled(); }));
        // Looks for the text in exam cards' accessible names, the card's own or any child's,
        // across all rows.
        const auto cardShowing = [this](const QString& text) {
            for (const CardRowSection* row : home()->rows()) {
                for (QWidget* card : row->cards()) {
                    auto* examCard = qobject_cast<ExamCard*>(card);
                    if (!examCard) {
                        continue;
                    }
                    if (examCard->accessibleName() == text) {
                        return true;
                    }
                    for (const QWidget* part : examCard->findChildren<QWidget*>()) {
                        if (part->accessibleName() == text) {
                            return true;
                        }
                    }
                }
            }
            return false;
        };
        // Before the refresh the card shows the original value, so a pass below comes from the
        // redraw.
        QVERIFY(!cardShowing(shown));
        home()->scrollArea()->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(cardShowing(shown), 10000);
        // Closes the app while the proxy, a local of this function, still exists, and clears the
        // pointer so the fixture holds none once the proxy is destroyed on return.
        fixture.close();
        fixture.proxy = nullptr;
    }
};

// Generates the main function that runs the class's private slots as a Qt test.
QTEST_MAIN(HomeViewTest)
#include "tst_home_view.moc"
