#include "app_state.h"

#include "core/async/fire_and_forget.h"
#include "core/network/api_client.h"
#include "core/storage/data_folder.h"
#include "data/repositories/auth_repository_impl.h"
#include "data/repositories/book_repository_impl.h"
#include "data/repositories/ip_address_lookup.h"
#include "platform/secure_store_factory.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/book_provider.h"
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
        // Sign-out resets only the objects that exist: creating one here would load the data
        // of the user who is signing out.
        auth->setStateResets({
            [](StateHost& objects) {
                if (objects.isCreated<BookProvider>()) {
                    fireAndForget(objects.read<BookProvider>().resetBookData());
                }
            },
        });
        return auth;
    });
    // 6. the book repository over the shared client
    host->registerPlain<BookRepository>([](StateHost&) -> std::unique_ptr<BookRepository> {
        return std::make_unique<BookRepositoryImpl>(ApiClient::client());
    });
    // 7. the book catalogue, reading sessions and progress, following the session
    host->registerDependent<BookProvider, AuthProvider>(
        [](StateHost& state) {
            return std::make_unique<BookProvider>(state.read<BookRepository>(),
                                                  state.read<AuthProvider>());
        },
        [](BookProvider& books, StateHost& state) { books.update(state.read<AuthProvider>()); });
    return host;
}

SecureStore& platformSecureStore() {
    static std::unique_ptr<SecureStore> store = createPlatformSecureStore(DataFolder::path());
    return *store;
}

} // namespace velora
