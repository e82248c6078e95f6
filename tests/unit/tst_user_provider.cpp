// The account state over a scripted repository, and its registration, which keeps it across a
// sign-out.
#include "app_state.h"
#include "core/async/wakeup.h"
#include "core/errors/app_exception.h"
#include "core/network/api_client.h"
#include "core/storage/data_folder.h"
#include "core/storage/preferences.h"
#include "platform/secure_store_in_memory.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/user_provider.h"
#include "support/await_task.h"
#include "support/fake_user_repository.h"
#include "support/reply_body_log.h"
#include "support/task_probe.h"
#include "support/test_http_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace velora;
using velora::test::FakeUserRepository;

namespace {

// The preference key for stored read marks. init removes it, so each test starts with no marks.
const QString kMarksKey = QStringLiteral("read_notification_ids");

// Builds a notification with fixed title and times. Only the id differs from one item to the next.
NotificationModel notification(const QString& id) {
    NotificationModel n;
    n.notificationId = id;
    n.notificationTitle = QStringLiteral("News");
    n.createdAt = QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC);
    n.updatedAt = n.createdAt;
    return n;
}

QList<NotificationModel> notifications(const QStringList& ids) {
    QList<NotificationModel> list;
    for (const QString& id : ids) {
        list.append(notification(id));
    }
    return list;
}

// Turns a list into its ids, so one QStringList comparison checks both content and order.
QStringList idsOf(const QList<NotificationModel>& list) {
    QStringList ids;
    for (const NotificationModel& n : list) {
        ids.append(n.notificationId);
    }
    return ids;
}

// userId is always 42 whatever name is passed. Tests tell loads apart by fullName.
UserDetailModel detail(const QString& name) {
    UserDetailModel d;
    d.userId = QStringLiteral("42");
    d.fullName = name;
    return d;
}

PrivacyPolicyModel privacy(const QString& text) {
    PrivacyPolicyModel p;
    p.privacyText = text;
    p.isActive = true;
    return p;
}

TermAndConditionModel terms(const QString& text) {
    TermAndConditionModel t;
    t.termText = text;
    t.isActive = true;
    return t;
}

// Holds the notification load until `release` is woken.
class HeldNotificationsRepository : public FakeUserRepository {
public:
    // The held load stays suspended until the test wakes this, so the provider is still loading in
    // between.
    Wakeup release;
    QCoro::Task<QList<NotificationModel>> getNotifications() override {
        co_await release;
        co_return notifications({"A"});
    }
};

// Holds one profile or notification load until `release` is woken; it then fails when `fails`.
class HeldAccountRepository : public FakeUserRepository {
public:
    Wakeup release;
    // Set before the load starts. It decides whether the released load throws or returns.
    bool fails = false;
    QCoro::Task<UserDetailModel> fetchUserDetail(QString) override {
        co_await release;
        if (fails) {
            // This is thrown only after release. By then the session has already ended or changed,
            // or the provider is gone.
            throw AppException(QStringLiteral("Gagal memuat data pengguna: late"));
        }
        co_return detail(QStringLiteral("Late"));
    }
    QCoro::Task<QList<NotificationModel>> getNotifications() override {
        co_await release;
        if (fails) {
            throw AppException(QStringLiteral("Gagal memuat daftar notifikasi: late"));
        }
        co_return notifications({"late"});
    }
};

// True once `task` has ended without failing.
QCoro::Task<bool> ended(QCoro::Task<> task) {
    // If the task throws, this coroutine throws too instead of returning true, so TaskProbe can
    // tell success from failure.
    co_await std::move(task);
    co_return true;
}

// What happens to the session (or the provider) while a load is held.
enum class Meanwhile { SessionEnds, SessionChanges, ProviderCloses };

// Returns an empty optional when nothing is stored under the key. The sign-out test uses this to
// see that the marks were removed.
std::optional<QStringList> storedMarks() {
    return Preferences::instance().getStringList(kMarksKey);
}

} // namespace

// Registers Meanwhile with Qt's meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(Meanwhile)

class UserProviderTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataDir;
    // The provider is given *m_repository, so cleanup resets the provider before the repository.
    std::unique_ptr<FakeUserRepository> m_repository;
    // The provider's own client: the fakes send nothing, so it only tells sessions apart.
    ApiClient m_client{
        ApiClientOptions{QStringLiteral("http://127.0.0.1:9/api/"), QStringLiteral("key")}};
    std::unique_ptr<UserProvider> m_provider;

    // Whether the provider showed loading when the repository was asked.
    bool m_loadingAtCall = false;
    // Called from inside the fake repository's callbacks, so it records isLoading at the moment
    // the repository is asked, not afterwards.
    void noteLoading() { m_loadingAtCall = m_provider->isLoading(); }

    // Leaves `errorMessage` set to a known text through a failing profile load.
    void setKnownError() {
        // Makes the next profile load throw so the provider keeps this text. Tests call this
        // first, then check whether a later step clears the text or keeps it.
        m_repository->onFetchUserDetail = [](const QString&) -> UserDetailModel {
            throw AppException(QStringLiteral("Gagal memuat data pengguna: x"));
        };
        awaitTask(m_provider->fetchUserDetail("42"));
        QCOMPARE(m_provider->errorMessage(),
                 std::optional<QString>("Gagal memuat data pengguna: x"));
    }

private slots:
    void initTestCase() {
        showReplyBodiesInLog();
        QVERIFY(m_dataDir.isValid());
        // All tests share this temporary data folder. Preferences is reset so its instance is
        // created inside the folder.
        DataFolder::setOverride(m_dataDir.path());
        Preferences::reset();
    }
    void init() {
        // Only the marks are removed between tests. The rest of the folder's preferences carries
        // over.
        Preferences::instance().remove(kMarksKey);
        m_repository = std::make_unique<FakeUserRepository>();
        m_provider = std::make_unique<UserProvider>(*m_repository, m_client);
        m_loadingAtCall = false;
    }
    void cleanup() {
        m_provider.reset();
        m_repository.reset();
    }

    void startsEmpty() {
        QVERIFY(!m_provider->userDetail());
        QVERIFY(!m_provider->userCheckPass());
        QVERIFY(m_provider->privacyPolicies().isEmpty());
        QVERIFY(m_provider->termAndConditions().isEmpty());
        QVERIFY(!m_provider->isLoading());
        QVERIFY(!m_provider->errorMessage());
        QVERIFY(!m_provider->userDetailFailure());
        QVERIFY(!m_provider->notificationsFailure());
        QVERIFY(m_provider->notifications().isEmpty());
        QVERIFY(m_provider->readNotificationIds().isEmpty());
    }

    void fetchUserDetailStoresOrDropsTheProfile() {
        // Starts from a known error, so the checks can see that a successful load clears it.
        setKnownError();
        QSignalSpy changes(m_provider.get(), &ChangeNotifier::changed);
        m_repository->onFetchUserDetail = [this](const QString& userId) {
            noteLoading();
            return detail(userId == "42" ? "Siti" : "?");
        };
        awaitTask(m_provider->fetchUserDetail("42"));
        // Loading was already on when the repository was asked.
        QVERIFY(m_loadingAtCall);
        // One successful load emits exactly two changed signals. The failed load below brings the
        // total to 4.
        QCOMPARE(changes.count(), 2);
        QVERIFY(!m_provider->isLoading());
        QCOMPARE(m_provider->userDetail()->fullName, QStringLiteral("Siti"));
        QVERIFY(!m_provider->errorMessage());
        QVERIFY(!m_provider->userDetailFailure());

        // A later failure for the same student keeps the profile and says why, and goes no
        // further than the error text.
        m_repository->onFetchUserDetail = [](const QString&) -> UserDetailModel {
            throw AppException(QStringLiteral("Gagal memuat data pengguna: gone"));
        };
        // The same id 42 fails, so the earlier profile stays and the failure text is set in two
        // places.
        awaitTask(m_provider->fetchUserDetail("42"));
        QCOMPARE(changes.count(), 4);
        QVERIFY(m_provider->userDetail());
        QCOMPARE(m_provider->userDetail()->fullName, QStringLiteral("Siti"));
        QCOMPARE(m_provider->errorMessage(),
                 std::optional<QString>("Gagal memuat data pengguna: gone"));
        QCOMPARE(m_provider->userDetailFailure(),
                 std::optional<QString>("Gagal memuat data pengguna: gone"));
        QVERIFY(!m_provider->isLoading());

        // Another student's failed load leaves no one's profile.
        awaitTask(m_provider->fetchUserDetail("7"));
        // Id 7 belongs to a different student. Its failure drops the profile that was stored for
        // 42, while the failure text remains.
        QVERIFY(!m_provider->userDetail());
        QCOMPARE(m_provider->userDetailFailure(),
                 std::optional<QString>("Gagal memuat data pengguna: gone"));

        // A success ends the failure.
        m_repository->onFetchUserDetail = [](const QString&) { return detail("Siti"); };
        // A successful load for 42 clears userDetailFailure and stores a profile again.
        awaitTask(m_provider->fetchUserDetail("42"));
        QVERIFY(m_provider->userDetail());
        QVERIFY(!m_provider->userDetailFailure());
    }

    void readAndUnreadLists_data() {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("marksStored");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<QStringList>("unread");
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<QStringList>("readIds"); // the set as kept

        const QStringList abc{"A", "B", "C"};
        // Trace with A, B, C and stored mark B: unread keeps list order A, C, read holds B, and
        // the kept set is B.
        QTest::newRow("marks [B]") << abc << true << QStringList{"B"} << QStringList{"A", "C"}
                                   << QStringList{"B"} << QStringList{"B"};
        QTest::newRow("no stored marks")
            << abc << false << QStringList{} << abc << QStringList{} << QStringList{};
        // The read list follows the notifications' order, A then C, while readIds keeps the stored
        // order C, A.
        QTest::newRow("read in list order")
            << abc << true << QStringList{"C", "A"} << QStringList{"B"} << QStringList{"A", "C"}
            << QStringList{"C", "A"};
        // B is stored twice, yet the kept set is B, A, and the read list holds each of A and B
        // once.
        QTest::newRow("repeated marks count once")
            << abc << true << QStringList{"B", "B", "A"} << QStringList{"C"}
            << QStringList{"A", "B"} << QStringList{"B", "A"};
        // Z matches no notification, so all three stay unread, but Z is still kept in the set.
        QTest::newRow("marks of gone notifications stay")
            << abc << true << QStringList{"Z"} << abc << QStringList{} << QStringList{"Z"};
        // An empty id counts as read only when the empty string itself is among the marks.
        QTest::newRow("empty id unread without its mark")
            << QStringList{"", "A"} << true << QStringList{"A"} << QStringList{""}
            << QStringList{"A"} << QStringList{"A"};
        QTest::newRow("empty id read with its mark")
            << QStringList{"", "A"} << true << QStringList{"", "B"} << QStringList{"A"}
            << QStringList{""} << QStringList{"", "B"};
    }
    void readAndUnreadLists() {
        QFETCH(QStringList, ids);
        QFETCH(bool, marksStored);
        QFETCH(QStringList, marks);
        QFETCH(QStringList, unread);
        QFETCH(QStringList, read);
        QFETCH(QStringList, readIds);
        if (marksStored) {
            Preferences::instance().setStringList(kMarksKey, marks);
        }
        m_repository->onGetNotifications = [this, ids] {
            noteLoading();
            return notifications(ids);
        };
        QSignalSpy changes(m_provider.get(), &ChangeNotifier::changed);
        awaitTask(m_provider->fetchNotifications());
        QVERIFY(m_loadingAtCall);
        // A notification load also emits changed twice, the same as the profile load.
        QCOMPARE(changes.count(), 2);
        QVERIFY(!m_provider->isLoading());
        QCOMPARE(idsOf(m_provider->notifications()), ids);
        QCOMPARE(idsOf(m_provider->unreadNotifications()), unread);
        QCOMPARE(idsOf(m_provider->readNotifications()), read);
        // readIds is the set as loaded from the preference, not only the marks that match the
        // list.
        QCOMPARE(m_provider->readNotificationIds(), readIds);
    }

    void markAsReadWritesOnlyNewMarks() {
        Preferences::instance().setStringList(kMarksKey, {"B"});
        m_repository->onGetNotifications = [] { return notifications({"A", "B", "C"}); };
        awaitTask(m_provider->fetchNotifications());
        // A different stored value shows whether a mark is written.
        Preferences::instance().setStringList(kMarksKey, {"X"});
        QSignalSpy changes(m_provider.get(), &ChangeNotifier::changed);

        // B is already in the provider's set, so marking it again neither notifies nor writes.
        m_provider->markAsRead("B");
        QCOMPARE(changes.count(), 0);
        QCOMPARE(storedMarks(), std::optional<QStringList>(QStringList{"X"}));

        m_provider->markAsRead("C");
        QCOMPARE(changes.count(), 1);
        QCOMPARE(idsOf(m_provider->unreadNotifications()), QStringList{"A"});
        QCOMPARE(idsOf(m_provider->readNotifications()), (QStringList{"B", "C"}));
        // The write stores the provider's in-memory set B, C, not the X put into the file. The
        // file is not read again before the write.
        QCOMPARE(storedMarks(), std::optional<QStringList>(QStringList{"B", "C"}));
    }

    void failingFetchKeepsListMarksAndError() {
        Preferences::instance().setStringList(kMarksKey, {"B"});
        m_repository->onGetNotifications = [] { return notifications({"A", "B", "C"}); };
        awaitTask(m_provider->fetchNotifications());
        setKnownError();

        // The stored marks change to A before the failing fetch. readIds still being B below shows
        // that a failed fetch does not read the marks again.
        Preferences::instance().setStringList(kMarksKey, {"A"});
        m_repository->onGetNotifications = []() -> QList<NotificationModel> {
            throw AppException(QStringLiteral("Gagal memuat daftar notifikasi: x"));
        };
        QSignalSpy changes(m_provider.get(), &ChangeNotifier::changed);
        awaitTask(m_provider->fetchNotifications());
        QCOMPARE(changes.count(), 2);
        QVERIFY(!m_provider->isLoading());
        QCOMPARE(idsOf(m_provider->notifications()), (QStringList{"A", "B", "C"}));
        QCOMPARE(m_provider->readNotificationIds(), QStringList{"B"});
        // errorMessage still holds the profile error from setKnownError. A notification failure
        // goes to notificationsFailure instead.
        QCOMPARE(m_provider->errorMessage(),
                 std::optional<QString>("Gagal memuat data pengguna: x"));
        // Said apart, so that the list is not taken for all there is.
        QCOMPARE(m_provider->notificationsFailure(),
                 std::optional<QString>("Gagal memuat daftar notifikasi: x"));

        // A later successful load clears notificationsFailure and replaces the list.
        m_repository->onGetNotifications = [] { return notifications({"A"}); };
        awaitTask(m_provider->fetchNotifications());
        QVERIFY(!m_provider->notificationsFailure());
        QCOMPARE(idsOf(m_provider->notifications()), QStringList{"A"});
    }

    void aLoadEndingDoesNotHideAnotherUnderWay() {
        HeldNotificationsRepository repository;
        repository.onFetchUserDetail = [](const QString&) { return detail("Siti"); };
        UserProvider provider(repository, m_client);
        // Not awaited. The notification load stays suspended on release while the profile load
        // runs to its end.
        QCoro::Task<> held = provider.fetchNotifications();
        QVERIFY(provider.isLoading());
        awaitTask(provider.fetchUserDetail("42"));
        // Still loading after the profile load has finished, because the notification load has not
        // ended yet.
        QVERIFY(provider.isLoading());
        repository.release.wake();
        awaitTask(std::move(held));
        // Loading clears only once the last load under way has ended.
        QVERIFY(!provider.isLoading());
        QCOMPARE(idsOf(provider.notifications()), QStringList{"A"});
    }

    // The profile and the notifications are the student's: what comes back under another
    // session is dropped; a failure under a session that only ended keeps its text (it may be
    // what ended it); a provider closed meanwhile is not touched.
    void aLateLoadLandsOnlyInItsOwnSession_data() {
        QTest::addColumn<bool>("profile"); // or the notifications
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("lands");
        // Each case runs for both loads, giving six rows with profile true and six with it false.
        for (const bool profile : {true, false}) {
            const char* load = profile ? "profile" : "notifications";
            QTest::addRow("%s, other session", load)
                << profile << Meanwhile::SessionChanges << false << false;
            QTest::addRow("%s, session ended", load)
                << profile << Meanwhile::SessionEnds << false << false;
            QTest::addRow("%s failing, other session", load)
                << profile << Meanwhile::SessionChanges << true << false;
            // The only row where the load lands: a failing load under a session that has merely
            // ended keeps its failure text.
            QTest::addRow("%s failing, session ended", load)
                << profile << Meanwhile::SessionEnds << true << true;
            QTest::addRow("%s, provider closed", load)
                << profile << Meanwhile::ProviderCloses << false << false;
            QTest::addRow("%s failing, provider closed", load)
                << profile << Meanwhile::ProviderCloses << true << false;
        }
    }
    void aLateLoadLandsOnlyInItsOwnSession() {
        QFETCH(bool, profile);
        QFETCH(Meanwhile, meanwhile);
        QFETCH(bool, fails);
        QFETCH(bool, lands);
        // A local client whose token stands for the session. clearToken ends the session; setToken
        // with another value changes it.
        ApiClient client(
            ApiClientOptions{QStringLiteral("http://127.0.0.1:9/api/"), QStringLiteral("key")});
        client.setToken(QStringLiteral("first"));
        HeldAccountRepository repository;
        repository.fails = fails;
        auto provider = std::make_unique<UserProvider>(repository, client);
        // TaskProbe over ended() shows whether the load's task finished and whether it threw.
        TaskProbe<bool> load(
            ended(profile ? provider->fetchUserDetail("42") : provider->fetchNotifications()));
        QVERIFY(provider->isLoading());
        switch (meanwhile) {
        case Meanwhile::SessionEnds:
            client.clearToken();
            break;
        case Meanwhile::SessionChanges:
            client.setToken(QStringLiteral("second"));
            break;
        case Meanwhile::ProviderCloses:
            // Destroys the provider while its load is suspended. Release then resumes that load
            // with its provider gone.
            provider.reset();
            break;
        }
        repository.release.wake();
        QVERIFY(load.waitDone());
        // In every row the load's task completes without throwing, including the rows where the
        // repository throws.
        QVERIFY(load.succeeded()); // never fails to the caller
        // With the provider closed, only the task's own ending is checked.
        if (!provider) {
            return;
        }
        QVERIFY(!provider->isLoading());
        const std::optional<QString> failure =
            profile ? provider->userDetailFailure() : provider->notificationsFailure();
        // For example, the failing, session-ended row has lands and fails both true, so the
        // failure text is there. Every other row has none.
        QCOMPARE(failure.has_value(), lands && fails);
        // errorMessage is set only for a profile failure that lands. A notification failure that
        // lands sets notificationsFailure alone.
        QCOMPARE(provider->errorMessage().has_value(), profile && lands && fails);
        // No row keeps a profile or a list: each success came back under another session, after
        // the session ended, or to a closed provider.
        QVERIFY(!provider->userDetail());
        QVERIFY(provider->notifications().isEmpty());
    }

    void passwordCheck() {
        QSignalSpy changes(m_provider.get(), &ChangeNotifier::changed);
        m_repository->onGetUserPass = [this](const QString&) {
            noteLoading();
            UserCheckPassModel check;
            check.password = QStringLiteral("********");
            return check;
        };
        awaitTask(m_provider->getUserPasswordCheck("42"));
        // Unlike the other loads, the password check does not turn loading on.
        QVERIFY(!m_loadingAtCall);
        // One changed signal, for the stored result.
        QCOMPARE(changes.count(), 1);
        QVERIFY(m_provider->userCheckPass()->hasPassword());
        // The repository is called once, with the user id that was passed.
        QCOMPARE(m_repository->calls, QStringList{"getUserPass 42"});
    }

    void passwordCheckFailures_data() {
        QTest::addColumn<bool>("transport");
        QTest::addColumn<QString>("text");
        QTest::newRow("repository message")
            << false << "Gagal cek password user: Gagal mengambil user password";
        QTest::newRow("transport failure")
            << true
            << "Gagal cek password user: Layanan sedang bermasalah. Coba lagi beberapa saat lagi.";
    }
    void passwordCheckFailures() {
        QFETCH(bool, transport);
        QFETCH(QString, text);
        m_repository->onGetUserPass = [transport](const QString&) -> UserCheckPassModel {
            if (transport) {
                // A transport failure with HTTP status 500 and an empty body.
                throw TransportFailure(TransportFailureKind::BadResponse, badResponseMessage(500),
                                       ApiReply{500, QJsonValue()});
            }
            throw AppException(QStringLiteral("Gagal mengambil user password"));
        };
        QSignalSpy changes(m_provider.get(), &ChangeNotifier::changed);
        try {
            awaitTask(m_provider->getUserPasswordCheck("42"));
            QFAIL("the check should fail");
        } catch (const AppException& error) {
            // Both failures reach the caller with the same prefix. The prefix is followed by the
            // repository's message or, for a transport failure, the message given for a bad
            // response.
            QCOMPARE(error.message(), text);
        }
        // On failure the password check emits nothing and sets no errorMessage.
        QCOMPARE(changes.count(), 0);
        QVERIFY(!m_provider->userCheckPass());
        QVERIFY(!m_provider->errorMessage());
    }

    // The failing operations share one pattern: loading and no error while they run; on
    // failure the error text is kept, a line is logged, the old list stays and the caller gets
    // the error after loading has been cleared.
    void failingOperations_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("log"); // the developer-log line, before the error's text
        QTest::newRow("privacy") << "privacy"
                                 << "Gagal Get Privacy Text";
        QTest::newRow("terms") << "terms"
                               << "Gagal Get Term and Condition Text";
        QTest::newRow("password") << "password"
                                  << "❌ Gagal Update Password Exception: boom";
        QTest::newRow("bug report") << "bug report"
                                    << "❌ Gagal Send Report Exception: boom";
    }
    void failingOperations() {
        QFETCH(QString, op);
        QFETCH(QString, log);
        // Flipped after the first run, so the same callbacks then throw boom.
        bool fail = false;
        auto check = [this, &fail] {
            noteLoading();
            // errorMessage is already clear when the repository is asked, so each operation clears
            // the earlier error as it starts.
            QVERIFY(!m_provider->errorMessage());
            if (fail) {
                throw AppException(QStringLiteral("boom"));
            }
        };
        m_repository->onGetPrivacyText = [&] {
            check();
            return QList<PrivacyPolicyModel>{privacy("v1")};
        };
        m_repository->onGetTermAndConditionText = [&] {
            check();
            return QList<TermAndConditionModel>{terms("v1")};
        };
        m_repository->onUpdatePassword = [&](const FakeUserRepository::PasswordCall&) { check(); };
        m_repository->onSendBugReport = [&](const UserBugReportModel& report) {
            check();
            return report;
        };
        // Each operation is run twice, once succeeding and once failing, through this one helper.
        auto run = [this, op]() -> QCoro::Task<> {
            if (op == "privacy") {
                return m_provider->getPrivacyText();
            }
            if (op == "terms") {
                return m_provider->getTermAndConditionText();
            }
            if (op == "password") {
                return m_provider->updatePassword("u-uuid", "baru123", false, "baru123");
            }
            return m_provider->sendBugReport(UserBugReportModel());
        };
        // Only privacy and terms keep a list. For password and bug report the text is empty in
        // both runs.
        auto listText = [this, op] {
            if (op == "privacy") {
                return m_provider->privacyPolicies().value(0).privacyText;
            }
            return op == "terms" ? m_provider->termAndConditions().value(0).termText : QString();
        };

        setKnownError();
        QSignalSpy changes(m_provider.get(), &ChangeNotifier::changed);
        // The first run succeeds and clears the known error set just above.
        awaitTask(run());
        QVERIFY(m_loadingAtCall);
        QCOMPARE(changes.count(), 2);
        QVERIFY(!m_provider->isLoading());
        QVERIFY(!m_provider->errorMessage());
        const QString listBefore = listText();

        fail = true;
        // Expects exactly this debug line; QTest fails the test if the line never comes.
        QTest::ignoreMessage(QtDebugMsg, qUtf8Printable(log));
        try {
            awaitTask(run());
            QFAIL("the operation should fail");
        } catch (const AppException& error) {
            QCOMPARE(error.message(), QStringLiteral("boom"));
            // Loading is already off by the time the caller sees the exception.
            QVERIFY(!m_provider->isLoading());
        }
        // Two more changed signals, four in total across the successful run and the failed one.
        QCOMPARE(changes.count(), 4);
        QCOMPARE(m_provider->errorMessage(), std::optional<QString>("boom"));
        // A failed run leaves the list from the successful run in place.
        QCOMPARE(listText(), listBefore);
    }

    void updatePasswordPassesItsArguments_data() {
        QTest::addColumn<bool>("withOld");
        QTest::newRow("forgotten password: reset, no old password") << false;
        QTest::newRow("change: old password as current") << true;
    }
    void updatePasswordPassesItsArguments() {
        QFETCH(bool, withOld);
        FakeUserRepository::PasswordCall seen;
        m_repository->onUpdatePassword = [&seen](const FakeUserRepository::PasswordCall& call) {
            seen = call;
        };
        if (withOld) {
            // Arguments in order: user uuid, the value the fake records as confirmation, the reset
            // flag, the new password, and then the optional current password.
            awaitTask(m_provider->updatePassword("u-uuid", "baru124", false, "baru123",
                                                 QStringLiteral("lama123")));
        } else {
            awaitTask(m_provider->updatePassword("u-uuid", "baru124", true, "baru123"));
        }
        QCOMPARE(seen.userUuid, QStringLiteral("u-uuid"));
        QCOMPARE(seen.confirmation, QStringLiteral("baru124"));
        QCOMPARE(seen.newPassword, QStringLiteral("baru123"));
        // reset follows the third argument, so it is true only in the forgotten-password row.
        QCOMPARE(seen.reset, !withOld);
        QCOMPARE(seen.currentPassword,
                 withOld ? std::optional<QString>("lama123") : std::optional<QString>());
    }

    void setRepositoryReplacesOnlyTheRepository() {
        m_repository->onGetNotifications = [] { return notifications({"A"}); };
        awaitTask(m_provider->fetchNotifications());
        FakeUserRepository other;
        other.onGetNotifications = [] { return notifications({"B"}); };
        QSignalSpy changes(m_provider.get(), &ChangeNotifier::changed);
        // Swapping the repository neither notifies nor clears the list already loaded.
        m_provider->setRepository(other);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(idsOf(m_provider->notifications()), QStringList{"A"});
        awaitTask(m_provider->fetchNotifications());
        QCOMPARE(idsOf(m_provider->notifications()), QStringList{"B"});
        // Each repository received exactly one call, so the fetch after the swap went only to the
        // new one.
        QCOMPARE(m_repository->calls, QStringList{"getNotifications"});
        QCOMPARE(other.calls, QStringList{"getNotifications"});
        // Points the provider back at m_repository before other goes out of scope at the end of
        // this test.
        m_provider->setRepository(*m_repository);
    }

    // The registered object over the real repository: a sign-out hands it the repository
    // again and changes nothing else; the stored marks are gone, the ones in memory stay until
    // the next load.
    void signOutKeepsTheAccountState() {
        TestHttpServer server;
        QVERIFY(server.listen());
        const QJsonObject detailJson{{"user_detail_id", "5"},
                                     {"user_id", "42"},
                                     {"full_name", "Siti"},
                                     {"created_at", "2025-01-06T08:00:00.000Z"},
                                     {"updated_at", "2025-01-06T08:00:00.000Z"}};
        const QJsonObject n1{{"notification_id", "1"},
                             {"created_at", "2025-03-05T10:00:00.000Z"},
                             {"updated_at", "2025-03-05T10:00:00.000Z"}};
        server.on("GET", "/api/user-detail/findByUserId/42",
                  TestHttpReply::json(200, QJsonObject{{"data", detailJson}}));
        server.on("GET", "/api/notification/getAll",
                  TestHttpReply::json(200, QJsonObject{{"data", QJsonArray{n1}}}));
        // Installs a client aimed at the local server, which answers the two routes set up above.
        ApiClient::install(std::make_unique<ApiClient>(
            ApiClientOptions{server.baseUrl() + "/api/", QStringLiteral("key")}));
        InMemorySecureStore secureStore;
        // The program's own host, built here over an in-memory secure store.
        std::unique_ptr<StateHost> host = createStateHost(secureStore);

        UserProvider& provider = host->read<UserProvider>();
        QCOMPARE(&provider.repository(), &host->read<UserRepository>());
        const auto& order = host->order();
        const auto at = [&order](const std::type_info& type) {
            // Gives a type's place in the host's creation order. std::find yields order.size() for
            // a type that is not there.
            return std::find(order.begin(), order.end(), std::type_index(type)) - order.begin();
        };
        QVERIFY(at(typeid(AuthProvider)) < at(typeid(UserRepository)));
        // UserRepository is created immediately before UserProvider, and AuthProvider is created
        // before both.
        QCOMPARE(at(typeid(UserRepository)) + 1, at(typeid(UserProvider)));

        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("getUserDetail response"));
        awaitTask(provider.fetchUserDetail("42"));
        awaitTask(provider.fetchNotifications());
        provider.markAsRead("1");
        // Marking notification 1 stores it in the preferences at once.
        QCOMPARE(storedMarks(), std::optional<QStringList>(QStringList{"1"}));

        QSignalSpy changes(&provider, &ChangeNotifier::changed);
        awaitTask(host->read<AuthProvider>().logoutGoogle(nullptr, true));
        // Keeps polling for up to 30 s until the stored marks have been removed.
        QVERIFY(QTest::qWaitFor([] { return !storedMarks(); }, 30000));
        // The provider did not notify during sign-out. It is still the same object, and it holds
        // the repository the host hands out.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(&host->read<UserProvider>(), &provider);
        QCOMPARE(&provider.repository(), &host->read<UserRepository>());
        QCOMPARE(provider.userDetail()->fullName, QStringLiteral("Siti"));
        QCOMPARE(idsOf(provider.notifications()), QStringList{"1"});
        QCOMPARE(provider.readNotificationIds(), QStringList{"1"});

        // The next load rebuilds the read set from the now empty store, so notification 1 is
        // unread again.
        awaitTask(provider.fetchNotifications());
        QVERIFY(provider.readNotificationIds().isEmpty());
        QCOMPARE(idsOf(provider.unreadNotifications()), QStringList{"1"});
        host.reset();
    }
};

QTEST_MAIN(UserProviderTest)
#include "tst_user_provider.moc"
