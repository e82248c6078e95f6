#pragma once

#include "data/models/book_model.h"
#include "data/models/book_read_session_model.h"

#include <QCoroTask>
#include <QFrame>
#include <QPointer>

class QLabel;

namespace velora {

class BookCoverImage;
class ElidedLabel;
class PrimaryButton;
class ProgressBar;
class WindowResizeWatch;

// A book the student has read: its cover, title, the page the student left it at (saved or not
// yet) of the total with a progress bar and "Lanjut Membaca", which reopens the reader at that
// page above the book's table of contents. On a screen wider than 1000 the card is 0.3 of the
// screen wide with a bigger cover.
class LastReadCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWideScreenFrom = 1001;

    LastReadCard(BookModel book, BookReadSessionModel session, QWidget* parent = nullptr);

    const BookModel& book() const { return m_book; }
    const BookReadSessionModel& session() const { return m_session; }
    bool isLoading() const { return _isLoading; }

    // T: the book's total pages as a whole number, 1 when it is not one.
    static qint64 totalPagesOf(const BookModel& book);
    // The saved page over the total in percent; 0 when the total is below 1, and at least 100
    // on the last spread (the saved left page is the last or the one before it).
    static double progressPercent(qint64 currentPage, qint64 totalPages);
    // The thumbnail size and the card width for a screen `screenWidth` wide.
    static QSize thumbnailSizeFor(int screenWidth);
    static int cardWidthFor(int screenWidth);

    QString pageLine() const;
    PrimaryButton* continueButton() const { return m_button; }
    ProgressBar* progressBar() const { return m_progress; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _handleTap();
    static QCoro::Task<void> _continueReading(QPointer<LastReadCard> self, BookModel book);
    void setLoading(bool loading);
    void followScreenWidth();

    BookModel m_book;
    BookReadSessionModel m_session;
    bool _isLoading = false;
    WindowResizeWatch* m_windowWatch = nullptr;

    BookCoverImage* m_thumbnail = nullptr;
    PrimaryButton* m_button = nullptr;
    ProgressBar* m_progress = nullptr;
};

} // namespace velora
