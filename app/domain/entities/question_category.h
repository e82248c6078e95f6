#pragma once

#include <QString>

namespace velora {

// A category label of a question.
struct QuestionCategory {
    QString categoryName;
    qint64 categoryIndex = 0;

    bool operator==(const QuestionCategory&) const = default;
};

} // namespace velora
