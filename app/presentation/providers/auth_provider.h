#pragma once

#include "core/async/fire_and_forget.h"
#include "core/errors/app_exception.h"
#include "core/network/api_client.h"
#include "core/network/transport_failure.h"
#include "core/ui/change_notifier.h"
#include "core/ui/navigator.h"
#include "data/models/device_model.h"
#include "data/models/major_model.h"
#include "data/models/user_model.h"
#include "data/repositories/ip_address_lookup.h"
#include "domain/repositories/auth_repository.h"
#include "platform/device_info.h"
#include "platform/secure_store.h"

#include <QCoroTask>
#include <QDebug>
#include <QList>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace velora {

class StateHost;

// The session: who is signed in, whether the account is verified and has a major, the last
// error of a sign-in step, the majors, the devices of a device-limit refusal and the machine's
// identity. Keeps the token and the user record in the secure store across restarts.
class AuthProvider : public ChangeNotifier {
    Q_OBJECT
public:
    static inline const QString kTokenKey = QStringLiteral("auth_token");
    static inline const QString kUserKey = QStringLiteral("user_data");
    static inline const QString kReadNotificationsKey = QStringLiteral("read_notification_ids");
    static inline const QString kDeviceLimitEmailText =
        QStringLiteral("Batas perangkat terlampaui. Anda hanya dapat terhubung dengan 2 perangkat "
                       "secara bersamaan.");
    static inline const QString kDeviceLimitCodeText =
        QStringLiteral("Batas perangkat terlampaui.");
    static inline const QString kSessionEndedText =
        QStringLiteral("Sesi Anda telah berakhir. Silakan login kembali.");
    static inline const QString kAccountChangedText =
        QStringLiteral("Sesi Anda berakhir karena status akun berubah.");
    // Said before the reason when a new account's code was accepted but signing it in failed.
    static inline const QString kVerifiedSignInFailedLead = QStringLiteral(
        "Nomor WhatsApp Anda sudah terverifikasi, tetapi login otomatis gagal. Tekan verifikasi "
        "lagi untuk mencoba login, atau login dengan email Anda. ");
    static inline const QString kIdentityUnknownText = QStringLiteral(
        "Alamat IP atau informasi perangkat belum diketahui. Periksa koneksi internet Anda, "
        "lalu buka ulang aplikasi.");

    // Starts one reset of a state object that follows the session, without waiting for it.
    using StateReset = std::function<void(StateHost&)>;

    AuthProvider(AuthRepository& repository, SecureStore& secureStore,
                 std::unique_ptr<IpAddressLookup> ipLookup, QObject* parent = nullptr);
    ~AuthProvider() override;

    // Fields as the screens read them.
    const std::optional<UserModel>& user() const { return m_user; }
    bool isLoading() const { return m_isLoading; }
    bool isAuthenticated() const { return m_isAuthenticated; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    bool isVerified() const { return m_isVerified; }
    bool needsMajorSelection() const { return m_needsMajorSelection; }
    const QList<MajorModel>& majors() const { return m_majors; }
    bool isLoadingMajors() const { return m_isLoadingMajors; }
    // Why the last load of the majors failed; none after a load that succeeded.
    const std::optional<QString>& majorsFailure() const { return m_majorsFailure; }
    const QList<DeviceModel>& devices() const { return m_devices; }
    const std::optional<QString>& ipAddress() const { return m_ipAddress; }
    const std::optional<DeviceInfo>& deviceInfo() const { return m_deviceInfo; }
    const std::optional<QString>& pendingEmail() const { return m_pendingEmail; }
    bool hasPendingPassword() const { return m_pendingPassword.has_value(); }

    // How long a sign-in waits for a secure-store write before it goes on without it.
    static constexpr std::chrono::milliseconds kSecureWriteWait{3000};
    void setSecureWriteWait(std::chrono::milliseconds wait) { m_secureWriteWait = wait; }

    // The book, exam and media resets, in the order they are started at sign-out.
    void setStateResets(std::vector<StateReset> resets) { m_stateResets = std::move(resets); }

    QCoro::Task<void> tryAutoLogin();
    QCoro::Task<void> getIPAddress();
    QCoro::Task<void> getDeviceId();
    // Joins a load already under way instead of sending a second request.
    QCoro::Task<void> fetchMajors();
    // Starts a load of the majors when the list is empty, without waiting for it.
    void loadMajorsIfEmpty();
    QCoro::Task<bool> signInWithEmail(QString email, QString password);
    QCoro::Task<void> sendWhatsAppLoginOtp(QString phoneNumber);
    QCoro::Task<void> verifyWhatsAppLoginOtp(QString phoneNumber, QString passcode);
    QCoro::Task<bool> signUpWithEmail(QString email, QString password, QString passwordConfirmation,
                                      QString majorId, QString fullName, QString institutionName,
                                      QString dateOfBirth);
    QCoro::Task<void> sendOtp(QString phoneNumber, QString userUuid);
    QCoro::Task<void> verifyOtp(QString passcode, QString phoneNumber, QString userUuid);
    QCoro::Task<void> sendForgotPasswordOtp(QString phoneNumber);
    QCoro::Task<UserModel> verifyForgotPasswordOtp(QString phoneNumber, QString passcode);
    // Ends the device session that the forgotten-password code check opened and drops its token
    // from the client; a failure is only logged. Nothing while someone is signed in.
    QCoro::Task<void> endPasswordResetSession();
    QCoro::Task<void> updateUser(UserRequestModel request, QString userUuid);
    QCoro::Task<void> deleteToken(QString userSessionId);
    void navigateToSignInScreen();
    // The splash's routing decision; replaces the page that holds `context`.
    void navigateAutoLogin(bool isOnboarding, QWidget* context);

    // Sign-out (the profile's "Keluar", or forced by the request guard).
    QCoro::Task<void> logoutGoogle(QWidget* context, bool forced = false);
    // The local sign-out after the service rejected the session (HTTP 401).
    QCoro::Task<void> handleUnauthorized();

    // Runs one request of the book state object: a rejected session or a changed account
    // signs out by force and fails with a fixed text; other failures pass unchanged.
    template <typename T> QCoro::Task<T> handleApiRequest(std::function<QCoro::Task<T>()> request);

    static bool _isUserDeactivatedError(const TransportFailure& failure);

Q_SIGNALS:
    void majorsLoadEnded();

private:
    void _updateUserStates();
    QCoro::Task<void> _clearSession();
    QCoro::Task<std::optional<UserModel>> _loadUserData();
    QCoro::Task<void> _storeSecurely(QString key, QString value, QString what);
    QCoro::Task<void> _saveAndSetToken(QString token);
    QCoro::Task<void> _saveUserData(UserModel user);
    // Whether `session` (the client's, when a request went out) is still the one signed in.
    bool isCurrentSession(std::optional<quint64> session) const {
        return session && session == ApiClient::client().requestSession() &&
               (m_isAuthenticated || m_user.has_value());
    }
    bool identityKnown() const { return m_ipAddress.has_value() && m_deviceInfo.has_value(); }
    void requireIdentity() const;
    void startStateResets(StateHost* host);
    // The context of the root navigator when it is still on screen.
    static QWidget* mountedNavigatorContext();

    AuthRepository& m_repository;
    SecureStore& m_secureStore;
    std::unique_ptr<IpAddressLookup> m_ipLookup;
    std::vector<StateReset> m_stateResets;

    std::optional<UserModel> m_user;
    bool m_isLoading = true;
    bool m_isAuthenticated = false;
    std::optional<QString> m_errorMessage;
    bool m_isVerified = true;
    bool m_needsMajorSelection = false;
    QList<MajorModel> m_majors;
    bool m_isLoadingMajors = false;
    std::optional<QString> m_majorsFailure;
    QList<DeviceModel> m_devices;
    std::optional<QString> m_ipAddress;
    std::optional<DeviceInfo> m_deviceInfo;
    std::optional<QString> m_pendingEmail;
    std::optional<QString> m_pendingPassword;
    // The service took the pending account's code (it takes one only once): a retry signs in
    // without sending the code again.
    bool m_pendingCodeAccepted = false;
    std::chrono::milliseconds m_secureWriteWait = kSecureWriteWait;
    // Counted up whenever the stored session (or only its token) is cleared, so a write that
    // lands later can tell it is stale.
    int m_sessionClears = 0;
    int m_tokenClears = 0;
};

template <typename T>
QCoro::Task<T> AuthProvider::handleApiRequest(std::function<QCoro::Task<T>()> request) {
    // A rejection ends only the session the request went out under, never a later one.
    const std::optional<quint64> session = ApiClient::client().requestSession();
    std::optional<TransportFailure> failure;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await request();
            co_return;
        } catch (const TransportFailure& error) {
            failure = error;
        }
    } else {
        try {
            co_return co_await request();
        } catch (const TransportFailure& error) {
            failure = error;
        }
    }

    if (failure->statusCode() == 401) {
        qInfo().noquote() << QStringLiteral(
            "🔒 Sesi tidak valid (Unauthorized). Memulai proses logout paksa...");
        // A session already ended (by the client's own 401 handling, or an earlier rejected
        // request of the same burst), or one signed in after the request, is not signed out.
        QWidget* context = mountedNavigatorContext();
        if (context && isCurrentSession(session)) {
            fireAndForget(logoutGoogle(context, true));
        }
        throw AppException(kSessionEndedText);
    }
    if (_isUserDeactivatedError(*failure)) {
        qInfo().noquote() << QStringLiteral("🔒 Akun dinonaktifkan. Proses logout...");
        QWidget* context = mountedNavigatorContext();
        if (context && isCurrentSession(session)) {
            co_await logoutGoogle(context, true);
        }
        throw AppException(kAccountChangedText);
    }
    throw *failure;
}

} // namespace velora
