/*
 * Loads the major list one run at a time. A fetch that finds a load under way waits for that run's
 * loadEnded signal instead of sending its own request. Every run that ends while its owner lives
 * files its list or its failure sentence and then emits loadEnded.
 */
#include "presentation/providers/major_catalogue.h"

#include "core/async/fire_and_forget.h"
#include "core/diagnostics/log_categories.h"
#include "core/errors/api_key_refused_exception.h"
#include "core/errors/app_exception.h"
#include "core/ui/navigator.h"
#include "core/ui/snack_bar_host.h"
#include "data/repositories/reply_texts.h"

#include <QCoroSignal>

namespace velora {

namespace {
const QString kApiKeyRefusedText = QStringLiteral(
    "Server menolak kunci API aplikasi (X_API_KEY). Periksa berkas .env, lalu buka ulang "
    "aplikasi.");
const QString kFailureLead = QStringLiteral("Daftar jurusan belum dapat dimuat. ");
} // namespace

MajorCatalogue::MajorCatalogue(AuthRepository& repository)
    : m_repository(repository)
    , m_majors(*this, nullptr) {}

QCoro::Task<void> MajorCatalogue::fetch() {
    if (m_majors.isLoading()) {
        co_await qCoro(this, &MajorCatalogue::loadEnded);
        co_return;
    }
    LoadRun run = m_majors.begin();
    std::optional<QList<MajorModel>> loaded;
    QString failure = kFailureLead;
    try {
        QCoro::Task<QList<MajorModel>> request = m_repository.getMajors();
        loaded = co_await std::move(request);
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
        // Other failures keep the lead sentence, and ReplyTexts completes it from the exception.
        failure = ReplyTexts::failureSentenceAfter(kFailureLead, error);
    }
    // An orphaned run's catalogue is gone, so neither the job nor the signal may be touched.
    if (run.isOrphaned()) {
        co_return;
    }
    if (loaded) {
        m_majors.succeed(run, std::move(*loaded));
    } else {
        m_majors.fail(run, std::move(failure));
    }
    Q_EMIT loadEnded();
}

void MajorCatalogue::loadIfEmpty() {
    // An empty list also follows a failed load, so each call then tries again; a load already
    // under way is joined by fetch().
    if (majors().isEmpty()) {
        fireAndForget(fetch());
    }
}

} // namespace velora
