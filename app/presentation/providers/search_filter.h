#pragma once

#include <QString>

namespace velora {

// Which kinds of hits the catalogue search keeps.
enum class SearchFilter {
    all,  // books and exams
    book, // books only
    exam, // exams only
};

// "SearchFilter." followed by the value's name.
QString searchFilterText(SearchFilter filter);

} // namespace velora
