/*
 * Keeps watch over a finish still running when its exam page goes. The notice is parented to the
 * navigator and listens to the provider. If the finish fails, it puts the failure text on the
 * window in red. It removes itself on that failure, when the try reaches Finished, or when the
 * provider is destroyed.
 */
#include "features/exam/cbt/views/finish_failure_notice.h"

#include "core/ui/navigator.h"
#include "core/ui/snack_bar_host.h"
#include "features/exam/cbt/views/cbt_view.h"
#include "presentation/providers/exam_provider.h"

namespace velora {

void FinishFailureNotice::follow(ExamProvider& provider, Navigator& navigator) {
    if (provider.isFinalizing()) {
        // Not kept anywhere: the navigator owns it and `end` deletes it.
        new FinishFailureNotice(provider, navigator);
    }
}

FinishFailureNotice::FinishFailureNotice(ExamProvider& provider, Navigator& navigator)
    : QObject(&navigator)
    , m_provider(&provider)
    , m_navigator(&navigator) {
    connect(&provider, &ExamProvider::finishFailed, this, &FinishFailureNotice::onFailed);
    connect(&provider, &ExamProvider::changed, this, &FinishFailureNotice::onChanged);
    connect(&provider, &QObject::destroyed, this, &FinishFailureNotice::end);
}

void FinishFailureNotice::onFailed(const QString& text) {
    if (m_navigator) {
        showSnackBar(m_navigator, text, CbtView::kFailureRed);
    }
    end();
}

void FinishFailureNotice::onChanged() {
    // A failure keeps the try open and says so through `finishFailed`; success ends here.
    if (m_provider && m_provider->tryPhase() == ExamProvider::TryPhase::Finished) {
        end();
    }
}

void FinishFailureNotice::end() {
    if (m_provider) {
        disconnect(m_provider, nullptr, this, nullptr);
    }
    deleteLater();
}

} // namespace velora
