#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace velora {

// The title bar of the content pages: a centred white title on the theme's primary colour
// covered by the star pattern, with an optional white back arrow at the left.
class PatternAppBar : public QWidget {
    Q_OBJECT
public:
    static inline const QString kPattern = QStringLiteral("assets/patterns/Star.png");
    static constexpr int kHeight = 56;

    // Without `onBack` there is no back arrow.
    PatternAppBar(const QString& title, std::function<void()> onBack, QWidget* parent = nullptr);

    QString title() const;
    QToolButton* backButton() const { return m_back; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QToolButton* m_back = nullptr;
};

} // namespace velora
