#pragma once

#include <QString>

namespace velora {

// One option of a question as the exam page and the review list it: its code names the
// option's field ("OPTION_3" for "option_3"), which is what "correct_option" and the stored
// answers name, also when an empty field comes before it.
struct ExamQuestionOption {
    QString code;
    QString html;

    bool operator==(const ExamQuestionOption&) const = default;
};

} // namespace velora
