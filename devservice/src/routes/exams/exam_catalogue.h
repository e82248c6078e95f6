#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace velora::dev {

class MajorCatalogue;

// The practice exams and their questions of the demo data, in the service's record form.
// Every question has options filled from "option_1" without gaps and a "correct_option" that
// names one of them; "question_total" is counted from the questions.
class ExamCatalogue {
public:
    bool load(const QString& dataDir, const MajorCatalogue& majors, QString* error);

    // The active exams of a major, in the order of the data.
    QJsonArray activeExamsOf(const QString& majorId) const;
    // An active exam; none for an unknown or inactive one.
    std::optional<QJsonObject> activeExam(const QString& examId) const;
    // The questions of an exam in exam order.
    QList<QJsonObject> questionsOf(const QString& examId) const;
    std::optional<QJsonObject> question(const QString& examId, const QString& questionId) const;

    // The code of a non-empty option of the question ("OPTION_1" ... "OPTION_5").
    static bool isOptionCodeOf(const QJsonObject& question, const QString& code);

private:
    static QString checkExam(const QJsonObject& exam, const MajorCatalogue& majors);
    static QString checkQuestion(const QJsonObject& question);

    QList<QJsonObject> m_exams;
    QHash<QString, QList<QJsonObject>> m_questions; // by "exam_id"
};

} // namespace velora::dev
