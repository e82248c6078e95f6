#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QVariantAnimation;

namespace velora {

class TabController;
class TabStripButton;

// A row of tabs on a light grey rounded track, 40 high; the selected tab is drawn as a rounded
// card that slides to the tab chosen. Follows and drives a `TabController`.
class TabStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    static constexpr int kInset = 4;

    TabStrip(TabController* controller, const QStringList& labels, QWidget* parent = nullptr);

    TabStripButton* tab(int index) const { return m_tabs.value(index); }
    int count() const { return static_cast<int>(m_tabs.size()); }

    static QColor trackColor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void select(int index);
    QRectF cardRect(qreal position) const;

    QPointer<TabController> m_controller;
    QList<TabStripButton*> m_tabs;
    QVariantAnimation* m_slide = nullptr;
    qreal m_cardPosition = 0;
};

} // namespace velora
