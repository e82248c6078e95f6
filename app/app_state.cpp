#include "app_state.h"

#include "core/network/api_client.h"
#include "core/storage/data_folder.h"
#include "data/repositories/auth_repository_impl.h"
#include "data/repositories/ip_address_lookup.h"
#include "data/repositories/user_repository_impl.h"
#include "platform/secure_store_factory.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/user_provider.h"
#include "presentation/themes/theme_notifier.h"

namespace velora {

std::unique_ptr<StateHost> createStateHost(SecureStore& secureStore) {
    auto host = std::make_unique<StateHost>();
    // 1. the theme choice
    host->registerObservable<ThemeNotifier>(
        [](StateHost&) { return std::make_unique<ThemeNotifier>(); });
    // 2. the authentication repository over the shared client
    host->registerPlain<AuthRepository>([](StateHost&) -> std::unique_ptr<AuthRepository> {
        return std::make_unique<AuthRepositoryImpl>(ApiClient::client());
    });
    // 3. the session
    host->registerObservable<AuthProvider>([&secureStore](StateHost& state) {
        auto auth = std::make_unique<AuthProvider>(state.read<AuthRepository>(), secureStore,
                                                   std::make_unique<IpAddressLookup>());
        // The book, exam and media state objects join these resets when they exist.
        auth->setStateResets({});
        return auth;
    });
    // 12. the user repository over the shared client
    host->registerPlain<UserRepository>([](StateHost&) -> std::unique_ptr<UserRepository> {
        return std::make_unique<UserRepositoryImpl>(ApiClient::client());
    });
    // 13. the account state: a change of session only hands it the current repository
    host->registerDependent<UserProvider, UserRepository, AuthProvider>(
        [](StateHost& state) {
            return std::make_unique<UserProvider>(state.read<UserRepository>());
        },
        [](UserProvider& provider, StateHost& state) {
            provider.setRepository(state.read<UserRepository>());
        });
    return host;
}

SecureStore& platformSecureStore() {
    static std::unique_ptr<SecureStore> store = createPlatformSecureStore(DataFolder::path());
    return *store;
}

} // namespace velora
