#pragma once

#include "data/models/book_model.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QPointer>

namespace velora {

class ProgressSpinner;

// A book the student has not started: its cover 100 high above its title, 250 wide. A tap makes
// sure a reading session exists and opens the book's table of contents; while that runs a
// spinner covers the card and taps are ignored.
class RecommendedBookCard : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 250;
    static constexpr int kPictureHeight = 100;

    explicit RecommendedBookCard(BookModel book, QWidget* parent = nullptr);

    const BookModel& book() const { return m_book; }
    bool isLoading() const { return _isLoading; }

    // The size the card takes in its row.
    static QSize cardSize();
    QSize sizeHint() const override { return cardSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _handleTap();
    static QCoro::Task<void> _openBook(QPointer<RecommendedBookCard> self, BookModel book);
    void setLoading(bool loading);

    BookModel m_book;
    bool _isLoading = false;
    ProgressSpinner* m_spinner = nullptr;
};

} // namespace velora
