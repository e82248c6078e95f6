#pragma once

#include <QWidget>

class QLabel;

namespace velora {

// The surface of the picture dialogs: a rounded card in the theme's surface colour whose title
// and message labels take the dialog text styles and follow theme changes.
class DialogCard : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kCornerRadius = 12;

    explicit DialogCard(QWidget* parent = nullptr);

protected:
    // The labels styled as the dialog's title and message; styled at once.
    void setTextLabels(QLabel* title, QLabel* message);

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshFromTheme();

    QLabel* m_titleLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
};

} // namespace velora
