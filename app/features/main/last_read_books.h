#pragma once

#include "data/models/book_model.h"
#include "data/models/book_read_session_model.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace velora {

// Which books the student has opened and which not, worked out from the catalogue and the
// reading sessions, as the home and activity pages list them.
struct LastReadBooks {
    using Card = std::pair<BookModel, BookReadSessionModel>;

    // The books with a reading session, newest session first, each paired with its first
    // session; at most `limit` when one is given. A book whose session cannot be found again is
    // skipped after the log line `skipLogPrefix` + its id + ". Melewati item ini.".
    static QList<Card> of(const QList<BookModel>& books,
                          const QList<BookReadSessionModel>& sessions,
                          std::optional<qsizetype> limit, const QString& skipLogPrefix);

    // The books without a reading session, in list order, at most `limit`.
    static QList<BookModel> unopened(const QList<BookModel>& books,
                                     const QList<BookReadSessionModel>& sessions, qsizetype limit);

    // Whether any book of the list has a reading session.
    static bool anyOpened(const QList<BookModel>& books,
                          const QList<BookReadSessionModel>& sessions);
};

} // namespace velora
