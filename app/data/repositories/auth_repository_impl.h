/*
 * Declares the AuthRepository that sends every call through a borrowed ApiClient. The
 * implementation in the matching source file maps service failures to the application's
 * exceptions. Each override takes its strings and request by value, so the coroutine keeps its own
 * copies across its suspension points.
 */
#pragma once

#include "core/network/api_client.h"
#include "domain/repositories/auth_repository.h"

namespace velora {

// AuthRepository over the shared client of the learning service.
class AuthRepositoryImpl : public AuthRepository {
public:
    // The client is held only by reference, so it must outlive this repository and any of its
    // tasks that are still running.
    explicit AuthRepositoryImpl(ApiClient& client)
        : m_client(client) {}

    QCoro::Task<UserModel> loginWithEmail(QString email, QString password, QString deviceName,
                                          QString deviceType, QString ipAddress) override;
    QCoro::Task<> sendOtpLoginWithWhatsApp(QString phoneNumber, QString deviceName,
                                           QString deviceType, QString ipAddress) override;
    QCoro::Task<UserModel> verifyLoginWhatsapp(QString phoneNumber, QString passcode,
                                               QString deviceName, QString deviceType,
                                               QString ipAddress) override;
    QCoro::Task<std::optional<UserModel>>
    registerUser(QString email, QString password, QString passwordConfirmation, QString fullName,
                 QString majorId, QString dateOfBirth, QString institutionName) override;
    QCoro::Task<> logout() override;
    QCoro::Task<> deleteToken(QString userSessionId) override;
    QCoro::Task<> sendOtp(QString phoneNumber, QString userUuid) override;
    QCoro::Task<> verifyOtp(QString passcode, QString phoneNumber, QString userUuid) override;
    QCoro::Task<QList<MajorModel>> getMajors() override;
    QCoro::Task<UserModel> updateUser(UserRequestModel request, QString userUuid) override;

private:
    // Shared by all the calls; the repository keeps no other state.
    ApiClient& m_client;
};

} // namespace velora
