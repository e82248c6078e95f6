#pragma once

#include "presentation/themes/text_style.h"

#include <QString>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace velora {

// The title bar of the inner pages: the theme's primary colour covered by the star pattern, a
// white centred title, an optional button at the left that closes the page and room for
// action buttons at the right.
class PatternAppBar : public QWidget {
    Q_OBJECT
public:
    enum class Leading { None, Back, Close };
    static constexpr int kHeight = 56;
    static inline const QString kPatternAsset = QStringLiteral("assets/patterns/Star.png");

    explicit PatternAppBar(const QString& title, Leading leading = Leading::Back,
                           QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // Size and weight of the title; it stays white.
    void setTitleStyle(int pixelSize, QFont::Weight weight);
    // An icon button at the right showing a picture of the assets; returns it for connecting.
    QToolButton* addAction(const QString& iconAsset, const QString& name, int iconWidth = 20);
    // A drawn icon button at the right that runs `onPressed`.
    QToolButton* addAction(const QIcon& icon, const QString& name, std::function<void()> onPressed);
    // Any control at the right.
    void addActionWidget(QWidget* widget);
    QToolButton* leadingButton() const { return m_leading; }
    // Whether the left button closes the page (the default) or only reports `leadingPressed`,
    // for a page that goes back within itself.
    void setLeadingClosesPage(bool closes) { m_leadingClosesPage = closes; }

Q_SIGNALS:
    // The left button was pressed; the page has already been asked to close.
    void leadingPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void closePage();

    QLabel* m_title = nullptr;
    QToolButton* m_leading = nullptr;
    QHBoxLayout* m_actions = nullptr;
    QWidget* m_actionBox = nullptr;
    bool m_leadingClosesPage = true;
};

} // namespace velora
