/*
 * Qt Test case that drives the sign-up form of the authentication page against the development
 * service started once for the whole run. Before each test, `init` opens the sign-in page,
 * switches to the second tab and waits for the sign-up view to settle; `cleanup` closes it again.
 * Tests fill the fields, press buttons and check the labels, validation messages, the date picker
 * and the resulting auth state. A new request log is made for each test and dropped afterwards,
 * and POSTs to the register path counted on it tell whether the form actually submitted.
 */
#include "core/ui/snack_bar_host.h"
#include "features/auth/otp/views/otp_by_google_view.h"
#include "features/auth/sign_up/views/sign_up_view.h"
#include "features/auth/widgets/auth_message_colors.h"
#include "features/auth/widgets/date_picker_dialog.h"
#include "features/auth/widgets/major_dropdown.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/tab_strip.h"
#include "presentation/widgets/tab_strip_button.h"
#include "support/client_requests.h"
#include "support/service_request_log.h"
#include "support/sign_in_fixture.h"
#include "support/ui_driving.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>

using namespace velora;
using namespace velora::test;

namespace {
// Registration endpoint; its POST count on the log is how each test tells a submitted form from
// one stopped by validation.
const QString kRegisterPath = QStringLiteral("/api/auth/register");

// One row of form input for `fillIn`; with `chooseMajor` false the dropdown is left at index -1,
// which the "all empty" row relies on to get "Pilih jurusan Anda".
struct Entries {
    QString fullName;
    QString institution;
    bool chooseMajor = true;
    QString email;
    QString password;
    QString confirmation;
};
} // namespace

// Lets `Entries` serve as a QTest data column; the runtime registration happens in `initTestCase`.
Q_DECLARE_METATYPE(Entries)

// The sign-up form of the authentication page against the development service.
class SignUpTest : public QObject {
    Q_OBJECT

    SignInFixture fixture;
    // Recreated in `init` and reset in `cleanup`, so each test counts requests on its own log.
    std::unique_ptr<ServiceRequestLog> log;
    int accountsMade = 0;

    // Page 1 of the tab view cast to `SignUpView`; nullptr while the page or its tab view is
    // missing or the page is another type, which `init` tolerates by polling.
    SignUpView* form() const {
        AuthView* page = fixture.authView();
        return page && page->tabView() ? qobject_cast<SignUpView*>(page->tabView()->page(1))
                                       : nullptr;
    }
    Navigator& navigator() const { return fixture.harness->navigator(); }
    SnackBarHost& snackBars() const { return fixture.harness->app().scope().snackBars(); }

    QString freshEmail() { return QStringLiteral("baru%1@velora.id").arg(++accountsMade); }

    // Types into the fields in form order; for the major it takes index 0, the first name in the
    // sorted list.
    void fillIn(const Entries& entries) {
        typeInto(form()->fullNameField()->lineEdit(), entries.fullName);
        typeInto(form()->institutionField()->lineEdit(), entries.institution);
        if (entries.chooseMajor) {
            form()->majorDropdown()->comboBox()->setCurrentIndex(0);
        }
        typeInto(form()->emailField()->lineEdit(), entries.email);
        typeInto(form()->passwordField()->lineEdit(), entries.password);
        typeInto(form()->confirmationField()->lineEdit(), entries.confirmation);
    }

    // Presses the read-only date field and waits until a dialog is the top route; returns nullptr
    // on timeout or if the top widget is not a `DatePickerDialog`, so callers `QVERIFY` the
    // result.
    DatePickerDialog* openPicker() {
        press(form()->dateOfBirthField()->lineEdit());
        if (!QTest::qWaitFor([this] { return navigator().topKind() == RouteKind::Dialog; })) {
            return nullptr;
        }
        // The last entry widget belongs to the topmost route, the dialog just opened.
        return qobject_cast<DatePickerDialog*>(navigator().entryWidgets().last());
    }

private Q_SLOTS:
    // Runs once before any data function, so `Entries` columns can be used; if the service fails
    // to start, its error text is reported and the run stops.
    void initTestCase() {
        qRegisterMetaType<Entries>();
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    // Waits for the tab animation to end as well as for visibility, so later presses do not land
    // on a view still sliding in.
    void init() {
        log = std::make_unique<ServiceRequestLog>();
        QVERIFY(fixture.openSignInPage());
        press(fixture.authView()->tabStrip()->tab(1));
        QTRY_VERIFY(form() && form()->isVisible() && !fixture.authView()->tabView()->isAnimating());
    }

    // Closes the page before dropping the log of this test.
    void cleanup() {
        fixture.close();
        log.reset();
    }

    void theFormShowsItsFields() {
        // Each pair holds the field and its expected label (index 0) and placeholder (index 1),
        // compared exactly.
        const QList<std::pair<CustomInputField*, QStringList>> fields{
            {form()->fullNameField(), {"Nama Lengkap*", SignUpView::kFullNameHint}},
            {form()->institutionField(), {"Nama Kampus/Institusi", SignUpView::kInstitutionHint}},
            {form()->dateOfBirthField(), {"Tanggal Lahir", "YYYY-MM-DD"}},
            {form()->emailField(), {"Email*", SignUpView::kEmailHint}},
            {form()->passwordField(), {"Password*", "Password"}},
            {form()->confirmationField(), {"Konfirmasi Password*", " Konfirmasi Password"}},
        };
        for (const auto& [field, texts] : fields) {
            QCOMPARE(field->label(), texts[0]);
            QCOMPARE(field->lineEdit()->placeholderText(), texts[1]);
        }
        // Read-only, so only the picker can write a date into this field.
        QVERIFY(form()->dateOfBirthField()->lineEdit()->isReadOnly());
        QVERIFY(form()->passwordField()->isTextHidden());
        QVERIFY(form()->confirmationField()->isTextHidden());
        QVERIFY(form()->confirmationField()->visibilityToggle());
        QCOMPARE(form()->majorDropdown()->comboBox()->placeholderText(), QString("Pilih Jurusan"));
        QCOMPARE(form()->signUpButton()->text(), QString("Sign Up"));
        QVERIFY(form()->signUpButton()->isEnabled());
    }

    // The combo must list exactly the provider's majors, sorted by name with QString ordering, and
    // open with nothing selected.
    void theMajorsAreSortedByName() {
        QComboBox* combo = form()->majorDropdown()->comboBox();
        const QList<MajorModel>& majors = fixture.harness->auth().majors();
        QVERIFY(majors.size() > 1);
        QCOMPARE(combo->count(), majors.size());
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i) {
            shown << combo->itemText(i);
        }
        QStringList expected;
        for (const MajorModel& major : majors) {
            expected << major.majorName;
        }
        std::sort(expected.begin(), expected.end());
        QCOMPARE(shown, expected);
        QCOMPARE(combo->currentIndex(), -1);
        // Choosing an entry keeps its id.
        combo->setCurrentIndex(combo->findText("Teknik Informatika"));
        QCOMPARE(form()->selectedMajorId(), std::optional<QString>("1"));
    }

    // Rows probe each rule on its own: a name of three blanks and an e-mail of just "@" pass, six
    // characters is the shortest accepted password, and two empty passwords match, so the
    // confirmation stays quiet.
    void eachFieldShowsItsOwnMessage_data() {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QStringList>("messages"); // name, major, e-mail, password, confirmation
        const QString good = "rahasia";
        QTest::newRow("all empty")
            << Entries{"", "", false, "", "", ""}
            << QStringList{"Nama tidak boleh kosong", "Pilih jurusan Anda", "Email tidak valid",
                           "Password minimal 6 karakter", ""};
        QTest::newRow("blanks as name, @ anywhere")
            << Entries{"   ", "", true, "@", good, good} << QStringList{"", "", "", "", ""};
        QTest::newRow("no at sign") << Entries{"Ani", "", true, "ani.velora.id", good, good}
                                    << QStringList{"", "", "Email tidak valid", "", ""};
        QTest::newRow("six characters pass") << Entries{"Ani", "", true, "ani@", "123456", "123456"}
                                             << QStringList{"", "", "", "", ""};
        QTest::newRow("five characters")
            << Entries{"Ani", "", true, "ani@", "12345", "12345"}
            << QStringList{"", "", "", "Password minimal 6 karakter", ""};
        // Length and mismatch are reported independently, so a short password that also differs
        // shows both messages.
        QTest::newRow("short and different by one")
            << Entries{"Ani", "", true, "ani@", "12345", "12346"}
            << QStringList{"", "", "", "Password minimal 6 karakter", "Password tidak cocok"};
        QTest::newRow("different by one") << Entries{"Ani", "", true, "ani@", good, good + "!"}
                                          << QStringList{"", "", "", "", "Password tidak cocok"};
    }

    // A row is expected to submit only when all five messages are empty; "no at sign" joins to
    // "Email tidak valid", so it must send no POST.
    void eachFieldShowsItsOwnMessage() {
        QFETCH(Entries, entries);
        QFETCH(QStringList, messages);
        fillIn(entries);
        const bool valid = messages.join(QString()).isEmpty();
        press(form()->signUpButton());
        QCOMPARE(form()->fullNameField()->errorText(), messages[0]);
        QCOMPARE(form()->majorDropdown()->errorText(), messages[1]);
        QCOMPARE(form()->emailField()->errorText(), messages[2]);
        QCOMPARE(form()->passwordField()->errorText(), messages[3]);
        QCOMPARE(form()->confirmationField()->errorText(), messages[4]);
        // The optional institution and date fields never show a message, whatever the row.
        QVERIFY(form()->institutionField()->errorText().isEmpty());
        QVERIFY(form()->dateOfBirthField()->errorText().isEmpty());
        if (valid) {
            // Polled, because the POST goes out asynchronously after the press.
            QTRY_COMPARE(log->count("POST", kRegisterPath), 1);
        } else {
            // Every request has had its reply and nothing more is queued: a late one would show.
            QVERIFY(waitClientQuiet());
            QCOMPARE(log->count("POST", kRegisterPath), 0);
        }
    }

    // The picker opens on today, bounded from 1900-01-01 to today; "Pilih" writes the date
    // zero-padded as yyyy-MM-dd (5 March 2001 gives "2001-03-05") and closes the dialog.
    void thePickedDateIsWrittenYearMonthDay() {
        DatePickerDialog* picker = openPicker();
        QVERIFY(picker);
        QCOMPARE(picker->calendar()->selectedDate(), QDate::currentDate());
        QCOMPARE(picker->calendar()->minimumDate(), QDate(1900, 1, 1));
        QCOMPARE(picker->calendar()->maximumDate(), QDate::currentDate());
        picker->calendar()->setSelectedDate(QDate(2001, 3, 5));
        press(picker->okButton());
        QTRY_COMPARE(form()->dateOfBirthField()->text(), QString("2001-03-05"));
        QCOMPARE(navigator().topKind(), RouteKind::Page);

        // Dismissed, the field keeps its text.
        picker = openPicker();
        QVERIFY(picker);
        picker->calendar()->setSelectedDate(QDate(1999, 12, 31));
        press(picker->cancelButton());
        // Waits for the dialog to leave before checking that cancelling kept the earlier text.
        QTRY_COMPARE(navigator().topKind(), RouteKind::Page);
        QCOMPARE(form()->dateOfBirthField()->text(), QString("2001-03-05"));
    }

    // Moving the selected date to another month keeps its day where the month has it.
    void sameDayInAnotherMonth_data() {
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QDate>("moved");
        QTest::newRow("29 February to a common year")
            << QDate(2004, 2, 29) << 2003 << 2 << QDate(2003, 2, 28);
        QTest::newRow("29 February to a leap year")
            << QDate(2004, 2, 29) << 2008 << 2 << QDate(2008, 2, 29);
        QTest::newRow("31 March to April") << QDate(2001, 3, 31) << 2001 << 4 << QDate(2001, 4, 30);
        QTest::newRow("5 March to another year")
            << QDate(2001, 3, 5) << 1987 << 3 << QDate(1987, 3, 5);
        // The day is clamped to the target month's length and then into the given bounds: 25 March
        // 2020 lies past 20 March 2020 and becomes it, and 1 January 1900 lies before 10 January
        // 1900 and becomes that.
        QTest::newRow("past the last date")
            << QDate(2001, 3, 25) << 2020 << 3 << QDate(2020, 3, 20);
        QTest::newRow("before the first date")
            << QDate(2001, 1, 1) << 1900 << 1 << QDate(1900, 1, 10);
    }

    void sameDayInAnotherMonth() {
        QFETCH(QDate, selected);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QDate, moved);
        // Calls the static helper directly with fixed bounds, so no dialog is needed.
        QCOMPARE(DatePickerDialog::sameDayIn(selected, year, month, QDate(1900, 1, 10),
                                             QDate(2020, 3, 20)),
                 moved);
    }

    // The date a person sees selected after changing the year or the month is the one "Pilih"
    // and Enter give.
    void thePickerGivesTheDateItShows_data() {
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QDate>("chosen");
        QTest::newRow("typed year, Pilih")
            << QDate(2010, 6, 15) << "year" << 2003 << "Pilih" << QDate(2003, 6, 15);
        QTest::newRow("typed year, Enter in the year box")
            << QDate(2010, 6, 15) << "year" << 2003 << "Enter" << QDate(2003, 6, 15);
        QTest::newRow("29 February, typed common year")
            << QDate(2004, 2, 29) << "year" << 2003 << "Pilih" << QDate(2003, 2, 28);
        QTest::newRow("month from the menu")
            << QDate(2001, 3, 31) << "month" << 4 << "Pilih" << QDate(2001, 4, 30);
        // The arrow moves 31 January 2001 into February, and since 2001 has no 29 February the day
        // clamps to 28.
        QTest::newRow("next-month arrow")
            << QDate(2001, 1, 31) << "next" << 0 << "Pilih" << QDate(2001, 2, 28);
        // The picker opens on today; a 29 February becomes the 28th of 2003.
        const QDate today = QDate::currentDate();
        // The expected date uses the same clamp as the picker: today's day, capped at that month's
        // length in 2003; for example 31 May stays 2003-05-31.
        QTest::newRow("today, typed year")
            << today << "year" << 2003 << "Pilih"
            << QDate(2003, today.month(),
                     std::min(today.day(), QDate(2003, today.month(), 1).daysInMonth()));
    }

    // `change` picks the gesture: "year" opens Qt's internal year editor and types into the
    // picker's spin box, "month" triggers menu action `value - 1` (4 gives April), and anything
    // else presses the next-month arrow.
    void thePickerGivesTheDateItShows() {
        QFETCH(QDate, selected);
        QFETCH(QString, change);
        QFETCH(int, value);
        QFETCH(QString, confirm);
        QFETCH(QDate, chosen);
        DatePickerDialog* picker = openPicker();
        QVERIFY(picker);
        QCalendarWidget* calendar = picker->calendar();
        calendar->setSelectedDate(selected);
        if (change == "year") {
            press(calendar->findChild<QToolButton*>("qt_calendar_yearbutton"));
            QSpinBox* yearBox = picker->yearBox();
            QVERIFY(yearBox);
            // Typing before the box is shown and focused would send the keystrokes elsewhere.
            QTRY_VERIFY(yearBox->isVisible() && yearBox->hasFocus());
            // Selecting all makes the typed digits replace the old year instead of adding to it.
            yearBox->selectAll();
            QTest::keyClicks(yearBox, QString::number(value));
        } else if (change == "month") {
            auto* monthButton = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
            QVERIFY(monthButton && monthButton->menu());
            monthButton->menu()->actions().at(value - 1)->trigger();
        } else {
            press(calendar->findChild<QToolButton*>("qt_calendar_nextmonth"));
        }
        // For a typed year the result is checked only through the text written after confirming.
        if (change != "year") {
            QCOMPARE(calendar->selectedDate(), chosen);
        }
        if (confirm == "Enter") {
            // Enter goes to the year box, where focus sits after typing.
            QTest::keyClick(picker->yearBox(), Qt::Key_Return);
        } else {
            press(picker->okButton());
        }
        QTRY_COMPARE(form()->dateOfBirthField()->text(), chosen.toString("yyyy-MM-dd"));
        QCOMPARE(navigator().topKind(), RouteKind::Page);
    }

    // Besides the button texts, it reads row 0 of Qt's internal day view, which holds the weekday
    // headers, and checks for Indonesian abbreviations and against English ones.
    void thePickerSpeaksIndonesian() {
        DatePickerDialog* picker = openPicker();
        QVERIFY(picker);
        QCOMPARE(picker->cancelButton()->text(), QString("Batal"));
        QCOMPARE(picker->okButton()->text(), QString("Pilih"));
        QCalendarWidget* calendar = picker->calendar();
        calendar->setSelectedDate(QDate(2001, 12, 5));
        QCOMPARE(calendar->findChild<QToolButton*>("qt_calendar_monthbutton")->text(),
                 QString("Desember"));
        auto* days = calendar->findChild<QTableView*>("qt_calendar_calendarview");
        QVERIFY(days);
        QStringList dayNames;
        for (int column = 0; column < days->model()->columnCount(); ++column) {
            dayNames << days->model()->index(0, column).data().toString();
        }
        QVERIFY2(dayNames.contains("Min") && dayNames.contains("Sen") && dayNames.contains("Sab"),
                 qPrintable(dayNames.join(' ')));
        QVERIFY2(!dayNames.contains("Sun") && !dayNames.contains("Mon"),
                 qPrintable(dayNames.join(' ')));
        press(picker->cancelButton());
        QTRY_COMPARE(navigator().topKind(), RouteKind::Page);
    }

    // A fresh address keeps the service from rejecting it as taken; the page must switch to the
    // Google OTP body within 10 s with no new route pushed, and the provider keeps an unverified
    // user with the pending e-mail and password.
    void aNewAccountGoesOnToTheVerificationPage() {
        const QString email = freshEmail();
        // Institution and date of birth left empty go out as empty texts.
        fillIn({"Ani Lestari", "", true, email, "rahasia", "rahasia"});
        press(form()->signUpButton());
        QTRY_COMPARE_WITH_TIMEOUT(fixture.authView()->currentBody(), AuthView::Body::Verification,
                                  10000);
        QVERIFY(qobject_cast<OtpByGoogleView*>(fixture.authView()->body()));
        QCOMPARE(log->count("POST", kRegisterPath), 1);
        AuthProvider& auth = fixture.harness->auth();
        QVERIFY(auth.user());
        QCOMPARE(auth.user()->email, email);
        QVERIFY(!auth.isVerified());
        QCOMPARE(auth.pendingEmail(), std::optional<QString>(email));
        QVERIFY(auth.hasPendingPassword());
        QCOMPARE(navigator().routeNames(), QStringList{"/auth"});
    }

    void whileSigningUpTheButtonWaits() {
        fillIn({"Ani Lestari", "Universitas Nusantara", true, freshEmail(), "rahasia", "rahasia"});
        QPointer<PrimaryButton> button = form()->signUpButton();
        // The registration waits on the service while the button is looked at.
        fixture.service->holdRepliesTo(kRegisterPath);
        press(button);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.service->heldReplyCount(), 1, 20000);
        // `QPointer` turns a destroyed button into a clean failure here instead of a dangling
        // access.
        QVERIFY(button);
        QCOMPARE(button->text(), QString("Mendaftar..."));
        QVERIFY(!button->isEnabled());
        // Once the held reply is released, the same press must still finish on the verification
        // body.
        fixture.service->releaseHeldReplies();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.authView()->currentBody(), AuthView::Body::Verification,
                                  20000);
    }

    void aTakenEmailIsReportedAndTheFormKeepsItsText() {
        // The fixture's complete user already exists in the service, so registering that address
        // must fail.
        fillIn({"Ani", "Kampus", true, SignInFixture::kCompleteUser, "rahasia", "rahasia"});
        press(form()->signUpButton());
        QTRY_COMPARE(snackBars().currentText(),
                     QString("Email sudah terdaftar. Silakan gunakan email lain."));
        QCOMPARE(snackBars().currentBackground(), authErrorColor());
        QCOMPARE(fixture.authView()->currentBody(), AuthView::Body::Tabs);
        // Polled, because the button leaves its waiting text only after the error reply has been
        // handled.
        QTRY_COMPARE(form()->signUpButton()->text(), QString("Sign Up"));
        QVERIFY(form()->signUpButton()->isEnabled());
        QCOMPARE(form()->emailField()->text(), SignInFixture::kCompleteUser);
        QCOMPARE(form()->fullNameField()->text(), QString("Ani"));
        QCOMPARE(form()->institutionField()->text(), QString("Kampus"));
        // The keyboard is back in the e-mail field, whose address is what to change.
        QVERIFY(keyboardIsBackIn(form()->emailField()->lineEdit()));
    }
};

// Builds `main` to run the slots in declaration order; the moc include is needed because the
// `Q_OBJECT` class is declared in this source file.
QTEST_MAIN(SignUpTest)
#include "tst_sign_up.moc"
