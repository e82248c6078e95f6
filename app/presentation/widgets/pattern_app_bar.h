#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace velora {

// The page bar of the inner pages: the theme's primary colour covered by the star pattern, the
// title centred in white "PlusJakartaSans" 14 semi-bold and a white back arrow at the start that
// closes the page (or runs the given action).
class PatternAppBar : public QWidget {
    Q_OBJECT
public:
    static inline const QString kPattern = QStringLiteral("assets/patterns/Star.png");
    static inline const QString kBackName = QStringLiteral("Kembali");
    static constexpr int kHeight = 56;

    explicit PatternAppBar(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    // Replaces what the back arrow does (closing the top page by default).
    void setOnBack(std::function<void()> onBack) { m_onBack = std::move(onBack); }

    QLabel* titleLabel() const { return m_title; }
    QToolButton* backButton() const { return m_back; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void goBack();

    QLabel* m_title = nullptr;
    QToolButton* m_back = nullptr;
    std::function<void()> m_onBack;
};

} // namespace velora
