/*
 * Maps one exam question, with its nested question categories, between JSON and ExamQuestionModel.
 * fromJson reads the flat keys first and the categories array last, each element through
 * QuestionCategoryModel::fromJson. toJson builds the categories array before the object and also
 * places it last.
 */
#include "data/models/exam_question_model.h"

#include "data/models/iso_date_time.h"
#include "data/models/json_reader.h"
#include "data/models/question_category_model.h"

#include <QJsonArray>

namespace velora {

ExamQuestionModel ExamQuestionModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("soal ujian"));
    ExamQuestionModel question;
    // Every text key falls back to an empty QString, including the five options and the correct
    // option, so a question with a missing option still reads.
    question.examQuestionId = reader.stringOr("exam_question_id", QString());
    question.majorId = reader.stringOr("major_id", QString());
    question.examQuestionUuid = reader.stringOr("exam_question_uuid", QString());
    question.questionText = reader.stringOr("question_text", QString());
    question.questionDiscussion = reader.stringOr("question_discussion", QString());
    question.option1 = reader.stringOr("option_1", QString());
    question.option2 = reader.stringOr("option_2", QString());
    question.option3 = reader.stringOr("option_3", QString());
    question.option4 = reader.stringOr("option_4", QString());
    question.option5 = reader.stringOr("option_5", QString());
    question.correctOption = reader.stringOr("correct_option", QString());
    // media_url stays optional, and toJson writes it as JSON null when it is empty.
    question.mediaUrl = reader.optionalString("media_url");
    question.createdAt = reader.strictUtcDateTime("created_at");
    question.updatedAt = reader.strictUtcDateTime("updated_at");
    question.deletedAt = reader.lenientUtcDateTime("deleted_at");
    // Unlike the text keys, the categories array has no fallback. objectsOf takes each element as
    // an object, and the categories are appended in array order.
    const QJsonArray categories = reader.requireArray("question_categories");
    for (const QJsonObject& category :
         JsonReader::objectsOf(categories, QStringLiteral("kategori soal"))) {
        question.questionCategories.append(QuestionCategoryModel::fromJson(category));
    }
    return question;
}

OrderedJsonObject ExamQuestionModel::toJson() const {
    // The array is filled before the object literal so that it can be placed in it as the last
    // key.
    QJsonArray categories;
    for (const QuestionCategory& category : questionCategories) {
        // Each stored QuestionCategory is wrapped in a QuestionCategoryModel to reach its toJson.
        // toObject then turns the result into a QJsonObject that a QJsonArray can hold.
        categories.append(QuestionCategoryModel{category}.toJson().toObject());
    }
    return OrderedJsonObject{
        {QStringLiteral("exam_question_id"), examQuestionId},
        {QStringLiteral("major_id"), majorId},
        {QStringLiteral("exam_question_uuid"), examQuestionUuid},
        {QStringLiteral("question_text"), questionText},
        {QStringLiteral("question_discussion"), questionDiscussion},
        {QStringLiteral("option_1"), option1},
        {QStringLiteral("option_2"), option2},
        {QStringLiteral("option_3"), option3},
        {QStringLiteral("option_4"), option4},
        {QStringLiteral("option_5"), option5},
        {QStringLiteral("correct_option"), correctOption},
        {QStringLiteral("media_url"),
         mediaUrl ? QJsonValue(*mediaUrl) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("created_at"), isoDateTimeText(createdAt)},
        {QStringLiteral("updated_at"), isoDateTimeText(updatedAt)},
        {QStringLiteral("deleted_at"),
         deletedAt ? QJsonValue(isoDateTimeText(*deletedAt)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("question_categories"), categories},
    };
}

} // namespace velora
