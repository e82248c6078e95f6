/*
 * Derives a question's answer choices from its five option fields, skipping empty ones; codes
 * follow field position, so a gap never shifts them.
 */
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

QList<ExamQuestionOption> ExamQuestion::listedOptions() const {
    QList<ExamQuestionOption> listed;
    int field = 0;
    for (const QString* option : {&option1, &option2, &option3, &option4, &option5}) {
        ++field;
        if (!option->isEmpty()) {
            // With option2 empty, option3 still gets "OPTION_3", matching correctOption.
            listed.append({QStringLiteral("OPTION_%1").arg(field), *option});
        }
    }
    return listed;
}

} // namespace velora
