#pragma once

#include "data/models/book_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

namespace velora {

// How a card leads into its book once the student has a reading session of it.
class BookOpening {
public:
    // Only the table of contents opens; a failure is said alone on the snack bar.
    BookOpening() = default;

    // The book is cleared and loaded anew and the reader opens above its table of contents, so
    // that going back from the reader lands there.
    BookOpening& intoReader() {
        m_intoReader = true;
        return *this;
    }
    // Said on the snack bar before the failure.
    BookOpening& failureLead(QString lead) {
        m_failureLead = std::move(lead);
        return *this;
    }
    // Developer-log lines: once the session is ready, and before a failure.
    BookOpening& readyLog(QString line) {
        m_readyLog = std::move(line);
        return *this;
    }
    BookOpening& failureLog(QString lead) {
        m_failureLog = std::move(lead);
        return *this;
    }

    bool opensReader() const { return m_intoReader; }
    const std::optional<QString>& failureLeadText() const { return m_failureLead; }
    const std::optional<QString>& readyLogLine() const { return m_readyLog; }
    const std::optional<QString>& failureLogLead() const { return m_failureLog; }

private:
    bool m_intoReader = false;
    std::optional<QString> m_failureLead;
    std::optional<QString> m_readyLog;
    std::optional<QString> m_failureLog;
};

// A card's tap: makes sure the student has a reading session of `book` on the service (the one
// there is resumed, else one is made at page 1), then opens the book from the page `card` sits
// on, or says there why not. Once that page has closed it ends without navigation or message.
// Never fails.
QCoro::Task<void> openBookFromCard(QPointer<QWidget> card, BookModel book, BookOpening how);

} // namespace velora
