/*
 * Tests the profile tab inside the main shell through MainShellFixture. openProfile opens the
 * shell signed in, presses the fourth item of the bottom bar and waits up to 30 seconds for the
 * tab's content. One service is started for the whole run, and cleanup resets the fixture after
 * each test so the next starts again from a signed-in shell. The checks read the harness's shared
 * state, such as auth, the user and theme providers, preferences, the secure store and navigator
 * routes. headerRules drives a standalone ProfileHeader with no shell at all.
 */
#include "core/assets/asset_images.h"
#include "core/storage/preferences.h"
#include "data/models/user_model.h"
#include "features/main/widgets/bottom_navigation_bar.h"
#include "features/main/widgets/bottom_navigation_item.h"
#include "features/profile/profile_tab/views/profile_view.h"
#include "features/profile/profile_tab/widgets/profile_header.h"
#include "features/profile/profile_tab/widgets/setting_button.h"
#include "features/profile/profile_tab/widgets/sign_out_dialog.h"
#include "features/profile/profile_tab/widgets/switch_button.h"
#include "features/profile/profile_tab/widgets/toggle_switch.h"
#include "platform/window_manager.h"
#include "presentation/providers/user_provider.h"
#include "presentation/themes/theme_notifier.h"
#include "presentation/widgets/avatar_circle.h"
#include "presentation/widgets/dialog_action_button.h"
#include "support/main_shell_fixture.h"
#include "support/ui_driving.h"

#include <QTest>

using namespace velora;
using namespace velora::test;

// The profile tab of the shell against the development service: the header, the theme switch,
// the account entries, sign-out after the confirmation and closing the application.
class ProfileViewTest : public QObject {
    Q_OBJECT

    MainShellFixture fixture;

    // Valid only while the fixture's harness exists.
    Navigator& navigator() const { return fixture.harness->navigator(); }

    // Returns null when the shell fails to open, when the fourth tab is not a ProfileView, or when
    // content does not show within 30 seconds.
    ProfileView* openProfile() {
        if (!fixture.openMain(true)) {
            return nullptr;
        }
        press(fixture.mainView()->bottomBar()->item(3));
        auto* profile = qobject_cast<ProfileView*>(fixture.mainView()->currentPage());
        if (profile && QTest::qWaitFor([profile] { return profile->showsContent(); }, 30000)) {
            return profile;
        }
        return nullptr;
    }

private Q_SLOTS:
    // Runs once, so one service serves every test; the reset in cleanup is what separates the
    // tests.
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void cleanup() {
        QString error;
        QVERIFY2(fixture.reset(&error), qPrintable(error));
    }

    void headerShowsTheSignedInStudent() {
        ProfileView* profile = openProfile();
        QVERIFY(profile);
        ProfileHeader* header = profile->header();
        // The demo student has no Google name: the e-mail is the name, the e-mail line empty.
        QCOMPARE(header->nameText(), SignInFixture::kCompleteUser);
        QCOMPARE(header->emailText(), "");
        // The home tab has loaded the student's details.
        QTRY_COMPARE(header->dateOfBirthText(), "2003-04-17");
        QVERIFY(header->avatar()->showsLetter());
        // The letter and colour are fixed for the demo student's e-mail.
        QCOMPARE(header->avatar()->avatar().letter, "M");
        QCOMPARE(header->avatar()->avatar().background, LetterAvatar::kPalette.at(4));

        // The home page loads the details; the tab follows.
        UserProvider& user = fixture.harness->state().read<UserProvider>();
        // Fetching the details again must leave the date and the letter avatar unchanged.
        awaitTask(user.fetchUserDetail(fixture.harness->auth().user()->userId));
        QTRY_COMPARE(header->dateOfBirthText(), "2003-04-17");
        QVERIFY(header->avatar()->showsLetter());
    }

    void headerRules_data() {
        QTest::addColumn<bool>("signedIn");
        // "-" means googleName is never set, which differs from the set-but-empty "" in the last
        // row.
        QTest::addColumn<QString>("googleName"); // "-" for none
        QTest::addColumn<QDate>("dateOfBirth");  // null: no details
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("date");
        // Signed out: empty name and e-mail, "-" for the date, and "?" as the avatar letter.
        QTest::newRow("nobody") << false << "-" << QDate() << ""
                                << ""
                                << "-";
        QTest::newRow("no Google name") << true << "-" << QDate() << "ani@velora.id"
                                        << ""
                                        << "-";
        QTest::newRow("Google name") << true << "Ani" << QDate(2001, 3, 9) << "Ani"
                                     << "ani@velora.id"
                                     << "2001-03-09";
        // A Google name that is set but empty is not replaced by the e-mail: the name line stays
        // empty and the e-mail is shown.
        QTest::newRow("empty Google name") << true << "" << QDate() << ""
                                           << "ani@velora.id"
                                           << "-";
    }
    void headerRules() {
        QFETCH(bool, signedIn);
        QFETCH(QString, googleName);
        QFETCH(QDate, dateOfBirth);
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, date);
        User user;
        user.email = "ani@velora.id";
        if (googleName != "-") {
            user.googleName = googleName;
        }
        UserDetail detail;
        // With a null QDate this date is invalid, but the detail is then passed as null anyway.
        detail.dateOfBirth = QDateTime(dateOfBirth, QTime(0, 0), Qt::UTC);
        ProfileHeader header;
        // Null pointers stand for being signed out and for having no details.
        header.showUser(signedIn ? &user : nullptr, dateOfBirth.isValid() ? &detail : nullptr);
        QCOMPARE(header.nameText(), name);
        QCOMPARE(header.emailText(), email);
        QCOMPARE(header.dateOfBirthText(), date);
        // The letter is "A" in every signed-in row, even when the name line is empty.
        QCOMPARE(header.avatar()->avatar().letter, signedIn ? "A" : "?");
    }

    void skeletonWhileTheSessionLoads() {
        ProfileView* profile = openProfile();
        QVERIFY(profile);
        // Any session step sets the loading flag at once; a code request is a harmless one.
        QCoro::Task<void> step = fixture.harness->auth().sendForgotPasswordOtp("81234567890");
        QVERIFY(fixture.harness->auth().isLoading());
        QVERIFY(!profile->showsContent());
        // While the skeleton shows, the header still holds the student's name.
        QCOMPARE(profile->header()->nameText(), SignInFixture::kCompleteUser);
        // The result of the step is ignored, since only the loading flag matters afterwards.
        try {
            awaitTask(std::move(step));
        } catch (const std::exception&) {
            // Whether the code went out does not matter here; the flag is cleared either way.
        }
        QVERIFY(!fixture.harness->auth().isLoading());
        QVERIFY(profile->showsContent());
    }

    void themeSwitchFlipsTheTheme() {
        ProfileView* profile = openProfile();
        QVERIFY(profile);
        ThemeNotifier& theme = fixture.harness->state().read<ThemeNotifier>();
        SwitchButton* toggle = profile->themeSwitch();
        QCOMPARE(toggle->title(), "Mode Layar");
        QVERIFY(!toggle->value());
        QCOMPARE(toggle->icon(), "assets/icons/profile/light_mode.png");

        // Presses the toggle's inner control, not the whole tile.
        press(toggle->toggle());
        QVERIFY(theme.isDarkMode());
        QVERIFY(toggle->value());
        QCOMPARE(toggle->icon(), "assets/icons/profile/dark_mode.png");
        QCOMPARE(AppTheme::current().isDark, true);
        // The preference may be written after the press returns, so it is polled.
        QTRY_COMPARE(Preferences::instance().getBool("isDarkMode"), std::optional<bool>(true));

        press(toggle->toggle());
        QVERIFY(!theme.isDarkMode());
        QVERIFY(!toggle->value());
        QCOMPARE(toggle->icon(), "assets/icons/profile/light_mode.png");
        QTRY_COMPARE(Preferences::instance().getBool("isDarkMode"), std::optional<bool>(false));
    }

    void entriesOpenTheAccountPages_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("route");
        // Whether the route must receive the signed-in user as a UserModel argument.
        QTest::addColumn<bool>("userArgument");
        QTest::newRow("privacy") << "Kebijakan Privasi"
                                 << "/profile/privacy" << false;
        QTest::newRow("terms") << "Syarat & Ketentuan"
                               << "/profile/term" << false;
        QTest::newRow("bug report") << "Laporkan Masalah"
                                    << "/profile/bugReport" << true;
        QTest::newRow("password change") << "Ubah Password"
                                         << "/profile/changePass" << true;
        QTest::newRow("WhatsApp number change") << "Ubah Nomor WhatsApp"
                                                << "/profile/changeNoWA" << true;
        QTest::newRow("profile details") << "Edit Profil"
                                         << "/profile/edit" << true;
    }

    // The account entries stand under "Pengaturan Akun" after the theme switch, before the
    // information section, drawn as the other tiles.
    void accountEntriesFollowTheThemeSwitch() {
        ProfileView* profile = openProfile();
        QVERIFY(profile);
        const QStringList order{"Ubah Password", "Ubah Nomor WhatsApp", "Edit Profil",
                                "Kebijakan Privasi"};
        // Starts from the bottom of the theme switch in profile coordinates; each entry must begin
        // at or below the previous bottom, which enforces the listed order.
        int previousBottom = profile->themeSwitch()->mapTo(profile, QPoint(0, 0)).y() +
                             profile->themeSwitch()->height();
        for (const QString& title : order) {
            SettingButton* entry = profile->entry(title);
            QVERIFY2(entry, qPrintable(title));
            const int top = entry->mapTo(profile, QPoint(0, 0)).y();
            QVERIFY2(top >= previousBottom, qPrintable(title));
            previousBottom = top + entry->height();
            // Every entry matches the size of the privacy tile, which counts as the standard tile.
            QCOMPARE(entry->height(), profile->entry("Kebijakan Privasi")->height());
            QCOMPARE(entry->width(), profile->entry("Kebijakan Privasi")->width());
        }
        QVERIFY(!AssetImages::pixmap("assets/icons/profile/password.png").isNull());
        QVERIFY(!AssetImages::pixmap("assets/icons/profile/whatsapp_number.png").isNull());
        QVERIFY(!AssetImages::pixmap("assets/icons/profile/edit_profile.png").isNull());
    }
    void entriesOpenTheAccountPages() {
        QFETCH(QString, title);
        QFETCH(QString, route);
        QFETCH(bool, userArgument);
        ProfileView* profile = openProfile();
        QVERIFY(profile);
        QVERIFY(profile->entry(title));
        press(profile->entry(title));
        QCOMPARE(navigator().routeNames(), QStringList({"/main", route}));
        const RouteSettings* settings = Navigator::settingsOf(navigator().topPage());
        QVERIFY(settings);
        // The pointer form of any_cast gives null when the argument is empty or holds another
        // type.
        const auto* user = std::any_cast<UserModel>(&settings->argument);
        QCOMPARE(user != nullptr, userArgument);
        if (user) {
            QCOMPARE(user->email, SignInFixture::kCompleteUser);
        }
    }

    void signOutAsksFirst() {
        ProfileView* profile = openProfile();
        QVERIFY(profile);
        press(profile->entry("Keluar Akun"));
        auto* dialog = qobject_cast<SignOutDialog*>(fixture.dialogBody());
        QVERIFY(dialog);
        // Cancelling keeps both the session and the route.
        press(dialog->cancelButton());
        QTRY_VERIFY(!fixture.showsDialog());
        QCOMPARE(navigator().routeNames(), QStringList{"/main"});
        QVERIFY(fixture.harness->auth().user());

        press(profile->entry("Keluar Akun"));
        dialog = qobject_cast<SignOutDialog*>(fixture.dialogBody());
        QVERIFY(dialog);
        QCOMPARE(dialog->confirmButton()->text(), "Keluar");
        press(dialog->confirmButton());
        // Confirming swaps the whole route stack for "/auth" right away.
        QCOMPARE(navigator().routeNames(), QStringList{"/auth"});
        QVERIFY(!fixture.harness->auth().user());
        // The service hears of it, and the sign-in page stays the only page.
        QTRY_COMPARE(fixture.service->activeSessionCount(SignInFixture::kCompleteUser), 0);
        QTRY_VERIFY(!fixture.harness->auth().isAuthenticated());
        QTRY_VERIFY(!fixture.harness->secureStore().values().contains("auth_token"));
        QTRY_VERIFY(fixture.emailForm());
        QCOMPARE(navigator().routeNames(), QStringList{"/auth"});
    }

    void closeApplicationClosesTheWindow() {
        ProfileView* profile = openProfile();
        QVERIFY(profile);
        // The window manager is set up on the harness window before the press and is handed null
        // again at the end.
        WindowManager::instance().ensureInitialized(fixture.harness->window());
        QVERIFY(fixture.harness->window()->isVisible());
        press(profile->entry("Keluar Aplikasi"));
        QTRY_VERIFY(!fixture.harness->window()->isVisible());
        WindowManager::instance().ensureInitialized(nullptr);
    }
};

QTEST_MAIN(ProfileViewTest)
#include "tst_profile_view.moc"
