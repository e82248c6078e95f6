/*
 * Holds the repository, the API client taken from the auth provider at construction, a guarded
 * pointer to the current auth provider and the active clock, and reads the user and major from the
 * provider on each call.
 */
#include "presentation/providers/exam_context.h"

#include "core/errors/app_exception.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/exam_texts.h"

namespace velora {

ExamContext::ExamContext(ExamRepository& repository, AuthProvider& authProvider)
    : m_repository(repository)
    , m_client(authProvider.apiClient())
    , m_authProvider(&authProvider) {
    // Creates the owned system clock at once, so clock() never dereferences null.
    setClock(nullptr);
}

ExamContext::~ExamContext() = default;

AuthProvider* ExamContext::authProvider() const {
    return m_authProvider;
}

void ExamContext::setAuthProvider(AuthProvider& authProvider) {
    m_authProvider = &authProvider;
}

QString ExamContext::requireUserId() const {
    if (!m_authProvider || !m_authProvider->user()) {
        throw AppException(ExamTexts::kNoSignedInUserText);
    }
    return m_authProvider->user()->userId;
}

QString ExamContext::majorId() const {
    if (!m_authProvider || !m_authProvider->user() || !m_authProvider->user()->hasMajor()) {
        return {};
    }
    return *m_authProvider->user()->majorId;
}

// A given clock takes over, but the owned system clock is kept, so a later null switches back
// without creating another.
void ExamContext::setClock(ExamClock* clock) {
    if (clock) {
        m_clock = clock;
        return;
    }
    if (!m_systemClock) {
        m_systemClock = std::make_unique<SystemExamClock>();
    }
    m_clock = m_systemClock.get();
}

} // namespace velora
