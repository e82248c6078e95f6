#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace velora {

class AuthProvider;
class OtpStepsForm;

// How a page asks the service for a code and words the failures.
struct OtpCodeRequest {
    QCoro::Task<void> (AuthProvider::*send)(QString phoneNumber) = nullptr;
    std::function<QString(const std::exception& error)> failureText;
    // What a failure outside the standard exceptions says; without it such a failure goes on.
    std::optional<QString> unknownFailureText;
};

// The number step's send: checks the number first when `checkNumber`, then sends, the form
// marked sending until the reply (nothing while a send is under way). While the form is still
// shown a failure shows in the error colour and the keyboard goes back to the step's field; a
// sent code is told as `sentPrefix` + "+" + the number and opens the code step, whose countdown
// starts again.
QCoro::Task<void> sendOtpCode(OtpStepsForm* form, QPointer<AuthProvider> auth, bool checkNumber,
                              QString sentPrefix, OtpCodeRequest request);

} // namespace velora
