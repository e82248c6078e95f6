/*
 * Tests the notification list and detail pages against the development service. openList opens the
 * main shell, stores read marks in preferences, pushes "/notification" and returns the view only
 * once the user provider has finished loading and the client is quiet; ids sums up the shown cards
 * as their ids, with "r" added for those read. Tests of failed loads put a FaultProxy between the
 * client and the service with throughProxy, and cleanup resets the fixture, clears its proxy
 * pointer and drops the proxy. Detail tests push a NotificationModel as the route argument from
 * the sign-in page, since the detail page needs no loaded shell.
 */
#include "core/routes/route_pages.h"
#include "core/storage/preferences.h"
#include "data/models/notification_model.h"
#include "features/notification/views/notification_detail_view.h"
#include "features/notification/views/notification_view.h"
#include "features/notification/widgets/notification_body_view.h"
#include "features/notification/widgets/notification_card.h"
#include "presentation/providers/user_provider.h"
#include "presentation/widgets/html/html_text_block.h"
#include "presentation/widgets/html/html_text_document.h"
#include "presentation/widgets/list_load_view.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/refresh_failed_bar.h"
#include "presentation/widgets/retry_message_view.h"
#include "support/client_requests.h"
#include "support/demo_data_folder.h"
#include "support/fault_proxy.h"
#include "support/main_shell_fixture.h"
#include "support/ui_driving.h"

#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

// The notification list and detail pages against the development service, whose demo data
// publishes three active notifications (ids 1 to 3) and one inactive.
class NotificationViewTest : public QObject {
    Q_OBJECT

    MainShellFixture fixture;
    // Only set by throughProxy; null in tests that talk to the service directly.
    std::unique_ptr<FaultProxy> proxy;

    // Puts a proxy between the client and the service for the rest of the test.
    FaultProxy* throughProxy() {
        proxy = std::make_unique<FaultProxy>();
        if (!proxy->start(*fixture.service)) {
            return nullptr;
        }
        // The fixture routes the client through this proxy from here on; cleanup clears the
        // pointer before destroying the proxy.
        fixture.proxy = proxy.get();
        return proxy.get();
    }

    Navigator& navigator() const { return fixture.harness->navigator(); }

    // The shell with the read marks `readIds`, then "/notification" once loaded.
    NotificationView* openList(const QStringList& readIds) {
        // Null is returned on any failure here or below, and the caller's QVERIFY fails on it.
        if (!fixture.openMain(true)) {
            return nullptr;
        }
        // The marks are written before the route is pushed, so the list splits its cards by them
        // on its first load.
        Preferences::instance().setStringList("read_notification_ids", readIds);
        UserProvider& user = fixture.harness->state().read<UserProvider>();
        // The spy is made before the push so both change signals of the list's load are counted.
        QSignalSpy changes(&user, &UserProvider::changed);
        navigator().pushNamed("/notification");
        auto* view = qobject_cast<NotificationView*>(navigator().topPage());
        // The load starts after the first frame and notifies at its start and its end; the
        // home page's loads may still be under way too.
        const auto loaded = [&] { return changes.count() >= 2 && !user.isLoading(); };
        // All of these must hold: two change signals and no load under way within 10 seconds, no
        // client request left, and no spinner shown.
        if (view && QTest::qWaitFor(loaded, 10000) && waitClientQuiet(loaded) &&
            !view->isShowingSpinner()) {
            return view;
        }
        return nullptr;
    }

    // E.g. unread 1 and 3 with 2 read gives {"1", "3", "2r"}.
    static QStringList ids(const QList<NotificationCard*>& cards) {
        QStringList result;
        for (const NotificationCard* card : cards) {
            result << card->notification().notificationId + (card->isRead() ? "r" : "");
        }
        return result;
    }

    // Always id "9" and active; the title alone decides the label and picture the detail page
    // shows.
    static NotificationModel notification(const QString& title, const QDateTime& createdAt,
                                          const QString& body = "<p>Isi</p>") {
        NotificationModel model;
        model.notificationId = "9";
        model.notificationTitle = title;
        model.notificationBody = body;
        model.isActive = true;
        model.createdAt = createdAt;
        model.updatedAt = createdAt;
        return model;
    }

    NotificationDetailView* openDetail(const NotificationModel& model) {
        // The model is the route argument; the cast gives null if the route built any other page.
        navigator().pushNamed("/notification/detail", model);
        return qobject_cast<NotificationDetailView*>(navigator().topPage());
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void cleanup() {
        QString error;
        QVERIFY2(fixture.reset(&error), qPrintable(error));
        fixture.proxy = nullptr;
        proxy.reset();
    }

    void listSplitsUnreadAndRead() {
        NotificationView* view = openList({"2"});
        QVERIFY(view);
        QCOMPARE(view->appBar()->title(), "Notifikasi");
        QCOMPARE(view->headings(), QStringList({"Belum Dibaca", "Sudah Dibaca"}));
        const QList<NotificationCard*> cards = view->cards();
        // Unread cards come first, then read ones; with only "2" marked, 2 is the single read
        // card.
        QCOMPARE(ids(cards), QStringList({"1", "3", "2r"}));
        QCOMPARE(cards.at(0)->kindLabel(), "Pengumuman");
        QCOMPARE(cards.at(1)->kindLabel(), "Berita");
        // Tags sent escaped disappear too; paragraphs are one blank apart.
        QCOMPARE(cards.at(1)->subtitle(), "Libur");
        QCOMPARE(cards.at(0)->subtitle(),
                 "Libur semester genap dimulai 10 Maret 2025. Layanan perpustakaan digital tetap "
                 "dapat diakses selama libur.");
    }

    void tappingACardMarksItReadAndOpensIt() {
        NotificationView* view = openList({"2"});
        QVERIFY(view);
        // Card 1 is notification 3, the second unread card.
        press(view->cards().at(1));
        auto* detail = qobject_cast<NotificationDetailView*>(navigator().topPage());
        QVERIFY(detail);
        QCOMPARE(navigator().routeNames(),
                 QStringList({"/main", "/notification", "/notification/detail"}));
        QCOMPARE(detail->notification().notificationId, "3");
        QCOMPARE(detail->appBar()->title(), "Berita");
        QCOMPARE(detail->dateText(), "20 February 2025");

        press(detail->appBar()->leadingButton());
        QCOMPARE(navigator().topPage(), view);
        QCOMPARE(view->headings(), QStringList({"Belum Dibaca", "Sudah Dibaca"}));
        QCOMPARE(ids(view->cards()), QStringList({"1", "2r", "3r"}));
        // Opening card 3 added its id to the stored marks after the existing "2", and the list now
        // shows it among the read ones.
        QCOMPARE(Preferences::instance().getStringList("read_notification_ids"),
                 std::optional<QStringList>(QStringList({"2", "3"})));

        // A card already read opens without changing the marks.
        press(view->cards().at(2));
        QVERIFY(qobject_cast<NotificationDetailView*>(navigator().topPage()));
        navigator().pop();
        QCOMPARE(ids(view->cards()), QStringList({"1", "2r", "3r"}));

        press(view->appBar()->leadingButton());
        QCOMPARE(navigator().routeNames(), QStringList{"/main"});
    }

    void emptyListShowsNoHeading() {
        DemoDataFolder data;
        // A copy of the demo data with an empty notification list, served by a new service for
        // this test only.
        QVERIFY(data.copyFrom(MainShellFixture::demoDataDir()));
        QVERIFY(data.writeList("notifications.json", {}));
        QString error;
        QVERIFY2(fixture.startServiceOn(data.path(), &error), qPrintable(error));
        NotificationView* view = openList({"2"});
        QVERIFY(view);
        QVERIFY(view->headings().isEmpty());
        QVERIFY(view->cards().isEmpty());
        // The default service is started again so later tests see the usual demo data.
        fixture.close();
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void aFailedLoadSaysSoAndRetries() {
        FaultProxy* faults = throughProxy();
        QVERIFY(faults);
        // Every list request gets 503 until the rules are cleared.
        const int rule = faults->add(FaultRule::answer("GET", "/api/notification/getAll", 503));
        NotificationView* view = openList({});
        QVERIFY(view);
        // At least one list request reached the proxy, so the failure shown came from the
        // service's answer.
        QVERIFY(faults->ruleMatchCount(rule) > 0);
        // Not an empty list: the failure in words, with a way to try again.
        QVERIFY(view->cards().isEmpty());
        QVERIFY(view->failureView() && view->failureView()->isVisible());
        QCOMPARE(view->failureView()->text(),
                 QStringLiteral("Gagal memuat daftar notifikasi: Layanan sedang bermasalah. Coba "
                                "lagi beberapa saat lagi."));
        QVERIFY(view->failureView()->retryButton());
        // The rule is removed before Retry is pressed, so the new load succeeds and shows all
        // three cards as unread.
        faults->clearRules();
        press(view->failureView()->retryButton());
        QTRY_COMPARE(ids(view->cards()), QStringList({"1", "2", "3"}));
        QVERIFY(!view->failureView());
    }

    void aFailedReloadKeepsTheListShown() {
        FaultProxy* faults = throughProxy();
        QVERIFY(faults);
        // The first load goes through the proxy without a rule and succeeds.
        NotificationView* first = openList({"2"});
        QVERIFY(first);
        press(first->appBar()->leadingButton());
        QCOMPARE(navigator().routeNames(), QStringList{"/main"});
        // The rule is added only after leaving the list, so it hits the reload when the page is
        // opened again.
        faults->add(FaultRule::answer("GET", "/api/notification/getAll", 503));
        UserProvider& user = fixture.harness->state().read<UserProvider>();
        QSignalSpy changes(&user, &UserProvider::changed);
        navigator().pushNamed("/notification");
        auto* view = qobject_cast<NotificationView*>(navigator().topPage());
        QVERIFY(view);
        QTRY_VERIFY(changes.count() >= 2 && !user.isLoading());
        // The list stays, with a line above it that says the refresh failed.
        QVERIFY(!view->failureView());
        QVERIFY(view->listView()->refreshFailedBar() &&
                view->listView()->refreshFailedBar()->isVisible());
        // The cards and read marks from the first load stay, in the same order.
        QCOMPARE(ids(view->cards()), QStringList({"1", "3", "2r"}));
    }

    void detailPage_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDateTime>("createdAt");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("date");
        // 20:00 UTC on 5 March is expected as 06 March while 10:00 UTC stays 05 March, so the
        // shown date is not the UTC calendar day.
        QTest::newRow("announcement in the evening UTC")
            << "Announcement" << QDateTime(QDate(2025, 3, 5), QTime(20, 0), Qt::UTC) << "Pengumuman"
            << "assets/icons/announcement.png"
            << "06 March 2025";
        QTest::newRow("news in the morning UTC")
            << "News" << QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC) << "Berita"
            << "assets/icons/news.png"
            << "05 March 2025";
        // A title in capitals is expected with the Berita label but the announcement picture, so
        // label and picture follow different comparisons of the title.
        QTest::newRow("title in capitals")
            << "ANNOUNCEMENT" << QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC) << "Berita"
            << "assets/icons/announcement.png"
            << "05 March 2025";
    }
    void detailPage() {
        QFETCH(QString, title);
        QFETCH(QDateTime, createdAt);
        QFETCH(QString, label);
        QFETCH(QString, picture);
        QFETCH(QString, date);
        QVERIFY(fixture.openSignInPage());
        NotificationDetailView* detail = openDetail(notification(title, createdAt));
        QVERIFY(detail);
        QCOMPARE(detail->appBar()->title(), label);
        QCOMPARE(detail->headingText(), label);
        QCOMPARE(detail->pictureAsset(), picture);
        QCOMPARE(detail->dateText(), date);
    }

    void detailWithoutANotificationShowsTheError() {
        QVERIFY(fixture.openSignInPage());
        // A string in place of a NotificationModel yields the route's error page with its message.
        navigator().pushNamed("/notification/detail", QStringLiteral("bukan notifikasi"));
        auto* page = qobject_cast<RouteErrorPage*>(navigator().topPage());
        QVERIFY(page);
        QCOMPARE(page->text(), "Error: Notifikasi tidak ditemukan.");
    }

    void bodyIsRenderedWithoutReadingFilesOrAddresses() {
        QTemporaryDir folder;
        const QString picturePath = folder.filePath("rahasia.png");
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(picturePath));
        const QUrl local = QUrl::fromLocalFile(picturePath);
        // An address on the local machine, given only as an image source for the check below.
        const QUrl remote("http://127.0.0.1:9/gambar.png");
        const QString body = QStringLiteral("<p>Halo <b>dunia</b></p><p><img src=\"%1\">"
                                            "<img src=\"%2\"><img src=\"%3\"></p>")
                                 .arg(local.toString(), picturePath, remote.toString());
        QVERIFY(fixture.openSignInPage());
        NotificationDetailView* detail =
            openDetail(notification("News", QDateTime::currentDateTimeUtc(), body));
        QVERIFY(detail);
        const QList<HtmlTextBlock*> parts = detail->body()->textBlocks();
        // The body's HTML gives a single text block.
        QCOMPARE(parts.size(), 1);
        HtmlTextDocument* document = parts.first()->document();
        QVERIFY(detail->body()->plainText().startsWith("Halo dunia"));
        detail->grab(); // lays the pictures out and draws them
        // For each source the document's image must differ in size from the 8 by 8 picture on
        // disk, so none of them was loaded.
        for (const QUrl& address : {local, QUrl(picturePath), remote}) {
            const QVariant shown = document->resource(QTextDocument::ImageResource, address);
            const QImage image = shown.userType() == QMetaType::QPixmap
                                     ? qvariant_cast<QPixmap>(shown).toImage()
                                     : qvariant_cast<QImage>(shown);
            QVERIFY2(image.size() != picture.size(), qPrintable(address.toString()));
        }
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            // Every paragraph of the body is justified.
            QCOMPARE(block.blockFormat().alignment(), Qt::AlignJustify);
        }
        QVERIFY(detail->body()->height() > 0);
    }
};

QTEST_MAIN(NotificationViewTest)
#include "tst_notification_view.moc"
