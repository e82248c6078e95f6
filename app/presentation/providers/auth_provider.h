#pragma once

#include "core/async/fire_and_forget.h"
#include "core/diagnostics/log_categories.h"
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
#include "presentation/providers/device_identity.h"
#include "presentation/providers/major_catalogue.h"
#include "presentation/providers/session_store.h"
#include "presentation/providers/sign_in_flows.h"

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

// The session as screens and the other state objects see it. Each job is a class of its own
// and this object forwards to them: who is signed in and its copy in the secure store
// (`SessionStore`), the steps of the sign-in road (`SignInFlows`), the machine's identity that
// those steps send (`DeviceIdentity`) and the majors (`MajorCatalogue`). Sign-out, the forced
// sign-outs and the request guard are its own.
class AuthProvider : public ChangeNotifier {
    Q_OBJECT
public:
    static inline const QString kTokenKey = SessionStore::kTokenKey;
    static inline const QString kUserKey = SessionStore::kUserKey;
    static inline const QString kDeviceLimitEmailText = SignInFlows::kDeviceLimitEmailText;
    static inline const QString kDeviceLimitCodeText = SignInFlows::kDeviceLimitCodeText;
    static inline const QString kVerifiedSignInFailedLead = SignInFlows::kVerifiedSignInFailedLead;
    static inline const QString kIdentityUnknownText = DeviceIdentity::kUnknownText;
    static inline const QString kSessionEndedText =
        QString::fromUtf8(ApiClient::kSessionExpiredMessage);
    static inline const QString kAccountChangedText =
        QStringLiteral("Sesi Anda berakhir karena status akun berubah.");

    // Starts one reset of a state object that follows the session, without waiting for it.
    using StateReset = std::function<void(StateHost&)>;

    AuthProvider(AuthRepository& repository, ApiClient& client, SecureStore& secureStore,
                 std::unique_ptr<IpAddressLookup> ipLookup, QObject* parent = nullptr);
    ~AuthProvider() override;

    // Fields as the screens read them.
    const std::optional<UserModel>& user() const { return m_session.user(); }
    // True until the automatic sign-in has ended, and while a sign-in step or a look-up of the
    // machine's identity is under way. The majors have a flag of their own (the sign-up form
    // stays usable while its list reloads).
    bool isLoading() const {
        return m_session.isRestoring() || m_signIn.isLoading() || m_identity.ipLookUp().isLoading();
    }
    bool isAuthenticated() const { return m_session.isAuthenticated(); }
    const std::optional<QString>& errorMessage() const { return m_signIn.errorMessage(); }
    bool isVerified() const { return m_session.isVerified(); }
    bool needsMajorSelection() const { return m_session.needsMajorSelection(); }
    const QList<MajorModel>& majors() const { return m_majors.majors(); }
    bool isLoadingMajors() const { return m_majors.load().isLoading(); }
    // Why the last load of the majors failed; none after a load that succeeded.
    const std::optional<QString>& majorsFailure() const { return m_majors.load().error(); }
    const QList<DeviceModel>& devices() const { return m_signIn.devices(); }
    const std::optional<QString>& ipAddress() const { return m_identity.ipAddress(); }
    const std::optional<DeviceInfo>& deviceInfo() const { return m_identity.deviceInfo(); }
    const std::optional<QString>& pendingEmail() const { return m_signIn.pendingEmail(); }
    bool hasPendingPassword() const { return m_signIn.hasPendingPassword(); }
    // The client the session's token is set on; the state objects that follow the session
    // tell their requests' sessions apart by it.
    ApiClient& apiClient() const { return m_client; }

    static constexpr std::chrono::milliseconds kSecureWriteWait = SessionStore::kSecureWriteWait;
    void setSecureWriteWait(std::chrono::milliseconds wait) { m_session.setSecureWriteWait(wait); }

    // The resets of the state objects that follow the session (book, exam, media, in this
    // order), started at every end of a session.
    void setStateResets(std::vector<StateReset> resets) { m_stateResets = std::move(resets); }

    QCoro::Task<void> tryAutoLogin() { return m_session.restore(); }
    QCoro::Task<void> getIPAddress() { return m_identity.lookUpIpAddress(); }
    QCoro::Task<void> getDeviceId();
    // Joins a load already under way instead of sending a second request.
    QCoro::Task<void> fetchMajors() { return m_majors.fetch(); }
    // Starts a load of the majors when the list is empty, without waiting for it.
    void loadMajorsIfEmpty() { m_majors.loadIfEmpty(); }
    QCoro::Task<bool> signInWithEmail(QString email, QString password) {
        return m_signIn.signInWithEmail(std::move(email), std::move(password));
    }
    QCoro::Task<void> sendWhatsAppLoginOtp(QString phoneNumber) {
        return m_signIn.sendWhatsAppLoginOtp(std::move(phoneNumber));
    }
    QCoro::Task<void> verifyWhatsAppLoginOtp(QString phoneNumber, QString passcode) {
        return m_signIn.verifyWhatsAppLoginOtp(std::move(phoneNumber), std::move(passcode));
    }
    QCoro::Task<bool> signUpWithEmail(QString email, QString password, QString passwordConfirmation,
                                      QString majorId, QString fullName, QString institutionName,
                                      QString dateOfBirth) {
        return m_signIn.signUpWithEmail(std::move(email), std::move(password),
                                        std::move(passwordConfirmation), std::move(majorId),
                                        std::move(fullName), std::move(institutionName),
                                        std::move(dateOfBirth));
    }
    QCoro::Task<void> sendOtp(QString phoneNumber, QString userUuid) {
        return m_repository.sendOtp(std::move(phoneNumber), std::move(userUuid));
    }
    QCoro::Task<void> verifyOtp(QString passcode, QString phoneNumber, QString userUuid) {
        return m_signIn.verifyOtp(std::move(passcode), std::move(phoneNumber), std::move(userUuid));
    }
    QCoro::Task<void> sendForgotPasswordOtp(QString phoneNumber) {
        return m_signIn.sendForgotPasswordOtp(std::move(phoneNumber));
    }
    QCoro::Task<UserModel> verifyForgotPasswordOtp(QString phoneNumber, QString passcode) {
        return m_signIn.verifyForgotPasswordOtp(std::move(phoneNumber), std::move(passcode));
    }
    // Ends the device session that the forgotten-password code check opened and drops its token
    // from the client; a failure is only logged. Nothing while someone is signed in.
    QCoro::Task<void> endPasswordResetSession() { return m_signIn.endPasswordResetSession(); }
    QCoro::Task<void> updateUser(UserRequestModel request, QString userUuid);
    QCoro::Task<void> deleteToken(QString userSessionId) {
        return m_repository.deleteToken(std::move(userSessionId));
    }
    void navigateToSignInScreen();
    // The splash's routing decision; replaces the page that holds `context`.
    void navigateAutoLogin(bool isOnboarding, QWidget* context);

    // Sign-out (the profile's "Keluar", or forced by the request guard).
    QCoro::Task<void> logoutGoogle(QWidget* context, bool forced = false);
    // The local sign-out after the service rejected the session (HTTP 401). The client runs it,
    // once per rejected session (ApiClient::endRejectedSession).
    QCoro::Task<void> handleUnauthorized();

    // Runs one request of the book state object. A rejected session goes to the client's one
    // answer to it (which has signed out already when the request went through the client) and
    // fails with the session-ended text; a changed account signs out by force and fails with
    // its own text; other failures pass unchanged.
    template <typename T> QCoro::Task<T> handleApiRequest(std::function<QCoro::Task<T>()> request);

    static bool _isUserDeactivatedError(const TransportFailure& failure);

private:
    // What the screens read of the session; they are told when it changed.
    struct Shown {
        std::optional<UserModel> user;
        bool isLoading = false;
        bool isAuthenticated = false;
        std::optional<QString> errorMessage;
        bool isVerified = true;
        bool needsMajorSelection = false;
        QList<MajorModel> majors;
        bool isLoadingMajors = false;
        std::optional<QString> majorsFailure;
        QList<DeviceModel> devices;
        std::optional<QString> ipAddress;
        std::optional<DeviceInfo> deviceInfo;
        std::optional<QString> pendingEmail;
        bool hasPendingPassword = false;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const;
    // Tells the listeners when what they read differs from what they were last told.
    void notifyIfChanged();

    // What every end of a session shares: the state objects that follow it start their resets
    // and nobody is shown signed in any more.
    void leaveSession(StateHost* host);
    // The context of the root navigator when it is still on screen.
    static QWidget* mountedNavigatorContext();

    AuthRepository& m_repository;
    ApiClient& m_client;
    std::vector<StateReset> m_stateResets;
    SessionStore m_session;
    DeviceIdentity m_identity;
    MajorCatalogue m_majors;
    SignInFlows m_signIn;
    Shown m_shown;
};

template <typename T>
QCoro::Task<T> AuthProvider::handleApiRequest(std::function<QCoro::Task<T>()> request) {
    // A rejection ends only the session the request went out under, never a later one.
    ApiClient& client = m_client;
    QPointer<AuthProvider> self(this);
    const std::optional<quint64> session = client.requestSession();
    std::optional<TransportFailure> failure;
    if constexpr (std::is_void_v<T>) {
        try {
            QCoro::Task<T> task = request();
            co_await std::move(task);
            co_return;
        } catch (const TransportFailure& error) {
            failure = error;
        }
    } else {
        try {
            QCoro::Task<T> task = request();
            T value = co_await std::move(task);
            co_return value;
        } catch (const TransportFailure& error) {
            failure = error;
        }
    }

    if (failure->statusCode() == 401) {
        qCInfo(lcAuth).noquote() << QStringLiteral(
            "🔒 Sesi tidak valid (Unauthorized). Memulai proses logout paksa...");
        // The client decides, once per session: a request that went through it has already been
        // answered there, so this only signs out a session nobody has ended yet.
        QCoro::Task<void> ending = client.endRejectedSession(session);
        co_await std::move(ending);
        throw AppException(kSessionEndedText);
    }
    if (_isUserDeactivatedError(*failure)) {
        qCInfo(lcAuth).noquote() << QStringLiteral("🔒 Akun dinonaktifkan. Proses logout...");
        QWidget* context = mountedNavigatorContext();
        if (self && context && m_session.isCurrentSession(session)) {
            QCoro::Task<void> signingOut = logoutGoogle(context, true);
            co_await std::move(signingOut);
        }
        throw AppException(kAccountChangedText);
    }
    throw *failure;
}

} // namespace velora
