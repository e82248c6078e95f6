#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace velora {

// A small rounded label in white on a colour of its own ("Materi" on green).
class LabelChip : public QWidget {
    Q_OBJECT
public:
    LabelChip(const QString& text, const QColor& background, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QColor background() const { return m_background; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_background;
};

} // namespace velora
