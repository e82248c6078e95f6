#include "app_state.h"

#include "core/async/fire_and_forget.h"
#include "core/network/api_client.h"
#include "core/storage/data_folder.h"
#include "data/repositories/auth_repository_impl.h"
#include "data/repositories/book_repository_impl.h"
#include "data/repositories/contributor_repository_impl.h"
#include "data/repositories/exam_repository_impl.h"
#include "data/repositories/ip_address_lookup.h"
#include "data/repositories/media_repository_impl.h"
#include "data/repositories/user_repository_impl.h"
#include "platform/secure_store_factory.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/book_provider.h"
#include "presentation/providers/contributor_provider.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/providers/media_provider.h"
#include "presentation/providers/search_provider.h"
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
    // 3. the session, over the shared client too (its token follows the session)
    host->registerObservable<AuthProvider>([&secureStore](StateHost& state) {
        auto auth =
            std::make_unique<AuthProvider>(state.read<AuthRepository>(), ApiClient::client(),
                                           secureStore, std::make_unique<IpAddressLookup>());
        // Sign-out resets, started in this order: book, exam, media. Only objects that exist are
        // reset: creating one here would load the data of the user who is signing out.
        auth->setStateResets({
            [](StateHost& state) {
                if (state.isCreated<BookProvider>()) {
                    fireAndForget(state.read<BookProvider>().resetBookData());
                }
            },
            [](StateHost& state) {
                if (state.isCreated<ExamProvider>()) {
                    state.read<ExamProvider>().resetDataExam();
                }
            },
            [](StateHost& state) {
                if (state.isCreated<MediaProvider>()) {
                    fireAndForget(state.read<MediaProvider>().resetMedia());
                }
            },
        });
        return auth;
    });
    // 4. the banner repository
    host->registerPlain<MediaRepository>([](StateHost&) -> std::unique_ptr<MediaRepository> {
        return std::make_unique<MediaRepositoryImpl>(ApiClient::client());
    });
    // 5. the banners, following the session
    host->registerDependent<MediaProvider, AuthProvider>(
        [](StateHost& state) {
            return std::make_unique<MediaProvider>(state.read<MediaRepository>());
        },
        [](MediaProvider& media, StateHost& state) { media.update(state.read<AuthProvider>()); });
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
    // 8. the exam repository over the shared client
    host->registerPlain<ExamRepository>([](StateHost&) -> std::unique_ptr<ExamRepository> {
        return std::make_unique<ExamRepositoryImpl>(ApiClient::client());
    });
    // 9. the exams, following the session
    host->registerDependent<ExamProvider, AuthProvider>(
        [](StateHost& state) {
            return std::make_unique<ExamProvider>(state.read<ExamRepository>(),
                                                  state.read<AuthProvider>());
        },
        [](ExamProvider& exams, StateHost& state) { exams.update(state.read<AuthProvider>()); });
    // 10. the contributor repository
    host->registerPlain<ContributorRepository>(
        [](StateHost&) -> std::unique_ptr<ContributorRepository> {
            return std::make_unique<ContributorRepositoryImpl>(ApiClient::client());
        });
    // 11. the contributors; a change of session leaves them as they are
    host->registerDependent<ContributorProvider, ContributorRepository, AuthProvider>(
        [](StateHost& state) {
            return std::make_unique<ContributorProvider>(state.read<ContributorRepository>());
        },
        [](ContributorProvider&, StateHost&) {});
    // 12. the user repository over the shared client
    host->registerPlain<UserRepository>([](StateHost&) -> std::unique_ptr<UserRepository> {
        return std::make_unique<UserRepositoryImpl>(ApiClient::client());
    });
    // 13. the account state: a change of session only hands it the current repository
    host->registerDependent<UserProvider, UserRepository, AuthProvider>(
        [](StateHost& state) {
            return std::make_unique<UserProvider>(state.read<UserRepository>(),
                                                  ApiClient::client());
        },
        [](UserProvider& provider, StateHost& state) {
            provider.setRepository(state.read<UserRepository>());
        });
    // 14. the catalogue search, handed the book and exam lists whenever they or the session change
    host->registerDependent<SearchProvider, BookProvider, ExamProvider, AuthProvider>(
        [](StateHost&) { return std::make_unique<SearchProvider>(); },
        [](SearchProvider& search, StateHost& state) {
            search.updateDependencies(state.read<BookProvider>().books(),
                                      state.read<ExamProvider>().exams(),
                                      state.read<AuthProvider>());
        });
    return host;
}

SecureStore& platformSecureStore() {
    static std::unique_ptr<SecureStore> store = createPlatformSecureStore(DataFolder::path());
    return *store;
}

} // namespace velora
