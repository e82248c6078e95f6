#include "app_state.h"

#include "core/network/api_client.h"
#include "core/storage/data_folder.h"
#include "data/repositories/auth_repository_impl.h"
#include "data/repositories/exam_repository_impl.h"
#include "data/repositories/ip_address_lookup.h"
#include "platform/secure_store_factory.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/themes/theme_notifier.h"

namespace velora {

namespace {

// A state object that was never read holds nothing of the signed-out user; reading it here
// would create it and start its loads for the user who is leaving.
void resetExamState(StateHost& state) {
    if (state.isCreated<ExamProvider>()) {
        state.read<ExamProvider>().resetDataExam();
    }
}

} // namespace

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
        // In this order: book, exam, media.
        auth->setStateResets({
            // book
            resetExamState,
            // media
        });
        return auth;
    });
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
    return host;
}

SecureStore& platformSecureStore() {
    static std::unique_ptr<SecureStore> store = createPlatformSecureStore(DataFolder::path());
    return *store;
}

} // namespace velora
