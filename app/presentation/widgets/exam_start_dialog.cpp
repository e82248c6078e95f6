/*
 * Shows a confirmation dialog through the navigator found from the context widget. On accept, the
 * callback pops the top route and pushes the exam route with the exam under the key "exam".
 * Nothing happens when no navigator is found.
 */
#include "presentation/widgets/exam_start_dialog.h"

#include "core/async/fire_and_forget.h"
#include "core/routes/app_routes.h"
#include "core/ui/navigator.h"
#include "presentation/widgets/alert_dialog_widget.h"

#include <QPointer>

namespace velora {

void confirmExamStart(const QWidget* context, const ExamModel& exam) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        return;
    }
    // The callback holds a guarded navigator and a copy of the exam, not the context widget. It
    // does nothing once the navigator is destroyed.
    QPointer<Navigator> guard(navigator);
    auto* dialog = new AlertDialogWidget(
        [guard, exam] {
            if (!guard) {
                return;
            }
            // The pop comes first, so the exam route replaces what was on top instead of being
            // pushed above it.
            guard->pop();
            AppRoutes::ArgumentMap argument{{QStringLiteral("exam"), exam}};
            guard->pushNamed(AppRoutes::examCbt, argument);
        },
        QStringLiteral("assets/images/start_exam.png"), QStringLiteral("Mulai Mengerjakan?"),
        QStringLiteral("Apakah Anda yakin ingin memulai latihan ini? Waktu akan berjalan setelah "
                       "Anda menekan tombol \"Ya\"."),
        /*isDelete=*/false, /*closeOnly=*/false);
    fireAndForget(navigator->showDialog(dialog, true));
}

} // namespace velora
