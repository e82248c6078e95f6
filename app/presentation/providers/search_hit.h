#pragma once

#include "data/models/book_model.h"
#include "data/models/exam_model.h"

#include <QString>
#include <variant>

namespace velora {

// One hit of the catalogue search: a book or an exam.
using SearchHit = std::variant<BookModel, ExamModel>;

// The title the hits are matched and sorted by: the book's title or the exam's name.
inline const QString& searchHitTitle(const SearchHit& hit) {
    if (const auto* book = std::get_if<BookModel>(&hit)) {
        return book->bookTitle;
    }
    return std::get<ExamModel>(hit).examName;
}

} // namespace velora
