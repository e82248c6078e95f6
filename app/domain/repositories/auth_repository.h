#pragma once

#include "data/models/major_model.h"
#include "data/models/user_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace velora {

// The authentication and registration requests of the learning service. Failures arrive as
// InvalidOtpException, PhoneNumberAlreadyExistsException, DeviceLimitExceededException, or an
// AppException carrying the text to show; a reply that cannot be read fails with its reader's
// error (RecordReadError).
class AuthRepository {
public:
    virtual ~AuthRepository() = default;

    // E1: the user with its session token.
    virtual QCoro::Task<UserModel> loginWithEmail(QString email, QString password,
                                                  QString deviceName, QString deviceType,
                                                  QString ipAddress) = 0;
    // E2: asks for a sign-in code on WhatsApp.
    virtual QCoro::Task<> sendOtpLoginWithWhatsApp(QString phoneNumber, QString deviceName,
                                                   QString deviceType, QString ipAddress) = 0;
    // E3: the user with its session token and custom token.
    virtual QCoro::Task<UserModel> verifyLoginWhatsapp(QString phoneNumber, QString passcode,
                                                       QString deviceName, QString deviceType,
                                                       QString ipAddress) = 0;
    // E4: the new user (without token), none when the reply has no "data"."user".
    virtual QCoro::Task<std::optional<UserModel>>
    registerUser(QString email, QString password, QString passwordConfirmation, QString fullName,
                 QString majorId, QString dateOfBirth, QString institutionName) = 0;
    // E5
    virtual QCoro::Task<> logout() = 0;
    // E6: signs out one of the user's devices.
    virtual QCoro::Task<> deleteToken(QString userSessionId) = 0;
    // E7: sends a verification code to the number of the account with that uuid.
    virtual QCoro::Task<> sendOtp(QString phoneNumber, QString userUuid) = 0;
    // E8
    virtual QCoro::Task<> verifyOtp(QString passcode, QString phoneNumber, QString userUuid) = 0;
    // E9
    virtual QCoro::Task<QList<MajorModel>> getMajors() = 0;
    // E10: the updated user (without token).
    virtual QCoro::Task<UserModel> updateUser(UserRequestModel request, QString userUuid) = 0;
};

} // namespace velora
