// The exam list page against the development service: its sections and their cards, the
// graded-try rule, deleting a result from its card, and the error and empty views.
#include "core/routes/app_routes.h"
#include "core/ui/snack_bar_host.h"
#include "features/exam/exam_list/graded_submissions.h"
#include "features/exam/exam_list/views/main_exam_view.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/widgets/alert_dialog_widget.h"
#include "presentation/widgets/card_row_section.h"
#include "presentation/widgets/dialog_action_button.h"
#include "presentation/widgets/empty_state_view.h"
#include "presentation/widgets/exam_card.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/pull_to_refresh_area.h"
#include "presentation/widgets/retry_message_view.h"
#include "support/await_task.h"
#include "support/client_requests.h"
#include "support/fault_proxy.h"
#include "support/screenshot.h"
#include "support/shell_stack.h"
#include "support/sign_in_fixture.h"
#include "support/ui_driving.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

namespace {

// Only the id and a name of the form "Ujian <id>" are set, which is all GradedSubmissions needs to
// match tries.
ExamModel examWithId(const QString& id) {
    ExamModel exam;
    exam.examId = id;
    exam.examName = QStringLiteral("Ujian ") + id;
    return exam;
}

// updatedAt is parsed as ISO text and decides the newest-first order; all other fields keep their
// defaults.
ExamSubmissionModel tryOf(const QString& id, const QString& examId, const QString& grade,
                          const QString& updatedAt) {
    ExamSubmissionModel submission;
    submission.examSubmissionId = id;
    submission.examId = examId;
    submission.submissionGrade = grade;
    submission.updatedAt = QDateTime::fromString(updatedAt, Qt::ISODate);
    return submission;
}

QStringList sectionTitles(QWidget* page) {
    QStringList titles;
    for (const CardRowSection* section : page->findChildren<CardRowSection*>()) {
        titles << section->title();
    }
    return titles;
}

// Returns nullptr until a section with that title exists, which lets the QTRY checks below wait
// for it to appear.
CardRowSection* section(QWidget* page, const QString& title) {
    for (CardRowSection* found : page->findChildren<CardRowSection*>()) {
        if (found->title() == title) {
            return found;
        }
    }
    return nullptr;
}

// Cards are identified by their accessible name, which the expectations below compare with exam
// names.
QStringList cardNames(CardRowSection* row) {
    QStringList names;
    for (QWidget* card : row->cards()) {
        names << card->accessibleName();
    }
    return names;
}

} // namespace

// Every test signs in against one development service started once in initTestCase, so deletions
// made by one test are seen by later ones.
class ExamListPageTest : public QObject {
    Q_OBJECT

    SignInFixture fixture;
    // Set only by the tests that put a FaultProxy in front of the service; fixture.proxy points at
    // it while it lives.
    std::unique_ptr<FaultProxy> m_proxy;

    // Any failed step returns nullptr for the caller's QVERIFY: opening the sign-in page, signing
    // in, waiting up to 10 s for the tab shell to stand alone, or dismissing the flash banner.
    // qobject_cast also gives nullptr if the pushed top page is not a MainExamView.
    MainExamView* openExamList() {
        if (!fixture.openSignInPage()) {
            return nullptr;
        }
        if (!awaitTask(fixture.harness->auth().signInWithEmail(SignInFixture::kCompleteUser,
                                                               SignInFixture::kPassword))) {
            return nullptr;
        }
        // The sign-in page leaves for the tab shell with the stack cleared; open on top of it.
        Navigator& navigator = fixture.harness->navigator();
        if (!QTest::qWaitFor([&] { return isTabShellAlone(navigator); }, 10000) ||
            !dismissFlashBanner(navigator)) {
            return nullptr;
        }
        navigator.pushNamed(AppRoutes::exam);
        return qobject_cast<MainExamView*>(fixture.harness->navigator().topPage());
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }
    // fixture.proxy is cleared before m_proxy is destroyed, so the fixture never keeps a pointer
    // to a deleted proxy.
    void cleanup() {
        fixture.close();
        fixture.proxy = nullptr;
        m_proxy.reset();
        // Each test signs in from a new device; the two-device limit must not refuse the next.
        if (fixture.service) {
            fixture.service->revokeAllSessions();
        }
    }

    // GradedSubmissions::from skips ungraded tries, drops tries whose exam is not in the list, and
    // orders the rest newest first. For the first row, b has no grade, so c (March) comes before a
    // (January). anyGraded counts any graded try, even one whose exam is missing, so "every exam
    // missing" is true with no cards.
    void gradedTriesNewestFirstWithTheirExam_data() {
        QTest::addColumn<QList<ExamSubmissionModel>>("tries");
        QTest::addColumn<bool>("anyGraded");
        QTest::addColumn<QStringList>("shown"); // submission ids in row order
        const QString older = QStringLiteral("2025-01-01T00:00:00Z");
        const QString newer = QStringLiteral("2025-03-01T00:00:00Z");
        QTest::newRow("one without a grade")
            << QList{tryOf("a", "1", "PASS", older), tryOf("b", "1", "", newer),
                     tryOf("c", "2", "FAIL", newer)}
            << true << QStringList{"c", "a"};
        QTest::newRow("exam no longer listed")
            << QList{tryOf("a", "1", "PASS", older), tryOf("b", "99", "PASS", newer)} << true
            << QStringList{"a"};
        QTest::newRow("every exam missing")
            << QList{tryOf("b", "99", "PASS", newer)} << true << QStringList{};
        QTest::newRow("nothing graded")
            << QList{tryOf("b", "1", "", newer)} << false << QStringList{};
    }

    void gradedTriesNewestFirstWithTheirExam() {
        QFETCH(QList<ExamSubmissionModel>, tries);
        QFETCH(bool, anyGraded);
        QFETCH(QStringList, shown);
        const GradedSubmissions graded =
            GradedSubmissions::from({examWithId("1"), examWithId("2")}, tries);
        QCOMPARE(graded.anyGraded, anyGraded);
        QStringList ids;
        for (const auto& [exam, submission] : graded.cards) {
            // Each card must pair a submission with its own exam, never with a neighbour's.
            QCOMPARE(exam.examId, submission.examId);
            ids << submission.examSubmissionId;
        }
        QCOMPARE(ids, shown);
    }

    void sectionsShowTheMajorsExamsAndResults() {
        MainExamView* page = openExamList();
        QVERIFY(page);
        QTRY_VERIFY(section(page, QStringLiteral("Sudah dikerjakan")));
        // The section can appear before the provider stops loading; comparing earlier could see a
        // partial list.
        QTRY_VERIFY(!fixture.harness->state().read<ExamProvider>().isLoading());
        QCOMPARE(sectionTitles(page), (QStringList{"Rekomendasi Latihan", "Sudah dikerjakan"}));
        // The demo student failed Algoritma after passing Basis Data: the newer try first.
        QCOMPARE(cardNames(section(page, QStringLiteral("Sudah dikerjakan"))),
                 (QStringList{"Try Out Algoritma dan Pemrograman", "Try Out Basis Data"}));
        QVERIFY(cardNames(section(page, QStringLiteral("Rekomendasi Latihan")))
                    .contains(QStringLiteral("Try Out Basis Data")));
        saveScreenshot(fixture.harness->window(), QStringLiteral("exam_list"));
    }

    void deletingAResultRemovesItsCard() {
        MainExamView* page = openExamList();
        QVERIFY(page);
        // The ternary yields 0 while the section is absent, so the poll never dereferences a null
        // section.
        QTRY_COMPARE(section(page, QStringLiteral("Sudah dikerjakan"))
                         ? section(page, QStringLiteral("Sudah dikerjakan"))->cards().size()
                         : 0,
                     2);
        // The first card is the newest try, Algoritma, and its menu's only action is delete, so
        // after confirming only Basis Data remains.
        auto* card = qobject_cast<ExamCard*>(
            section(page, QStringLiteral("Sudah dikerjakan"))->cards().first());
        card->menuButton()->menu()->actions().first()->trigger();
        QTRY_VERIFY(fixture.harness->window()->findChild<AlertDialogWidget*>());
        auto* dialog = fixture.harness->window()->findChild<AlertDialogWidget*>();
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Hapus"));
        press(dialog->confirmButton());
        QTRY_COMPARE(cardNames(section(page, QStringLiteral("Sudah dikerjakan"))),
                     QStringList{"Try Out Basis Data"});
    }

    // A delete the service turns down is said on the window, and the reload it starts does not
    // wipe the sentence; the card stays, as the service still holds the try.
    void aFailedDeleteSaysWhyAndKeepsTheCard_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("not found")
            << 404 << "Gagal menghapus riwayat: Data yang diminta tidak ditemukan.";
        QTest::newRow("service error")
            << 500
            << "Gagal menghapus riwayat: Layanan sedang bermasalah. Coba lagi beberapa saat lagi.";
    }
    void aFailedDeleteSaysWhyAndKeepsTheCard() {
        QFETCH(int, status);
        QFETCH(QString, text);
        // The proxy is started and handed to the fixture before sign-in, so all of the app's
        // traffic passes through it.
        m_proxy = std::make_unique<FaultProxy>();
        QVERIFY(m_proxy->start(*fixture.service));
        fixture.proxy = m_proxy.get();
        MainExamView* page = openExamList();
        QVERIFY(page);
        const QString done = QStringLiteral("Sudah dikerjakan");
        // The service is shared by the tests: an earlier one may have deleted a result.
        QTRY_VERIFY(section(page, done) && !section(page, done)->cards().isEmpty());
        QTRY_VERIFY(!fixture.harness->state().read<ExamProvider>().isLoading());
        const QStringList before = cardNames(section(page, done));
        // The rule is added only after the lists have loaded, so just the delete request is
        // refused, with the given status.
        m_proxy->add(FaultRule::answer("DELETE", "/api/exam-submission/delete/*", status,
                                       R"({"message":"Submission tidak dapat dihapus"})"));

        auto* card = qobject_cast<ExamCard*>(section(page, done)->cards().first());
        card->menuButton()->menu()->actions().first()->trigger();
        QTRY_VERIFY(fixture.harness->window()->findChild<AlertDialogWidget*>());
        SnackBarHost& snackBars = fixture.harness->app().scope().snackBars();
        // The spy is attached before confirming so it catches the single snack bar; its arguments
        // are the text and the colour.
        QSignalSpy said(&snackBars, &SnackBarHost::shown);
        const QString submissionsPath = QStringLiteral("/api/exam-submission/findByUserId/*");
        // The submissions load count before the delete is taken so the reload the delete starts
        // can be detected.
        const int loadsBefore = m_proxy->requestCount("GET", submissionsPath);
        press(fixture.harness->window()->findChild<AlertDialogWidget*>()->confirmButton());
        QTRY_COMPARE(said.count(), 1);
        QCOMPARE(said.first().at(0).toString(), text);
        QCOMPARE(said.first().at(1).value<QColor>(), QColor(0xFFF44336));
        // Exactly one DELETE reached the proxy, so the failure was not retried.
        QCOMPARE(m_proxy->requestCount("DELETE", "/api/exam-submission/delete/*"), 1);

        // The reload after it ends with the lists as the service holds them, the sentence still
        // on screen and no list failure in its place.
        QTRY_VERIFY(m_proxy->requestCount("GET", submissionsPath) > loadsBefore);
        // The provider is checked again once the client is quiet, so a request started late has
        // also finished.
        QVERIFY(waitClientQuiet());
        QTRY_VERIFY(!fixture.harness->state().read<ExamProvider>().isLoading());
        QVERIFY(!fixture.harness->state().read<ExamProvider>().errorMessage().has_value());
        QTRY_COMPARE(cardNames(section(page, done)), before);
        // The snack bar still shows the delete failure after the reload, not an empty or
        // list-failure text.
        QCOMPARE(snackBars.currentText(), text);
    }

    // Loading, failed and empty are kept apart, and a failed reload keeps the rows it had. Each
    // failure offers "Coba Lagi", which loads that list alone and brings the rows back.
    void loadingFailedAndEmptyAreToldApart_data() {
        QTest::addColumn<QString>("failing"); // the list path that fails, "" for none
        QTest::addColumn<bool>("afterAGoodLoad");
        QTest::addColumn<bool>("noExams");  // the service answers an empty exam list
        QTest::addColumn<QString>("shown"); // "rows", "error", "empty"
        QTest::addColumn<QString>("sentence");
        const QString exams = QStringLiteral("/api/exam/findByMajorId/*");
        const QString submissions = QStringLiteral("/api/exam-submission/findByUserId/*");
        const QString examsFailed =
            QStringLiteral("Gagal memuat latihan: Layanan sedang bermasalah. Coba lagi beberapa "
                           "saat lagi.");
        QTest::newRow("first load fails") << exams << false << false << "error" << examsFailed;
        QTest::newRow("reload fails after a good load")
            << exams << true << false << "rows" << examsFailed;
        QTest::newRow("submissions fail after a good load")
            << submissions << true << false << "rows"
            << QStringLiteral("Gagal memuat riwayat pengerjaan: Layanan sedang bermasalah. Coba "
                              "lagi beberapa saat lagi.");
        QTest::newRow("good load with nothing") << "" << false << true << "empty"
                                                << "";
        QTest::newRow("good load with rows") << "" << false << false << "rows"
                                             << "";
    }
    void loadingFailedAndEmptyAreToldApart() {
        QFETCH(QString, failing);
        QFETCH(bool, afterAGoodLoad);
        QFETCH(bool, noExams);
        QFETCH(QString, shown);
        QFETCH(QString, sentence);
        m_proxy = std::make_unique<FaultProxy>();
        QVERIFY(m_proxy->start(*fixture.service));
        fixture.proxy = m_proxy.get();
        const QString examsPath = QStringLiteral("/api/exam/findByMajorId/*");
        // The first load is held where the service's own answer is the one wanted.
        const bool holdFirst = !noExams && (failing.isEmpty() || afterAGoodLoad);
        if (holdFirst) {
            // once() holds only the first exam-list request; later ones pass through.
            m_proxy->add(FaultRule::holdReply("GET", examsPath).once());
        }
        if (noExams) {
            // This rule answers every exam-list request with an empty data array.
            m_proxy->add(FaultRule::answer("GET", examsPath, 200, R"({"data":[],"message":"OK"})"));
        }
        // Adds a 503 for the failing path; in the after-a-good-load rows it is added only once the
        // first load has shown its sections.
        const auto fail = [&] {
            return m_proxy->add(
                FaultRule::answer("GET", failing, 503, R"({"message":"Layanan turun"})"));
        };
        if (!failing.isEmpty() && !afterAGoodLoad) {
            fail();
        }
        MainExamView* page = openExamList();
        QVERIFY(page);
        ExamProvider& exams = fixture.harness->state().read<ExamProvider>();

        if (holdFirst) {
            // Still loading: a spinner, never "nothing there".
            QTRY_COMPARE(m_proxy->heldReplyCount(), 1);
            QTRY_VERIFY(page->findChild<RetryMessageView*>(QStringLiteral("examListLoading")));
            QVERIFY(!page->findChild<EmptyStateView*>());
            // Releasing the held reply lets the service's own answer finish the first load.
            m_proxy->releaseReplies();
        }
        if (afterAGoodLoad) {
            QTRY_VERIFY(section(page, QStringLiteral("Sudah dikerjakan")));
            QTRY_VERIFY(!exams.isListLoading());
            fail();
            // Starts the reload through the page's PullToRefreshArea, now with the failure rule in
            // place.
            QMetaObject::invokeMethod(page,
                                      [page] { page->findChild<PullToRefreshArea*>()->refresh(); });
        }
        // The provider is waited on both before and after the client is quiet, so a request
        // started after the first check is also done.
        QTRY_VERIFY(!exams.isListLoading());
        QVERIFY(waitClientQuiet());
        QTRY_VERIFY(!exams.isListLoading());

        auto* failure = page->findChild<RetryMessageView*>(QStringLiteral("examListError"));
        // The error view appears exactly when a sentence is expected, the empty view only for
        // "empty", and sections only for "rows". The loading view never remains.
        QCOMPARE(failure != nullptr, !sentence.isEmpty());
        QCOMPARE(page->findChild<EmptyStateView*>() != nullptr, shown == "empty");
        QCOMPARE(!page->findChildren<CardRowSection*>().isEmpty(), shown == "rows");
        QVERIFY(!page->findChild<RetryMessageView*>(QStringLiteral("examListLoading")));
        if (afterAGoodLoad) {
            // Nothing that was shown goes because of the failure.
            QVERIFY(section(page, QStringLiteral("Rekomendasi Latihan")));
            QVERIFY(section(page, QStringLiteral("Sudah dikerjakan")));
        }
        // Rows that expect no failure end here.
        if (!failure) {
            return;
        }
        QCOMPARE(failure->text(), sentence);
        // The provider holds the same sentence the error view shows.
        QCOMPARE(exams.errorMessage(), std::optional(sentence));

        // "Coba Lagi" loads that list alone; the service answers again and the rows come back.
        m_proxy->clearRules();
        // otherPath is the list that did not fail. Its request count must stay unchanged, proving
        // the retry loads the failed list alone.
        const QString otherPath = failing == examsPath
                                      ? QStringLiteral("/api/exam-submission/findByUserId/*")
                                      : examsPath;
        const int otherLoads = m_proxy->requestCount("GET", otherPath);
        const int ownLoads = m_proxy->requestCount("GET", failing);
        QVERIFY(failure->retryButton());
        press(failure->retryButton());
        // Exactly one new request goes to the failed list.
        QTRY_COMPARE(m_proxy->requestCount("GET", failing), ownLoads + 1);
        QTRY_VERIFY(!exams.isListLoading());
        QTRY_VERIFY(!page->findChild<RetryMessageView*>(QStringLiteral("examListError")));
        QCOMPARE(m_proxy->requestCount("GET", otherPath), otherLoads);
        QTRY_VERIFY(section(page, QStringLiteral("Rekomendasi Latihan")));
        QTRY_VERIFY(section(page, QStringLiteral("Sudah dikerjakan")));
        // A successful retry clears the provider's error message.
        QVERIFY(!exams.errorMessage().has_value());
    }
};

QTEST_MAIN(ExamListPageTest)
#include "tst_exam_list_page.moc"
