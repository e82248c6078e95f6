#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;

namespace velora {

class ShimmerBox;

// A titled row of cards: the title in the theme's large display style, the subtitle under it,
// then one line of cards that scrolls sideways, each card followed by a 15-wide gap; vertical
// wheel turns go on to the page around it. While `setSkeleton(true)` holds, every card is
// covered by a shimmer placeholder.
class CardRowSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardGap = 15;

    CardRowSection(const QString& title, const QString& subtitle, QWidget* parent = nullptr);
    // A page with a heading of its own (its accessible name is the title) and its own side
    // margins: the heading and the row sit flush with them.
    explicit CardRowSection(QWidget* header, QWidget* parent = nullptr);

    // Appends a card; the section owns it.
    void addCard(QWidget* card);
    QList<QWidget*> cards() const { return m_cards; }
    QString title() const;

    void setSkeleton(bool skeleton);
    bool isSkeleton() const { return m_skeleton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildRow(QWidget* header, const QMargins& rowMargins);
    void placeShimmers();
    void fitHeightToRow();

    QScrollArea* m_scroll = nullptr;
    QWidget* m_row = nullptr;
    QHBoxLayout* m_rowLayout = nullptr;
    QList<QWidget*> m_cards;
    QList<ShimmerBox*> m_shimmers;
    QString m_title;
    bool m_skeleton = false;
};

} // namespace velora
