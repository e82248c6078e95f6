#include "presentation/providers/auth_provider.h"

#include "core/async/await_within.h"
#include "core/errors/api_key_refused_exception.h"
#include "core/network/api_client.h"
#include "core/storage/preferences.h"
#include "core/ui/app_scope.h"
#include "core/ui/snack_bar_host.h"
#include "data/models/auth_exceptions.h"
#include "data/repositories/reply_texts.h"

#include <QCoroSignal>
#include <QJsonDocument>

namespace velora {

namespace {
const QString kApiKeyRefusedText = QStringLiteral(
    "Server menolak kunci API aplikasi (X_API_KEY). Periksa berkas .env, lalu buka ulang "
    "aplikasi.");
const QString kMajorsFailureLead = QStringLiteral("Daftar jurusan belum dapat dimuat. ");
} // namespace

namespace {

const QString kRoutesMain = QStringLiteral("/main");
const QString kRoutesAuth = QStringLiteral("/auth");
const QString kRoutesOnboarding = QStringLiteral("/onboarding");

bool lacksMajor(const UserModel& user) {
    return !user.hasMajor();
}

} // namespace

AuthProvider::AuthProvider(AuthRepository& repository, SecureStore& secureStore,
                           std::unique_ptr<IpAddressLookup> ipLookup, QObject* parent)
    : ChangeNotifier(parent)
    , m_repository(repository)
    , m_secureStore(secureStore)
    , m_ipLookup(std::move(ipLookup)) {}

AuthProvider::~AuthProvider() {
    // The lookup ends its request as it goes: its caller still finds every field here.
    m_ipLookup.reset();
}

void AuthProvider::_updateUserStates() {
    if (!m_user) {
        m_isVerified = true;
        m_needsMajorSelection = false;
    } else {
        m_isVerified = m_user->verifiedStatus;
        m_needsMajorSelection = lacksMajor(*m_user);
    }
    notifyListeners();
}

QCoro::Task<void> AuthProvider::tryAutoLogin() {
    m_isLoading = true;
    notifyListeners();

    std::optional<QString> token;
    try {
        token = co_await m_secureStore.read(kTokenKey);
    } catch (const std::exception& error) {
        qWarning().noquote() << "Secure store unreadable; starting signed out:" << error.what();
    }
    if (!token || token->isEmpty()) {
        m_user.reset();
        m_isAuthenticated = false;
        m_isLoading = false;
        notifyListeners();
        co_return;
    }

    ApiClient::setToken(*token);
    std::optional<UserModel> stored = co_await _loadUserData();
    if (stored) {
        m_user = std::move(stored);
        m_isAuthenticated = true;
        m_isLoading = false;
        notifyListeners();
        co_return;
    }
    qWarning().noquote()
        << "User data not found in storage despite token existence. Token might be "
           "stale or data corrupted.";
    co_await _clearSession();
    m_user.reset();
    m_isAuthenticated = false;
    m_isLoading = false;
    notifyListeners();
}

QCoro::Task<std::optional<UserModel>> AuthProvider::_loadUserData() {
    std::optional<QString> text;
    try {
        text = co_await m_secureStore.read(kUserKey);
    } catch (const std::exception& error) {
        qWarning().noquote() << "Stored user unreadable:" << error.what();
        co_return std::nullopt;
    }
    if (!text) {
        co_return std::nullopt;
    }
    try {
        co_return UserModel::fromJsonText(text->toUtf8());
    } catch (const std::exception& error) {
        qWarning().noquote() << "Stored user record is broken and is removed:" << textFormOf(error);
    }
    try {
        co_await m_secureStore.remove(kUserKey);
    } catch (const std::exception& error) {
        qWarning().noquote() << "Could not remove the broken user record:" << error.what();
    }
    co_return std::nullopt;
}

QCoro::Task<void> AuthProvider::_storeSecurely(QString key, QString value, QString what) {
    // A keyring may hold a write for as long as it waits on a password prompt. Sign-in does not
    // wait for that: the session goes on for the run, and the write lands when it can, unless
    // the session it belongs to has been cleared by then.
    const int clearsBefore = key == kTokenKey ? m_tokenClears : m_sessionClears;
    QPointer<AuthProvider> self(this);
    SecureStore* store = &m_secureStore;
    LateEnd whenLate = [self, store, key, what,
                        clearsBefore](const std::optional<QString>& failure) {
        if (failure) {
            qWarning().noquote() << "The" << what
                                 << "could not be stored on this machine:" << *failure;
            return;
        }
        const bool cleared = !self || (key == kTokenKey ? self->m_tokenClears
                                                        : self->m_sessionClears) != clearsBefore;
        if (cleared) {
            // Signed out while the write was pending: what it stored is no longer wanted.
            fireAndForget(store->remove(key));
            return;
        }
        qInfo().noquote() << "The" << what << "is now stored on this machine.";
    };
    QString failure;
    const WithinOutcome outcome = co_await awaitWithin(m_secureStore.write(key, value),
                                                       m_secureWriteWait, whenLate, &failure);
    if (outcome == WithinOutcome::Failed) {
        qWarning().noquote() << "The" << what
                             << "cannot be remembered on this machine (no secure store):"
                             << failure;
    } else if (outcome == WithinOutcome::StillRunning) {
        qWarning().noquote() << "The secure store has not answered after"
                             << m_secureWriteWait.count() << "ms; the" << what
                             << "holds for this run and is stored when the store answers.";
    }
}

QCoro::Task<void> AuthProvider::_saveAndSetToken(QString token) {
    co_await _storeSecurely(kTokenKey, token, QStringLiteral("session"));
    ApiClient::setToken(token);
}

QCoro::Task<void> AuthProvider::_saveUserData(UserModel user) {
    const QByteArray json = user.toJson().toJson();
    co_await _storeSecurely(kUserKey, QString::fromUtf8(json), QStringLiteral("user record"));
}

QCoro::Task<void> AuthProvider::getIPAddress() {
    m_ipAddress = co_await m_ipLookup->lookUp();
}

QCoro::Task<void> AuthProvider::getDeviceId() {
    try {
        m_deviceInfo = DeviceInfo::current();
    } catch (const std::exception& error) {
        qWarning().noquote() << QStringLiteral("Error getting device ID: ") + textFormOf(error);
        m_deviceInfo.reset();
    }
    co_return;
}

QCoro::Task<void> AuthProvider::fetchMajors() {
    if (m_isLoadingMajors) {
        co_await qCoro(this, &AuthProvider::majorsLoadEnded);
        co_return;
    }
    m_isLoadingMajors = true;
    m_majorsFailure.reset();
    notifyListeners();
    QPointer<AuthProvider> self(this);
    std::optional<QList<MajorModel>> loaded;
    std::optional<QString> failure;
    try {
        loaded = co_await m_repository.getMajors();
    } catch (const ApiKeyRefusedException& error) {
        // Every later request would fail the same way: say why, in the log and on screen.
        qWarning().noquote() << "The service refused the API key (X_API_KEY in .env); no request "
                                "can succeed:"
                             << textFormOf(error);
        showSnackBar(navigatorKey().currentContext(), kApiKeyRefusedText,
                     QColor::fromRgba(0xFFF44336));
        failure = kApiKeyRefusedText;
    } catch (const std::exception& error) {
        qWarning().noquote() << "Majors could not be loaded:" << textFormOf(error);
        failure = ReplyTexts::failureSentenceAfter(kMajorsFailureLead, error);
    }
    if (!self) {
        co_return;
    }
    if (loaded) {
        m_majors = std::move(*loaded);
    }
    m_majorsFailure = failure;
    m_isLoadingMajors = false;
    notifyListeners();
    Q_EMIT majorsLoadEnded();
}

void AuthProvider::loadMajorsIfEmpty() {
    if (m_majors.isEmpty()) {
        fireAndForget(fetchMajors());
    }
}

void AuthProvider::requireIdentity() const {
    if (!identityKnown()) {
        throw AppException(kIdentityUnknownText);
    }
}

QCoro::Task<bool> AuthProvider::signInWithEmail(QString email, QString password) {
    m_isLoading = true;
    m_errorMessage.reset();
    notifyListeners();
    try {
        requireIdentity();
        UserModel user = co_await m_repository.loginWithEmail(
            email, password, m_deviceInfo->computerName, m_deviceInfo->productName, *m_ipAddress);
        if (!user.token || user.token->isEmpty()) {
            throw AppException(QStringLiteral("Token tidak diterima dari server."));
        }
        m_isAuthenticated = true;
        m_user = user;
        co_await _saveAndSetToken(*user.token);
        co_await _saveUserData(user);
        _updateUserStates();
        m_isLoading = false;
        notifyListeners();
        co_return true;
    } catch (const DeviceLimitExceededException& refusal) {
        m_devices = refusal.deviceLists;
        m_errorMessage = kDeviceLimitEmailText;
    } catch (const std::exception& error) {
        m_errorMessage = ReplyTexts::failureSentence(error);
    }
    m_isLoading = false;
    notifyListeners();
    co_return false;
}

QCoro::Task<void> AuthProvider::sendWhatsAppLoginOtp(QString phoneNumber) {
    requireIdentity();
    co_await m_repository.sendOtpLoginWithWhatsApp(phoneNumber, m_deviceInfo->computerName,
                                                   m_deviceInfo->productName, *m_ipAddress);
}

QCoro::Task<void> AuthProvider::verifyWhatsAppLoginOtp(QString phoneNumber, QString passcode) {
    m_isLoading = true;
    m_errorMessage.reset();
    notifyListeners();
    try {
        requireIdentity();
        UserModel user = co_await m_repository.verifyLoginWhatsapp(
            phoneNumber, passcode, m_deviceInfo->computerName, m_deviceInfo->productName,
            *m_ipAddress);
        if (!user.token || user.token->isEmpty()) {
            throw AppException(QStringLiteral("Token tidak diterima dari server."));
        }
        m_user = user;
        co_await _saveAndSetToken(*user.token);
        co_await _saveUserData(user);
        m_isAuthenticated = true;
        _updateUserStates();
    } catch (const DeviceLimitExceededException& refusal) {
        m_devices = refusal.deviceLists;
        m_errorMessage = kDeviceLimitCodeText;
    } catch (const std::exception& error) {
        m_errorMessage = ReplyTexts::failureSentence(error);
    }
    m_isLoading = false;
    notifyListeners();
}

QCoro::Task<bool> AuthProvider::signUpWithEmail(QString email, QString password,
                                                QString passwordConfirmation, QString majorId,
                                                QString fullName, QString institutionName,
                                                QString dateOfBirth) {
    m_isLoading = true;
    m_errorMessage.reset();
    notifyListeners();
    try {
        std::optional<UserModel> created = co_await m_repository.registerUser(
            email, password, passwordConfirmation, fullName, majorId, dateOfBirth, institutionName);
        if (!created) {
            throw AppException(QStringLiteral("Respons sign up tidak valid."));
        }
        m_user = std::move(created);
        m_pendingEmail = email;
        m_pendingPassword = password;
        m_pendingCodeAccepted = false;
        m_isVerified = false;
        m_needsMajorSelection = false;
        notifyListeners();
        m_isLoading = false;
        notifyListeners();
        co_return true;
    } catch (const std::exception& error) {
        m_errorMessage = ReplyTexts::failureSentence(error);
    }
    m_pendingEmail.reset();
    m_pendingPassword.reset();
    m_pendingCodeAccepted = false;
    m_isLoading = false;
    notifyListeners();
    co_return false;
}

QCoro::Task<void> AuthProvider::sendOtp(QString phoneNumber, QString userUuid) {
    co_await m_repository.sendOtp(phoneNumber, userUuid);
}

QCoro::Task<void> AuthProvider::verifyOtp(QString passcode, QString phoneNumber, QString userUuid) {
    m_isLoading = true;
    m_errorMessage.reset();
    notifyListeners();
    std::exception_ptr failure;
    try {
        const bool pendingAccount = m_pendingEmail && m_pendingPassword;
        if (!(pendingAccount && m_pendingCodeAccepted)) {
            co_await m_repository.verifyOtp(passcode, phoneNumber, userUuid);
            qInfo().noquote() << "OTP verified.";
        }
        if (pendingAccount) {
            m_pendingCodeAccepted = true;
            qInfo().noquote() << "Signing in with the new account after its code was verified.";
            const bool signedIn = co_await signInWithEmail(*m_pendingEmail, *m_pendingPassword);
            if (!signedIn) {
                throw AppException(kVerifiedSignInFailedLead +
                                   m_errorMessage.value_or(ReplyTexts::kServerUnreachableText));
            }
        } else if (m_isAuthenticated && m_user) {
            // A signed-in account (or a number change): the service now holds the verified
            // number, so the session carries on with it.
            m_user->verifiedStatus = true;
            m_user->phoneNumber = phoneNumber;
            co_await _saveUserData(*m_user);
            _updateUserStates();
        } else {
            throw AppException(
                QStringLiteral("Tidak dapat login otomatis setelah verifikasi OTP."));
        }
        m_pendingEmail.reset();
        m_pendingPassword.reset();
        m_pendingCodeAccepted = false;
        if (m_isLoading) {
            m_isLoading = false;
            notifyListeners();
        }
        co_return;
    } catch (const std::exception& error) {
        m_errorMessage = ReplyTexts::failureSentence(error);
        failure = std::current_exception();
    }
    // Once the code is spent only the credentials can still sign the new account in.
    if (!m_pendingCodeAccepted) {
        m_pendingEmail.reset();
        m_pendingPassword.reset();
    }
    m_isLoading = false;
    notifyListeners();
    std::rethrow_exception(failure);
}

QCoro::Task<void> AuthProvider::sendForgotPasswordOtp(QString phoneNumber) {
    m_isLoading = true;
    m_errorMessage.reset();
    notifyListeners();
    std::exception_ptr failure;
    try {
        requireIdentity();
        co_await m_repository.sendOtpLoginWithWhatsApp(phoneNumber, m_deviceInfo->computerName,
                                                       m_deviceInfo->productName, *m_ipAddress);
    } catch (const std::exception& error) {
        m_errorMessage = ReplyTexts::failureSentence(error);
        failure = std::current_exception();
    }
    m_isLoading = false;
    notifyListeners();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<UserModel> AuthProvider::verifyForgotPasswordOtp(QString phoneNumber,
                                                             QString passcode) {
    m_isLoading = true;
    m_errorMessage.reset();
    notifyListeners();
    std::exception_ptr failure;
    std::optional<UserModel> result;
    try {
        requireIdentity();
        UserModel user = co_await m_repository.verifyLoginWhatsapp(
            phoneNumber, passcode, m_deviceInfo->computerName, m_deviceInfo->productName,
            *m_ipAddress);
        if (!user.token || user.token->isEmpty()) {
            throw AppException(QStringLiteral("Token tidak diterima setelah verifikasi OTP."));
        }
        // Only the client carries the token, so the new password can be set; nobody signs in.
        ApiClient::setToken(*user.token);
        result = std::move(user);
    } catch (const DeviceLimitExceededException& refusal) {
        // The device list dialog offers to end one of these sessions.
        m_devices = refusal.deviceLists;
        m_errorMessage = kDeviceLimitCodeText;
        failure = std::current_exception();
    } catch (const std::exception& error) {
        m_errorMessage = ReplyTexts::failureSentence(error);
        failure = std::current_exception();
    }
    m_isLoading = false;
    notifyListeners();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return *result;
}

QCoro::Task<void> AuthProvider::endPasswordResetSession() {
    if (m_isAuthenticated) {
        co_return;
    }
    // The request leaves with the token at once (tasks start eagerly); the client forgets the
    // token right away, so a sign-in that follows meanwhile keeps its own.
    QCoro::Task<> logout = m_repository.logout();
    ApiClient::clearToken();
    try {
        co_await std::move(logout);
    } catch (const std::exception& error) {
        qInfo().noquote() << "Password reset session not ended:" << textFormOf(error);
    }
}

QCoro::Task<void> AuthProvider::updateUser(UserRequestModel request, QString userUuid) {
    UserModel updated;
    try {
        updated = co_await m_repository.updateUser(request, userUuid);
    } catch (const std::exception& error) {
        throw AppException(ReplyTexts::failureSentenceAfter(
            QStringLiteral("Gagal memperbarui data pengguna: "), error));
    }
    // The update reply carries no token; the stored record keeps the session's.
    if (m_user && !updated.token) {
        updated.token = m_user->token;
    }
    m_user = updated;
    m_needsMajorSelection = lacksMajor(updated);
    qInfo().noquote() << QStringLiteral("[AuthProvider] User model diperbarui. majorId baru: ") +
                             updated.majorId.value_or(QString());
    // Stored too, so a restart does not ask for the major again.
    if (m_isAuthenticated) {
        co_await _saveUserData(updated);
    }
    notifyListeners();
}

QCoro::Task<void> AuthProvider::deleteToken(QString userSessionId) {
    co_await m_repository.deleteToken(userSessionId);
}

void AuthProvider::navigateToSignInScreen() {
    m_isVerified = true;
    m_needsMajorSelection = false;
    m_user.reset();
    // A sign-up left before its code: its credentials must not sign in the next account verified.
    m_pendingEmail.reset();
    m_pendingPassword.reset();
    m_pendingCodeAccepted = false;
    notifyListeners();
}

void AuthProvider::navigateAutoLogin(bool isOnboarding, QWidget* context) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        return;
    }
    if (!isOnboarding) {
        navigator->pushReplacementNamed(kRoutesOnboarding);
        return;
    }
    if (!m_user) {
        m_isVerified = true;
        m_needsMajorSelection = false;
        notifyListeners();
        navigator->pushReplacementNamed(kRoutesAuth);
        return;
    }
    _updateUserStates();
    if (m_isVerified && !m_needsMajorSelection) {
        navigator->pushReplacementNamed(kRoutesMain);
    } else {
        navigator->pushReplacementNamed(kRoutesAuth);
    }
}

void AuthProvider::startStateResets(StateHost* host) {
    if (!host) {
        return;
    }
    for (const StateReset& reset : m_stateResets) {
        reset(*host);
    }
}

QCoro::Task<void> AuthProvider::logoutGoogle(QWidget* context, bool forced) {
    QPointer<QWidget> guard(context);
    AppScope* scope = context ? AppScope::of(context) : nullptr;
    Navigator* navigator = context ? Navigator::of(context) : nullptr;
    if (guard && navigator && navigator->contains(guard)) {
        navigator->pushNamedAndRemoveAll(kRoutesAuth);
    }
    startStateResets(scope ? &scope->state() : nullptr);
    m_user.reset();
    m_isVerified = true;
    m_needsMajorSelection = false;
    if (!forced) {
        try {
            co_await m_repository.logout();
        } catch (const std::exception& error) {
            qWarning().noquote() << "Sign-out request failed; signing out locally:"
                                 << textFormOf(error);
        }
    }
    fireAndForget(_clearSession());
    m_isAuthenticated = false;
    notifyListeners();
}

QCoro::Task<void> AuthProvider::_clearSession() {
    ++m_sessionClears;
    ++m_tokenClears;
    try {
        co_await m_secureStore.remove(kTokenKey);
        co_await m_secureStore.remove(kUserKey);
    } catch (const std::exception& error) {
        qWarning().noquote() << "Could not clear the stored session:" << error.what();
    }
    Preferences::instance().remove(kReadNotificationsKey);
    ApiClient::clearToken();
}

QCoro::Task<void> AuthProvider::handleUnauthorized() {
    QWidget* context = navigatorKey().currentContext();
    if (!context) {
        co_return;
    }
    // The rejected session ends here: no request goes out under it any more, and its other
    // rejections only fail.
    ApiClient::clearToken();
    AppScope* scope = AppScope::of(context);
    startStateResets(scope ? &scope->state() : nullptr);
    m_user.reset();
    m_isVerified = true;
    m_needsMajorSelection = false;
    m_isAuthenticated = false;
    ++m_tokenClears;
    try {
        co_await m_secureStore.remove(kTokenKey);
    } catch (const std::exception& error) {
        qWarning().noquote() << "Could not remove the stored token:" << error.what();
    }
    Preferences::instance().remove(kReadNotificationsKey);
    if (Navigator* navigator = navigatorKey().navigator()) {
        navigator->pushNamedAndRemoveAll(kRoutesAuth);
    }
    notifyListeners();
}

QWidget* AuthProvider::mountedNavigatorContext() {
    return navigatorKey().currentContext();
}

bool AuthProvider::_isUserDeactivatedError(const TransportFailure& failure) {
    if (failure.statusCode() == 403) {
        return true;
    }
    const QString text = failure.textForm().toLower();
    return text.contains(QLatin1String("not verified")) ||
           text.contains(QLatin1String("deactivated"));
}

} // namespace velora
