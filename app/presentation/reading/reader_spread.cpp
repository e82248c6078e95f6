/*
 * Computes the page label and the position clamp of the two-page reader spread; the label counts
 * pages from 1.
 */
#include "presentation/reading/reader_spread.h"

#include <algorithm>

namespace velora {

QString ReaderSpread::label(int leftIndex, int pageCount) {
    if (pageCount <= 0) {
        return QStringLiteral("hal 0 / 0");
    }
    // E.g. left 0 of 2 pages gives "hal 1-2 / 2", while left 0 of 1 page fails the test and gives
    // "hal 1 / 1".
    if (leftIndex + 1 < pageCount) {
        return QStringLiteral("hal %1-%2 / %3")
            .arg(leftIndex + 1)
            .arg(leftIndex + 2)
            .arg(pageCount);
    }
    return QStringLiteral("hal %1 / %2").arg(leftIndex + 1).arg(pageCount);
}

int ReaderSpread::clampToPages(int position, int pageCount) {
    if (pageCount <= 0) {
        return 0;
    }
    return std::clamp(position, 0, pageCount - 1);
}

} // namespace velora
