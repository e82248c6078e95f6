#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>
#include <functional>

class QGridLayout;
class QLabel;
class QToolButton;

namespace velora {

// The title bar of the exam pages: the theme's primary colour covered by the Star pattern, a
// white title centred over the whole width, an optional button at each end.
class PatternAppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    static inline const QString kPattern = QStringLiteral("assets/patterns/Star.png");

    explicit PatternAppBar(const QString& title, QWidget* parent = nullptr);

    // The button at the left; `name` is what a screen reader says.
    QToolButton* setLeading(const QIcon& icon, const QString& name, std::function<void()> onTap);
    // The button at the right, with its tooltip.
    QToolButton* setTrailing(const QIcon& icon, const QString& tooltip,
                             std::function<void()> onTap);

    QString title() const;
    QToolButton* leading() const { return m_leading; }
    QToolButton* trailing() const { return m_trailing; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* makeButton(const QIcon& icon, const QString& name, std::function<void()> onTap);

    QGridLayout* m_grid = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_leading = nullptr;
    QToolButton* m_trailing = nullptr;
};

} // namespace velora
