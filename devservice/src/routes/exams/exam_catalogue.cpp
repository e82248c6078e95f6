/*
 * Loads the demo exams and their questions from two JSON list files, validates every record and
 * keeps them in memory for lookups. Any bad record, duplicate id or question pointing at no exam
 * stops the whole load with a message naming the file and the record. Questions are grouped by
 * their "exam_id", each exam gets a "question_total" counted from its questions, and every
 * record's times are rewritten in UTC. Lookups for exams return active ones only.
 */
#include "routes/exams/exam_catalogue.h"

#include "core/identifier_rules.h"
#include "core/iso_time.h"
#include "core/json_data_file.h"
#include "majors/major_catalogue.h"

#include <QSet>

namespace velora::dev {

namespace {

const QString kExamId = QStringLiteral("exam_id");
const QString kIsActive = QStringLiteral("is_active");
// Questions have exactly five option fields, "option_1" to "option_5".
constexpr int kOptionCount = 5;

QString optionKey(int number) {
    return QStringLiteral("option_%1").arg(number);
}

bool isIsoTime(const QJsonValue& value) {
    return value.isString() && fromIso(value.toString()).has_value();
}

// Every time goes out in UTC with its "Z", whatever form the data file wrote it in.
QJsonObject withUtcTimes(QJsonObject record) {
    // Only string values that parse as ISO times are rewritten; a null "deleted_at" or a missing
    // key is left as it is.
    for (const char* key : {"created_at", "updated_at", "deleted_at"}) {
        const QJsonValue value = record.value(QLatin1String(key));
        if (const std::optional<QDateTime> time =
                value.isString() ? fromIso(value.toString()) : std::nullopt) {
            record.insert(QLatin1String(key), toIsoUtc(*time));
        }
    }
    return record;
}

} // namespace

QString ExamCatalogue::checkExam(const QJsonObject& exam, const MajorCatalogue& majors) {
    for (const char* key : {"exam_uuid", "exam_name", "slug", "exam_type"}) {
        if (!exam.value(QLatin1String(key)).isString()) {
            return QStringLiteral("\"%1\" must be a string").arg(QLatin1String(key));
        }
    }
    // Both identifiers are checked by text form, since they appear in request paths.
    if (!isCanonicalDecimal(exam.value(kExamId).toString()) ||
        !isUrlSafe(exam.value(QStringLiteral("exam_uuid")).toString())) {
        return QStringLiteral("\"exam_id\" and \"exam_uuid\" must be path-safe identifiers");
    }
    // The major must be one the major catalogue knows, so majors have to be loaded first.
    if (majors.nameOf(exam.value(QStringLiteral("major_id")).toString()).isEmpty()) {
        return QStringLiteral("\"major_id\" names no major");
    }
    const QJsonValue duration = exam.value(QStringLiteral("exam_duration"));
    // Must be a JSON number with no fraction and at least 1: 45 passes, while 45.5 and 0 fail.
    if (!duration.isDouble() || duration.toDouble() != duration.toInteger() ||
        duration.toInteger() < 1) {
        return QStringLiteral("\"exam_duration\" must be a whole number of minutes");
    }
    if (!exam.value(kIsActive).isBool() || !isIsoTime(exam.value(QStringLiteral("created_at"))) ||
        !isIsoTime(exam.value(QStringLiteral("updated_at")))) {
        return QStringLiteral("\"is_active\", \"created_at\" or \"updated_at\" is missing");
    }
    return {};
}

QString ExamCatalogue::checkQuestion(const QJsonObject& question) {
    if (!isCanonicalDecimal(question.value(QStringLiteral("exam_question_id")).toString())) {
        return QStringLiteral("\"exam_question_id\" must be a decimal string");
    }
    bool gap = false;
    // All five keys must be strings, but empty ones may only trail: "A", "B", "", "", "" passes,
    // while "A", "", "C", "", "" fails at option_3.
    for (int number = 1; number <= kOptionCount; ++number) {
        const QJsonValue option = question.value(optionKey(number));
        if (!option.isString()) {
            return QStringLiteral("\"%1\" must be a string").arg(optionKey(number));
        }
        if (option.toString().isEmpty()) {
            gap = true;
        } else if (gap) {
            // The client numbers options by field and by position; they agree only without gaps.
            return QStringLiteral("options must be filled from \"option_1\" without gaps");
        }
    }
    // An empty or unparsable "correct_option" also fails here, since isOptionCodeOf accepts only a
    // code of a non-empty option.
    if (!isOptionCodeOf(question, question.value(QStringLiteral("correct_option")).toString())) {
        return QStringLiteral("\"correct_option\" must name a non-empty option");
    }
    if (!question.value(QStringLiteral("question_categories")).isArray() ||
        !isIsoTime(question.value(QStringLiteral("created_at"))) ||
        !isIsoTime(question.value(QStringLiteral("updated_at")))) {
        return QStringLiteral("\"question_categories\", \"created_at\" or \"updated_at\" is "
                              "missing");
    }
    return {};
}

bool ExamCatalogue::isOptionCodeOf(const QJsonObject& question, const QString& code) {
    for (int number = 1; number <= kOptionCount; ++number) {
        // Only the upper-case codes match: "option_1" or "OPTION_6" gives false, and "OPTION_3"
        // gives false when option_3 is empty.
        if (code == QStringLiteral("OPTION_%1").arg(number)) {
            return !question.value(optionKey(number)).toString().isEmpty();
        }
    }
    return false;
}

bool ExamCatalogue::load(const QString& dataDir, const MajorCatalogue& majors, QString* error) {
    const auto exams = JsonDataFile::readList(dataDir, QStringLiteral("exams.json"), error);
    // The questions file is read only when the exams file was, so checking questions alone covers
    // both failures, and error holds the first read's message.
    const auto questions =
        exams ? JsonDataFile::readList(dataDir, QStringLiteral("exam_questions.json"), error)
              : std::nullopt;
    if (!questions) {
        return false;
    }
    QList<QJsonObject> examRecords;
    QSet<QString> examIds;
    for (const QJsonValue& item : *exams) {
        const QJsonObject exam = item.toObject();
        const QString problem = checkExam(exam, majors);
        const QString examId = exam.value(kExamId).toString();
        // The id is read before the check so the message can name it; when the record is otherwise
        // valid the problem is a duplicate id.
        if (!problem.isEmpty() || examIds.contains(examId)) {
            *error = QStringLiteral("exams.json: exam \"%1\": %2")
                         .arg(examId, problem.isEmpty() ? QStringLiteral("duplicate id") : problem);
            return false;
        }
        examIds.insert(examId);
        examRecords.append(withUtcTimes(exam));
    }
    QHash<QString, QList<QJsonObject>> byExam;
    QSet<QString> questionIds;
    for (const QJsonValue& item : *questions) {
        const QJsonObject question = item.toObject();
        const QString questionId = question.value(QStringLiteral("exam_question_id")).toString();
        QString problem = checkQuestion(question);
        // Checks run in order (record, duplicate id, known exam), so the first problem found is
        // the one reported.
        if (problem.isEmpty() && questionIds.contains(questionId)) {
            problem = QStringLiteral("duplicate id");
        }
        if (problem.isEmpty() && !examIds.contains(question.value(kExamId).toString())) {
            problem = QStringLiteral("\"exam_id\" names no exam");
        }
        if (!problem.isEmpty()) {
            *error =
                QStringLiteral("exam_questions.json: question \"%1\": %2").arg(questionId, problem);
            return false;
        }
        questionIds.insert(questionId);
        byExam[question.value(kExamId).toString()].append(withUtcTimes(question));
    }
    for (QJsonObject& exam : examRecords) {
        const QString examId = exam.value(kExamId).toString();
        // Stored as a decimal string: three questions give "3", and an exam with none gives "0".
        exam.insert(QStringLiteral("question_total"), QString::number(byExam.value(examId).size()));
    }
    // Members are replaced only after every record passed, so a failed load leaves earlier
    // contents as they were.
    m_exams = examRecords;
    m_questions = byExam;
    return true;
}

QJsonArray ExamCatalogue::activeExamsOf(const QString& majorId) const {
    QJsonArray result;
    for (const QJsonObject& exam : m_exams) {
        if (exam.value(QStringLiteral("major_id")).toString() == majorId &&
            exam.value(kIsActive).toBool()) {
            result.append(exam);
        }
    }
    return result;
}

std::optional<QJsonObject> ExamCatalogue::activeExam(const QString& examId) const {
    for (const QJsonObject& exam : m_exams) {
        // The first matching exam wins; ids are unique after load.
        if (exam.value(kExamId).toString() == examId && exam.value(kIsActive).toBool()) {
            return exam;
        }
    }
    return std::nullopt;
}

QList<QJsonObject> ExamCatalogue::questionsOf(const QString& examId) const {
    // An unknown exam gives an empty list, and the exam's active flag is not checked here.
    return m_questions.value(examId);
}

std::optional<QJsonObject> ExamCatalogue::question(const QString& examId,
                                                   const QString& questionId) const {
    // Searches only the given exam's questions, and the exam's active flag is not checked.
    for (const QJsonObject& question : m_questions.value(examId)) {
        if (question.value(QStringLiteral("exam_question_id")).toString() == questionId) {
            return question;
        }
    }
    return std::nullopt;
}

} // namespace velora::dev
