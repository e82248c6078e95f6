#include "domain/entities/exam_question.h"

namespace velora {

QStringList ExamQuestion::options() const {
    QStringList present;
    for (const QString* option : {&option1, &option2, &option3, &option4, &option5}) {
        if (!option->isEmpty()) {
            present.append(*option);
        }
    }
    return present;
}

} // namespace velora
