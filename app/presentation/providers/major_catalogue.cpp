#include "presentation/providers/major_catalogue.h"

#include "core/async/fire_and_forget.h"
#include "core/diagnostics/log_categories.h"
#include "core/errors/api_key_refused_exception.h"
#include "core/errors/app_exception.h"
#include "core/ui/navigator.h"
#include "core/ui/snack_bar_host.h"
#include "data/repositories/reply_texts.h"

#include <QCoroSignal>
#include <QPointer>

namespace velora {

namespace {
const QString kApiKeyRefusedText = QStringLiteral(
    "Server menolak kunci API aplikasi (X_API_KEY). Periksa berkas .env, lalu buka ulang "
    "aplikasi.");
const QString kFailureLead = QStringLiteral("Daftar jurusan belum dapat dimuat. ");
} // namespace

MajorCatalogue::MajorCatalogue(AuthRepository& repository, std::function<void()> notify)
    : m_repository(repository)
    , m_notify(std::move(notify)) {}

QCoro::Task<void> MajorCatalogue::fetch() {
    if (m_load.isLoading()) {
        co_await qCoro(this, &MajorCatalogue::loadEnded);
        co_return;
    }
    m_load.begin();
    m_notify();
    QPointer<MajorCatalogue> self(this);
    std::optional<QList<MajorModel>> loaded;
    std::optional<QString> failure;
    try {
        loaded = co_await m_repository.getMajors();
    } catch (const ApiKeyRefusedException& error) {
        // Every later request would fail the same way: say why, in the log and on screen.
        qCWarning(lcAuth).noquote()
            << "The service refused the API key (X_API_KEY in .env); no request can succeed:"
            << textFormOf(error);
        showSnackBar(navigatorKey().currentContext(), kApiKeyRefusedText,
                     QColor::fromRgba(0xFFF44336));
        failure = kApiKeyRefusedText;
    } catch (const std::exception& error) {
        qCWarning(lcAuth).noquote() << "Majors could not be loaded:" << textFormOf(error);
        failure = ReplyTexts::failureSentenceAfter(kFailureLead, error);
    }
    if (!self) {
        co_return;
    }
    if (loaded) {
        m_majors = std::move(*loaded);
        m_load.succeed();
    } else {
        m_load.fail(failure.value_or(kFailureLead));
    }
    m_notify();
    Q_EMIT loadEnded();
}

void MajorCatalogue::loadIfEmpty() {
    if (m_majors.isEmpty()) {
        fireAndForget(fetch());
    }
}

} // namespace velora
