#pragma once

#include <QColor>
#include <QIcon>

namespace velora {

// Icons of the book pages' title bars, in one colour.
class BookIcons {
public:
    // The search picture of the assets, tinted.
    static QIcon search(const QColor& color);
    // Three lines getting shorter: a filter.
    static QIcon filter(const QColor& color);
    // An arrow pointing up (`up`) or down.
    static QIcon arrow(bool up, const QColor& color);
    static QIcon close(const QColor& color);
    // Three equal lines: a menu.
    static QIcon menu(const QColor& color);
    // An open book.
    static QIcon book(const QColor& color);
};

} // namespace velora
