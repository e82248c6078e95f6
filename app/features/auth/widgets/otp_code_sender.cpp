/*
 * Runs one send of a one-time code for an OtpStepsForm. It marks the form as sending, awaits the
 * provider member the request names, and turns a thrown exception into failure text for a snack
 * bar. The form is tracked through a QPointer because it may be destroyed during the await.
 */
#include "features/auth/widgets/otp_code_sender.h"

#include "core/ui/snack_bar_host.h"
#include "features/auth/widgets/auth_message_colors.h"
#include "features/auth/widgets/otp_steps_form.h"
#include "presentation/providers/auth_provider.h"

namespace velora {

QCoro::Task<void> sendOtpCode(OtpStepsForm* form, QPointer<AuthProvider> auth, bool checkNumber,
                              QString sentPrefix, OtpCodeRequest request) {
    if (checkNumber && !form->validateNumber()) {
        co_return;
    }
    if (!auth || form->isSending()) {
        co_return;
    }
    QPointer<OtpStepsForm> shown(form);
    form->setSending(true);
    const QString phoneNumber = form->phoneNumber();
    std::optional<QString> failure;
    try {
        co_await (auth.data()->*request.send)(phoneNumber);
    } catch (const std::exception& error) {
        // A standard exception becomes the page's own failure wording instead of propagating.
        failure = request.failureText(error);
    } catch (...) {
        if (shown) {
            shown->setSending(false);
        }
        // Without an unknown-failure text the exception is rethrown. Sending was cleared just
        // above because the code after the catch is skipped.
        if (!request.unknownFailureText) {
            throw;
        }
        failure = request.unknownFailureText;
    }
    if (shown) {
        shown->setSending(false);
    }
    if (!shown || !shown->flow().isMounted()) {
        co_return;
    }
    if (failure) {
        showSnackBar(shown, *failure, authErrorColor());
        shown->refused();
        co_return;
    }
    showSnackBar(shown, sentPrefix + QStringLiteral("+") + phoneNumber);
    shown->flow().codeSent();
}

} // namespace velora
