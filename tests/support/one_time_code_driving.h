/*
 * Lets a test drive an OtpStepsForm through the form's own widgets: typing into the number and
 * code fields, pressing their buttons, and reading the resend button's label and state. It can
 * also run the form's countdown straight to 0 and send the back key to the field of the current
 * step.
 */
#pragma once

#include "features/auth/widgets/otp_steps_form.h"
#include "features/auth/widgets/phone_number_field.h"
#include "features/auth/widgets/resend_code_row.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/primary_button.h"
#include "support/ui_driving.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace velora::test {

// Drives a one-time-code form the way a person does.
struct OneTimeCodeDriver {
    OtpStepsForm* form;

    // Clearing the field first means the typed text replaces any earlier entry instead of being
    // appended to it.
    void typeNumber(const QString& number) const {
        form->numberField()->setText(QString());
        typeInto(form->numberField()->lineEdit(), number);
    }
    void typeCode(const QString& code) const {
        form->codeField()->setText(QString());
        typeInto(form->codeField()->lineEdit(), code);
    }
    void pressNumberButton() const { press(form->numberButton()); }
    void pressCodeButton() const { press(form->codeButton()); }
    QString resendLabel() const { return form->resendRow()->resendButton()->text(); }
    bool resendEnabled() const { return form->resendRow()->resendButton()->isEnabled(); }

    // Runs the countdown down to 0 without waiting five minutes.
    void finishCountdown() const {
        // Calls tick() directly instead of waiting; a countdown already at 0 returns at once.
        while (form->flow().countdown() > 0) {
            form->flow().tick();
        }
    }

    // The desktop's back action (Alt+Left) from inside the form.
    void pressBack() const {
        // Which field gets the key follows otpSent(): the code field once a code has been sent,
        // the number field before that.
        QWidget* target =
            form->otpSent() ? form->codeField()->lineEdit() : form->numberField()->lineEdit();
        target->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(target, Qt::Key_Left, Qt::AltModifier);
    }
};

} // namespace velora::test
