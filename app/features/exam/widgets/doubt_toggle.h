#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;

namespace velora {

// "Ragu-ragu": a check box and its text. A tap on the box sets the box's new value; a tap
// elsewhere on the control sets the opposite of what is shown.
class DoubtToggle : public QWidget {
    Q_OBJECT
public:
    static inline const QString kText = QStringLiteral("Ragu-ragu");

    DoubtToggle(bool doubtful, std::function<void(bool)> onChange, QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return m_box; }
    QLabel* textLabel() const { return m_text; }
    bool isDoubtful() const;
    // Shows `doubtful` without reporting a change.
    void setDoubtful(bool doubtful);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void report(bool doubtful);

    std::function<void(bool)> m_onChange;
    QCheckBox* m_box = nullptr;
    QLabel* m_text = nullptr;
};

} // namespace velora
