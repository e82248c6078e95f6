#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QSpacerItem;

namespace velora {

// A horizontal percentage bar: a rounded track 10 high with a blue fill from the left, and
// after a gap of 8 the whole percentage ("42%") in the body-small style.
class ProgressBar : public QWidget {
    Q_OBJECT
public:
    // Any value is accepted: not-a-number and infinities count as 0, the rest is clamped to
    // 0..100.
    explicit ProgressBar(double percent, QWidget* parent = nullptr);

    void setPercent(double percent);
    // The value shown, 0..100.
    double value() const { return m_value; }
    // The filled share of the track, 0..1.
    double fillFraction() const { return m_value / 100.0; }
    QString labelText() const;

    static double shownValue(double percent);
    static QString labelFor(double percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshFromTheme();

    double m_value = 0;
    QSpacerItem* m_track = nullptr;
    QLabel* m_label = nullptr;
};

} // namespace velora
