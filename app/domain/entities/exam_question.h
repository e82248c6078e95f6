#pragma once

#include "domain/entities/exam_question_option.h"
#include "domain/entities/question_category.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velora {

// One question of an exam, its texts as HTML.
struct ExamQuestion {
    QString examQuestionId;
    QString majorId;
    QString examQuestionUuid;
    QString questionText;
    QString questionDiscussion;
    QString option1;
    QString option2;
    QString option3;
    QString option4;
    QString option5;
    QString correctOption; // "OPTION_1" ... "OPTION_5"
    std::optional<QString> mediaUrl;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;
    QList<QuestionCategory> questionCategories;

    // The option texts in field order without the empty ones (an option that is only markup
    // is not empty).
    QStringList options() const;
    // The same options with the codes of their fields, in field order.
    QList<ExamQuestionOption> listedOptions() const;

    bool operator==(const ExamQuestion&) const = default;
};

} // namespace velora
