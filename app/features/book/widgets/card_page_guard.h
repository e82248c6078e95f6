#pragma once

#include <QPointer>
#include <QWidget>

namespace velora {

class Navigator;

// What a card remembers of the page it sits on when its tap starts: after the awaited call it
// may only navigate or speak while that page is still open. The card itself may be rebuilt by
// its page in the meantime (a started book moves to another section); the page being closed is
// what ends the sequence. The page is the card's navigator entry, or a nearer ancestor marked
// as a host (a tab page that lives inside the entry of its shell).
class CardPageGuard {
public:
    explicit CardPageGuard(const QWidget* card);

    // Marks `page` as the page of the cards inside it.
    static void markHost(QWidget* page);

    // The page is still on its navigator's stack.
    bool pageIsOpen() const;
    // The navigator of the page while it is open; null otherwise.
    Navigator* navigator() const;
    // A widget of the page, to address its window's snack bar; null once it is closed.
    QWidget* page() const;

private:
    QPointer<Navigator> m_navigator;
    QPointer<QWidget> m_page;
};

} // namespace velora
