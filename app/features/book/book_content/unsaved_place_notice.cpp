#include "features/book/book_content/unsaved_place_notice.h"

#include "core/ui/snack_bar_host.h"
#include "presentation/providers/book_provider.h"

#include <QWidget>

namespace velora {

UnsavedPlaceNotice::UnsavedPlaceNotice(BookProvider& books, QWidget* reader)
    : QObject(reader) {
    connect(&books, &BookProvider::placeNotSaved, this, [reader] { showSnackBar(reader, kText); });
}

QCoro::Task<void> UnsavedPlaceNotice::flushAndTell(QPointer<BookProvider> books,
                                                   QPointer<QWidget> below) {
    if (!books) {
        co_return;
    }
    // The part that saves is watched itself: the whole object may be half torn down when the
    // wait ends at quit.
    QPointer<const ReadingProgress> progress(&books->readingProgress());
    co_await books->flushPendingProgress();
    if (progress && progress->hasPlaceNotSaved() && below) {
        showSnackBar(below, kText);
    }
}

} // namespace velora
