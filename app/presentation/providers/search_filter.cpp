/*
 * Maps each SearchFilter value to a fixed text naming it, and returns an empty string for any
 * value outside the three cases.
 */
#include "presentation/providers/search_filter.h"

namespace velora {

QString searchFilterText(SearchFilter filter) {
    switch (filter) {
    case SearchFilter::all:
        return QStringLiteral("SearchFilter.all");
    case SearchFilter::book:
        return QStringLiteral("SearchFilter.book");
    case SearchFilter::exam:
        return QStringLiteral("SearchFilter.exam");
    }
    return {};
}

} // namespace velora
