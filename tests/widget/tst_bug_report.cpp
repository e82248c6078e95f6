/*
 * Tests the bug report page against a development service that is started once for the whole run
 * and keeps its state in a file under a temporary directory. Before each test, init drops every
 * session, signs the demo student in, starts a fresh request log and opens the page, in that
 * order. Each check reads one of four things: the snack bar text, the navigator's routes, how many
 * POSTs the log counted, or the reports stored in the state file. Because that file outlives each
 * test, tests compare the report count against the count taken before they sent anything. cleanup
 * lets held replies go before closing the fixture.
 */
#include "features/profile/bug_report/views/bug_report_view.h"
#include "features/profile/bug_report/widgets/report_text_area.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/primary_button.h"
#include "support/account_pages_fixture.h"
#include "support/client_requests.h"
#include "support/service_request_log.h"
#include "support/ui_driving.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

namespace {
// The create endpoint, used both to count POSTs in the request log and to hold the service's
// replies to it.
const QString kCreatePath = QStringLiteral("/api/bug-report/create");
} // namespace

// The bug report page against the development service, with the demo student signed in.
class BugReportTest : public QObject {
    Q_OBJECT

    AccountPagesFixture fixture;
    // Holds the service's state file. storedReports reads the same path, so it must match the one
    // given to setStateFile in initTestCase.
    QTemporaryDir stateDir;
    // Made again in each init, after sign-in, so counts start at zero for each test.
    std::unique_ptr<ServiceRequestLog> log;
    // A QPointer becomes null once the page is destroyed, so tests can tell whether the page has
    // closed.
    QPointer<BugReportView> page;

    // The reports the service keeps, as its state file holds them.
    QJsonArray storedReports() const {
        QFile file(stateDir.filePath("state.json"));
        // A missing or unreadable file gives an empty list, so a count taken before the first
        // report is 0.
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        // Bad JSON or a missing "bug_reports" key also gives an empty array, because each step
        // falls back to an empty value.
        return QJsonDocument::fromJson(file.readAll()).object().value("bug_reports").toArray();
    }

    void write(const QString& text) {
        // Sets the whole text in one call instead of typing it key by key.
        page->reportField()->setFocus();
        page->reportField()->setPlainText(text);
    }

private Q_SLOTS:
    void initTestCase() {
        // The state file lives in this directory, so there is no point in going on without it.
        QVERIFY(stateDir.isValid());
        fixture.service = std::make_unique<dev::DevService>();
        fixture.service->setStateFile(stateDir.filePath("state.json"));
        // If the service fails to start, its error text becomes the failure message.
        QVERIFY2(fixture.service->start(), qPrintable(fixture.service->errorString()));
    }

    void init() {
        // Clears any session left by an earlier test, so that each test signs in afresh.
        fixture.service->revokeAllSessions();
        QVERIFY(fixture.signIn());
        log = std::make_unique<ServiceRequestLog>();
        // Opens the page by its route name with the signed-in user.
        page = fixture.openWithUser<BugReportView>("/profile/bugReport");
        QVERIFY(page);
    }

    void cleanup() {
        // Lets out any reply a test left held, for example after a failed check, so that nothing
        // is still waiting when the fixture closes.
        fixture.service->releaseHeldReplies();
        fixture.close();
        log.reset();
    }

    void showsTheForm() {
        QCOMPARE(page->title(), QString("Laporkan Masalah"));
        QCOMPARE(page->appBar()->title(), QString("Laporkan Masalah"));
        QLabel* intro = nullptr;
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (label->text() == "Laporkan permasalahan Bug yang kamu temukan disini") {
                intro = label;
            }
        }
        QVERIFY(intro && intro->isVisible());
        // Masks out the other alignment flags so that only horizontal centring is compared.
        QCOMPARE(intro->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(page->reportField()->placeholderText(), QString("Tulis laporan bug..."));
        QCOMPARE(page->sendButton()->text(), QString("Kirim Laporan"));
        QVERIFY(page->sendButton()->fillsWidth());
        // Ten lines high.
        QVERIFY(page->reportField()->height() >=
                10 * page->reportField()->fontMetrics().lineSpacing());
    }

    void blankReportsAreRefusedWithoutARequest_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        // Whitespace alone counts as blank, just like an empty field.
        QTest::newRow("only spaces") << "   \n\t  ";
    }

    void blankReportsAreRefusedWithoutARequest() {
        QFETCH(QString, text);
        write(text);
        press(page->sendButton());
        QTRY_COMPARE(fixture.snackBars().currentText(), QString("Laporan tidak boleh kosong"));
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        // The refusal happens on the client: no create request reached the service.
        QCOMPARE(log->count("POST", kCreatePath), 0);
        // The page stays open on top of the navigator.
        QCOMPARE(fixture.navigator().topPage(), page.data());
    }

    void aReportIsSentTrimmedAndThePageCloses() {
        // Reports from earlier tests stay in the state file, so the check counts only the new one.
        const int before = storedReports().size();
        write("  Tombol simpan tidak merespon  ");
        press(page->sendButton());
        QTRY_COMPARE(fixture.snackBars().currentText(), QString("Laporan bug berhasil dikirim!"));
        // After a send that succeeds, the page closes back to "/main".
        QTRY_COMPARE(fixture.navigator().routeNames(), QStringList{"/main"});
        QCOMPARE(log->count("POST", kCreatePath), 1);
        const QJsonArray reports = storedReports();
        QCOMPARE(reports.size(), before + 1);
        const QJsonObject report = reports.last().toObject();
        // Surrounding spaces are trimmed before the text is sent.
        QCOMPARE(report.value("report_text").toString(), QString("Tombol simpan tidak merespon"));
        QCOMPARE(report.value("feedback_status").toString(), QString("PENDING"));
        QCOMPARE(report.value("user_id").toString(), fixture.user().userId);
    }

    void aDoublePressSendsOneReport() {
        const int before = storedReports().size();
        write("Halaman kosong");
        // Holding the reply keeps the first request pending while the second press happens.
        fixture.service->holdRepliesTo(kCreatePath);
        press(page->sendButton());
        // Says it is on its way and takes no second press until the answer.
        QCOMPARE(page->sendButton()->text(), QString("Mengirim..."));
        QVERIFY(!page->sendButton()->isEnabled());
        // This press lands on a disabled button and must not start a second request.
        press(page->sendButton());
        // Waits up to 30 seconds until the one held request has arrived.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.service->heldReplyCount(), 1, 30000);
        fixture.service->releaseHeldReplies();
        QTRY_COMPARE(fixture.snackBars().currentText(), QString("Laporan bug berhasil dikirim!"));
        QTRY_COMPARE(fixture.navigator().routeNames(), QStringList{"/main"});
        // Waits until the client is quiet, so a late second request would already be in the log
        // before it is counted.
        QVERIFY(waitClientQuiet());
        QCOMPARE(log->count("POST", kCreatePath), 1);
        QCOMPARE(storedReports().size(), before + 1);
    }

    void theOutcomeIsSaidAfterThePageIsLeft_data() {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("stored");
        // An empty id keeps the page and user that init opened.
        QTest::newRow("sent") << QString() << QString("Laporan bug berhasil dikirim!") << 1;
        // A report in another student's name is refused by the service.
        QTest::newRow("refused") << QString("2")
                                 << QString(
                                        "Gagal mengirim bug report: Akses ditolak oleh layanan.")
                                 << 0;
    }

    void theOutcomeIsSaidAfterThePageIsLeft() {
        QFETCH(QString, userId);
        QFETCH(QString, said);
        QFETCH(int, stored);
        // Closes the page from init and opens a new one with a copy of the user whose id differs.
        if (!userId.isEmpty()) {
            fixture.navigator().pop();
            UserModel other = fixture.user();
            other.userId = userId;
            page = fixture.open<BugReportView>("/profile/bugReport", other);
            QVERIFY(page);
        }
        const int before = storedReports().size();
        write("Gambar soal tidak muncul");
        fixture.service->holdRepliesTo(kCreatePath);
        press(page->sendButton());
        QTRY_COMPARE_WITH_TIMEOUT(fixture.service->heldReplyCount(), 1, 30000);
        // The way out stays open while the report is on its way.
        press(page->appBar()->leadingButton());
        QTRY_COMPARE(fixture.navigator().routeNames(), QStringList{"/main"});
        // The reply comes only after the page is gone, yet the snack bar must still show the
        // outcome.
        fixture.service->releaseHeldReplies();
        QTRY_COMPARE(fixture.snackBars().currentText(), said);
        // A refused report adds nothing to the state file.
        QCOMPARE(storedReports().size(), before + stored);
    }

    void aRefusedReportKeepsTheTextAndThePage() {
        // A report in another student's name is refused by the service.
        UserModel other = fixture.user();
        other.userId = "2";
        // Opened on top of the page from init.
        page = fixture.open<BugReportView>("/profile/bugReport", other);
        QVERIFY(page);
        write("Laporan atas nama orang lain");
        press(page->sendButton());
        // Said once what failed, then why, in our words (the service's are English).
        QTRY_COMPARE(fixture.snackBars().currentText(),
                     QStringLiteral("Gagal mengirim bug report: Akses ditolak oleh layanan."));
        // After a refusal the text, the page and a usable button all stay.
        QCOMPARE(page->reportField()->toPlainText(), QString("Laporan atas nama orang lain"));
        QCOMPARE(fixture.navigator().topPage(), page.data());
        QVERIFY(page->sendButton()->isEnabled());
    }
};

// Generates main() to run every slot of the class.
QTEST_MAIN(BugReportTest)
#include "tst_bug_report.moc"
