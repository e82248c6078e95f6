/*
 * Tests the controls shared by the one-time-code screens and the sign-up form directly, with no
 * app harness: time formatting and the resend label, the OtpFlowController countdown, the
 * OtpStepsForm back step and code check, the phone number field and the major dropdown. Each test
 * builds its own controller or widget on the stack, so no state is shared. The countdown tests
 * call tick() by hand instead of waiting on a timer, which makes the counts exact.
 */
#include "features/auth/widgets/major_dropdown.h"
#include "features/auth/widgets/otp_flow_controller.h"
#include "features/auth/widgets/otp_steps_form.h"
#include "features/auth/widgets/phone_number_field.h"
#include "features/auth/widgets/resend_code_row.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace velora;

// The controls the one-time-code screens and the sign-up form share, on their own.
class OneTimeCodeControlsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Minutes and seconds, both zero padded to two digits; 61 seconds gives "01:01".
    void timeIsShownAsMinutesAndSeconds_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("shown");
        QTest::newRow("start") << 300 << "05:00";
        QTest::newRow("a second later") << 299 << "04:59";
        QTest::newRow("a minute and one") << 61 << "01:01";
        QTest::newRow("under a minute") << 59 << "00:59";
        QTest::newRow("zero") << 0 << "00:00";
    }

    void timeIsShownAsMinutesAndSeconds() {
        QFETCH(int, seconds);
        QFETCH(QString, shown);
        QCOMPARE(OtpFlowController::formatTime(seconds), shown);
        // The label carries the time only while seconds are above zero; at 0 it is the bare text.
        const QString label = seconds > 0 ? "Kirim Ulang dalam (" + shown + ")" : "Kirim Ulang";
        QCOMPARE(ResendCodeRow::labelFor(seconds), label);
    }

    void theCountdownRunsDownAndStopsTheTickAfterZero() {
        // Built with an empty callable; the countdown reads 300 but nothing is sent until
        // codeSent.
        OtpFlowController flow({});
        QCOMPARE(flow.countdown(), 300);
        QVERIFY(!flow.otpSent());
        flow.codeSent();
        QVERIFY(flow.otpSent());
        QVERIFY(flow.isCounting());
        QSignalSpy changes(&flow, &OtpFlowController::changed);
        // 300 ticks take the countdown from 300 to 0, each emitting changed.
        for (int i = 0; i < 300; ++i) {
            flow.tick();
        }
        QCOMPARE(flow.countdown(), 0);
        QVERIFY(flow.canResend());
        // Reaching zero does not stop counting; the next tick does.
        QVERIFY(flow.isCounting());
        flow.tick();
        QCOMPARE(flow.countdown(), 0);
        QVERIFY(!flow.isCounting());
        // 300 decrementing ticks plus the stopping tick make 301 changed signals.
        QCOMPARE(changes.count(), 301);
        // A new start replaces the finished one.
        flow.startTimer();
        QCOMPARE(flow.countdown(), 300);
        QVERIFY(flow.isCounting());
    }

    void aTickAfterTheScreenHasGoneOnlyStops() {
        bool mounted = true;
        // The callable reports whether the screen is still there; tick consults it.
        OtpFlowController flow([&mounted] { return mounted; });
        flow.codeSent();
        flow.tick();
        QCOMPARE(flow.countdown(), 299);
        mounted = false;
        // Once it returns false, tick stops counting without decrementing, so 299 stays.
        flow.tick();
        QCOMPARE(flow.countdown(), 299);
        QVERIFY(!flow.isCounting());
    }

    void backStopsTheCountdownAndEmptiesTheCode() {
        OtpStepsForm form({"Nomor WhatsApp", "Nomor tidak boleh kosong", false}, std::nullopt, {},
                          {});
        form.flow().codeSent();
        form.codeField()->setText("1234");
        form.numberField()->setText("812");
        // changeNumber goes back to the number step: the sent flag clears, the countdown stops and
        // the code empties, while the typed number stays.
        form.changeNumber();
        QVERIFY(!form.otpSent());
        QVERIFY(!form.flow().isCounting());
        QVERIFY(form.codeText().isEmpty());
        QCOMPARE(form.numberField()->text(), QString("812"));
    }

    void codeCheck_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("ownEmptyText");
        QTest::addColumn<QString>("message");
        // With no empty text of its own, an empty code gets the length message; with one, that
        // text.
        QTest::newRow("empty, no text of its own") << "" << false << "Kode OTP harus 6 digit";
        QTest::newRow("empty, text of its own") << "" << true << "Kode OTP tidak boleh kosong";
        QTest::newRow("five") << "12345" << true << "Kode OTP harus 6 digit";
        // Six or more characters pass, seven included, and letters are not rejected, so only a
        // minimum length is checked.
        QTest::newRow("six") << "123456" << false << "";
        QTest::newRow("seven") << "1234567" << true << "";
        QTest::newRow("letters are the service's business") << "abcdef" << false << "";
    }

    void codeCheck() {
        QFETCH(QString, code);
        QFETCH(bool, ownEmptyText);
        QFETCH(QString, message);
        const std::optional<QString> emptyText =
            ownEmptyText ? std::optional<QString>("Kode OTP tidak boleh kosong") : std::nullopt;
        // value_or(QString()) turns "no error" into an empty string to match the rows with no
        // message.
        QCOMPARE(OtpStepsForm::checkCode(code, emptyText).value_or(QString()), message);
    }

    void theNumberGoesOutAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        // "62" is put in front of exactly what was typed: a leading zero and blanks stay, and
        // empty input gives just "62".
        QTest::newRow("national part") << "81234567890"
                                       << "6281234567890";
        QTest::newRow("leading zero kept") << "0812345"
                                           << "620812345";
        QTest::newRow("blanks kept") << " 812 34"
                                     << "62 812 34";
        QTest::newRow("empty") << ""
                               << "62";
    }

    void theNumberGoesOutAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        PhoneNumberField field("No. Whatsapp", "Nomor WhatsApp tidak boleh kosong", true);
        field.setText(typed);
        QCOMPARE(field.phoneNumber(), sent);
        // The shown form is the sent number with "+" in front.
        QCOMPARE(field.displayNumber(), "+" + sent);
        // Validation fails only on empty input.
        QCOMPARE(field.validate(), !typed.isEmpty());
    }

    void majorsSortByCharacterCode() {
        QList<MajorModel> majors;
        for (const auto& [id, name] : QList<std::pair<QString, QString>>{
                 {"1", "teknik"}, {"2", "Manajemen"}, {"3", "Akuntansi"}, {"4", "akuntansi"}}) {
            MajorModel major;
            major.majorId = id;
            major.majorName = name;
            majors << major;
        }
        // The dropdown orders names by character code, so upper case sorts before lower case.
        MajorDropdown dropdown(majors);
        QStringList shown;
        for (int i = 0; i < dropdown.comboBox()->count(); ++i) {
            shown << dropdown.comboBox()->itemText(i);
        }
        // Upper case before lower case.
        QCOMPARE(shown, (QStringList{"Akuntansi", "Manajemen", "akuntansi", "teknik"}));
        // With nothing chosen, validation fails and sets the error text.
        QVERIFY(!dropdown.validate());
        QCOMPARE(dropdown.errorText(), QString("Pilih jurusan Anda"));
        // Index 2 is "akuntansi", whose id is "4", so ids follow the sorted order, not the input
        // order.
        dropdown.comboBox()->setCurrentIndex(2);
        QCOMPARE(dropdown.selectedMajorId(), std::optional<QString>("4"));
        QVERIFY(dropdown.validate());
        QVERIFY(dropdown.errorText().isEmpty());
    }
};

QTEST_MAIN(OneTimeCodeControlsTest)
#include "tst_one_time_code_controls.moc"
