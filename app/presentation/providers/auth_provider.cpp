/*
 * Implements the session provider by forwarding to four jobs: the session store, device identity,
 * majors catalogue and sign-in flows. It notifies its own listeners only when the snapshot screens
 * read has really changed. Sign-out has three paths: user sign-out (`logoutGoogle`), the local
 * sign-out after a 401 (`handleUnauthorized`), and navigation back to sign-in. Each of them goes
 * through `leaveSession`, which starts the state resets and forgets the user. Coroutines hold a
 * `QPointer` to themselves and stop touching members once the provider is destroyed while they
 * wait.
 */
#include "presentation/providers/auth_provider.h"

#include "core/ui/app_scope.h"
#include "data/repositories/reply_texts.h"

namespace velora {

namespace {

const QString kRoutesMain = QStringLiteral("/main");
const QString kRoutesAuth = QStringLiteral("/auth");
const QString kRoutesOnboarding = QStringLiteral("/onboarding");

} // namespace

// `m_shown` is declared after every job, so `shown()` in its initializer reads jobs that are
// already constructed.
AuthProvider::AuthProvider(AuthRepository& repository, ApiClient& client, SecureStore& secureStore,
                           std::unique_ptr<IpAddressLookup> ipLookup, QObject* parent)
    : ChangeNotifier(parent)
    , m_repository(repository)
    , m_client(client)
    , m_session(client, secureStore)
    , m_identity(std::move(ipLookup))
    , m_majors(repository)
    , m_signIn(repository, client, m_session, m_identity)
    , m_shown(shown()) {
    for (ChangeNotifier* job :
         std::initializer_list<ChangeNotifier*>{&m_session, &m_identity, &m_majors, &m_signIn}) {
        // Any change in any job triggers a comparison, not a direct notification.
        connect(job, &ChangeNotifier::changed, this, &AuthProvider::notifyIfChanged);
    }
}

AuthProvider::~AuthProvider() {
    // Nobody is told of what the jobs do while this object goes.
    for (ChangeNotifier* job :
         std::initializer_list<ChangeNotifier*>{&m_session, &m_identity, &m_majors, &m_signIn}) {
        disconnect(job, nullptr, this, nullptr);
    }
    // A look-up under way ends here, while the sign-in step that waits on it still finds every
    // field it goes on with.
    m_identity.endLookUps();
}

AuthProvider::Shown AuthProvider::shown() const {
    return {user(),         isLoading(),         isAuthenticated(),
            errorMessage(), isVerified(),        needsMajorSelection(),
            majors(),       isLoadingMajors(),   majorsFailure(),
            devices(),      ipAddress(),         deviceInfo(),
            pendingEmail(), hasPendingPassword()};
}

void AuthProvider::notifyIfChanged() {
    // For example, when a job changes only something the screens do not read, `now` equals
    // `m_shown` and listeners are not called.
    Shown now = shown();
    if (now != m_shown) {
        m_shown = std::move(now);
        notifyListeners();
    }
}

// Starts the device look-up and returns at once, without waiting for it to finish.
QCoro::Task<void> AuthProvider::getDeviceId() {
    m_identity.lookUpDevice();
    co_return;
}

QCoro::Task<void> AuthProvider::updateUser(UserRequestModel request, QString userUuid) {
    QPointer<AuthProvider> self(this);
    UserModel updated;
    // Any failure of the repository call is rethrown as an `AppException` whose text starts with
    // the fixed prefix, and the session keeps its previous user.
    try {
        QCoro::Task<UserModel> updating = m_repository.updateUser(request, userUuid);
        updated = co_await std::move(updating);
    } catch (const std::exception& error) {
        throw AppException(ReplyTexts::failureSentenceAfter(
            QStringLiteral("Gagal memperbarui data pengguna: "), error));
    }
    // If the provider was destroyed while the update was in flight, the session store no longer
    // exists, so the result is dropped.
    if (!self) {
        co_return;
    }
    QCoro::Task<void> replacing = m_session.replaceUser(std::move(updated));
    co_await std::move(replacing);
}

void AuthProvider::navigateToSignInScreen() {
    m_session.forgetUser();
    m_signIn.dropPendingAccount();
    notifyIfChanged();
}

// The route is decided in this order. When `isOnboarding` is false, the onboarding page replaces
// the current one. Otherwise, with no user, the auth page replaces it. With a user, the user
// states are refreshed first, then a verified user needing no major goes to main, and anyone else
// goes to auth. Nothing happens when `context` has no navigator.
void AuthProvider::navigateAutoLogin(bool isOnboarding, QWidget* context) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        return;
    }
    if (!isOnboarding) {
        navigator->pushReplacementNamed(kRoutesOnboarding);
        return;
    }
    if (!user()) {
        m_session.updateUserStates();
        navigator->pushReplacementNamed(kRoutesAuth);
        return;
    }
    m_session.updateUserStates();
    if (isVerified() && !needsMajorSelection()) {
        navigator->pushReplacementNamed(kRoutesMain);
    } else {
        navigator->pushReplacementNamed(kRoutesAuth);
    }
}

void AuthProvider::leaveSession(StateHost* host) {
    if (host) {
        // The resets run in the order `setStateResets` stored them, and only when a host is given.
        // The user is forgotten either way.
        for (const StateReset& reset : m_stateResets) {
            reset(*host);
        }
    }
    m_session.forgetUser();
}

QCoro::Task<void> AuthProvider::logoutGoogle(QWidget* context, bool forced) {
    QPointer<QWidget> guard(context);
    AppScope* scope = context ? AppScope::of(context) : nullptr;
    Navigator* navigator = context ? Navigator::of(context) : nullptr;
    // Navigation to the auth page happens only while the context widget still exists and its
    // navigator still holds it.
    if (guard && navigator && navigator->contains(guard)) {
        navigator->pushNamedAndRemoveAll(kRoutesAuth);
    }
    leaveSession(scope ? &scope->state() : nullptr);
    // A forced sign-out skips the server request. Otherwise the server request is awaited, and a
    // failure is only logged, so local sign-out always follows.
    if (!forced) {
        QPointer<AuthProvider> self(this);
        try {
            QCoro::Task<> logout = m_repository.logout();
            co_await std::move(logout);
        } catch (const std::exception& error) {
            qCWarning(lcAuth).noquote()
                << "Sign-out request failed; signing out locally:" << textFormOf(error);
        }
        if (!self) {
            co_return;
        }
    }
    // Clearing the stored session is not awaited. The session is ended and listeners are told
    // right away.
    fireAndForget(m_session.clearStored());
    m_session.endLocally();
    notifyIfChanged();
}

QCoro::Task<void> AuthProvider::handleUnauthorized() {
    QWidget* context = navigatorKey().currentContext();
    // Without a mounted navigator nothing is cleared at all, and the session stays as it was.
    if (!context) {
        co_return;
    }
    // The rejected token goes first (the task runs to its first wait at once): no request goes
    // out under it any more, and its other rejections only fail.
    QCoro::Task<void> tokenCleared = m_session.clearStoredToken();
    AppScope* scope = AppScope::of(context);
    leaveSession(scope ? &scope->state() : nullptr);
    m_session.endLocally();
    QPointer<AuthProvider> self(this);
    co_await std::move(tokenCleared);
    // The navigator is looked up again after the wait rather than reused from before it.
    if (Navigator* navigator = navigatorKey().navigator()) {
        navigator->pushNamedAndRemoveAll(kRoutesAuth);
    }
    if (self) {
        notifyIfChanged();
    }
}

QWidget* AuthProvider::mountedNavigatorContext() {
    return navigatorKey().currentContext();
}

// Status 403 always counts. Otherwise the failure's text is compared case-insensitively, so
// "Account Deactivated" matches and so does "email not verified".
bool AuthProvider::_isUserDeactivatedError(const TransportFailure& failure) {
    if (failure.statusCode() == 403) {
        return true;
    }
    const QString text = failure.textForm().toLower();
    return text.contains(QLatin1String("not verified")) ||
           text.contains(QLatin1String("deactivated"));
}

} // namespace velora
