#pragma once

#include "features/auth/widgets/otp_flow_controller.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace velora {

class CustomInputField;
class PhoneNumberField;
class PrimaryButton;
class ResendCodeRow;

// The two steps of a one-time-code form on one widget: the number field and its button, then
// the code field, its button and the resend row. The owning screen gives the texts and the
// actions; the form keeps the steps and the countdown (`flow()`) and checks the fields.
class OtpStepsForm : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCodeLabel = QStringLiteral("Kode OTP");
    static inline const QString kCodeHint = QStringLiteral("Masukkan 6 digit kode");
    static inline const QString kShortCodeText = QStringLiteral("Kode OTP harus 6 digit");
    static inline const QString kSendingLabel = QStringLiteral("Mengirim...");
    static constexpr int kMinCodeLength = 6;

    struct NumberStep {
        QString label;
        // What an empty number field says.
        QString emptyText;
        bool showsCountryPrefix = false;
    };

    // `emptyCodeText`: what an empty code field says; without it an empty code is too short.
    // `onResend` runs from the resend button once the countdown has reached 0.
    OtpStepsForm(const NumberStep& numberStep, std::optional<QString> emptyCodeText,
                 std::function<bool()> isMounted, std::function<void()> onResend,
                 QWidget* parent = nullptr);

    OtpFlowController& flow() { return *m_flow; }
    const OtpFlowController& flow() const { return *m_flow; }
    bool otpSent() const { return m_flow->otpSent(); }

    PhoneNumberField* numberField() const { return m_number; }
    CustomInputField* codeField() const { return m_code; }
    PrimaryButton* numberButton() const { return m_numberButton; }
    PrimaryButton* codeButton() const { return m_codeButton; }
    ResendCodeRow* resendRow() const { return m_resendRow; }

    // "62" + the number as typed, and "+62" + it as shown.
    QString phoneNumber() const;
    QString displayNumber() const;
    QString codeText() const;

    // The checks of the step on screen; each field shows its own message.
    bool validateNumber();
    bool validateCode();

    // After a refused send or code: the keyboard goes back to the field of the step on screen.
    void refused();

    // Back from the code step: the number step again with the number kept, the countdown
    // stopped and the code field emptied.
    void changeNumber();
    // Going back from the code step changes the number; false on the number step, which the
    // page leaves instead.
    bool backToNumberStep();

    // Whether a code is being asked for: the page shows its send button busy meanwhile and a
    // second send is not started (it would make the first code void).
    bool isSending() const { return m_sending; }
    void setSending(bool sending);

    // Sets a step button's label and action; no action shows it disabled.
    static void setButton(PrimaryButton* button, const QString& label,
                          std::function<void()> onPressed);

    // The check of a code: at least six characters; the service judges the rest.
    static std::optional<QString> checkCode(const QString& code,
                                            const std::optional<QString>& emptyCodeText);

Q_SIGNALS:
    // The step or the countdown changed.
    void changed();

private:
    void showStep();

    OtpFlowController* m_flow = nullptr;
    QWidget* m_numberStep = nullptr;
    QWidget* m_codeStep = nullptr;
    PhoneNumberField* m_number = nullptr;
    CustomInputField* m_code = nullptr;
    PrimaryButton* m_numberButton = nullptr;
    PrimaryButton* m_codeButton = nullptr;
    ResendCodeRow* m_resendRow = nullptr;
    bool m_shownCodeStep = false;
    bool m_sending = false;
};

} // namespace velora
