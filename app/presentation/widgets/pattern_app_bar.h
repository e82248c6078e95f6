#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace velora {

// A page's title bar: the theme's primary colour covered by the star pattern, the title centred
// in white, an optional back arrow at the left and icon buttons at the right.
class PatternAppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    static inline const QString kPatternAsset = QStringLiteral("assets/patterns/Star.png");
    static inline const QString kBackName = QStringLiteral("Kembali");

    explicit PatternAppBar(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    // A white back arrow that closes the page holding the bar.
    QToolButton* addBackButton();
    // An icon button at the right (white), named `accessibleName` for screen readers.
    QToolButton* addAction(const QIcon& icon, const QString& accessibleName,
                           std::function<void()> onPressed);

    // A picture of the assets tinted white, as the bar's buttons show their icons.
    static QIcon whiteIcon(const QString& assetName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* makeButton(const QIcon& icon, const QString& accessibleName,
                            std::function<void()> onPressed);

    QLabel* m_title = nullptr;
    QHBoxLayout* m_leading = nullptr;
    QHBoxLayout* m_trailing = nullptr;
};

} // namespace velora
