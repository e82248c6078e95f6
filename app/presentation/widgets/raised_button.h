#pragma once

#include "presentation/themes/app_theme.h"

#include <QAbstractButton>
#include <QString>
#include <functional>

namespace velora {

// The look the shared buttons have in common: a filled rounded box with a soft shadow, an
// optional icon and a one-line label, drawn disabled while there is no action. Subclasses give
// the colours and the label font from the current theme.
class RaisedButton : public QAbstractButton {
    Q_OBJECT
public:
    // `minimumWidth` at or above the widget size limit (the largest finite real, infinity) makes
    // the button fill the width it is given.
    RaisedButton(const QString& text, std::function<void()> onPressed, qreal minimumWidth,
                 int minimumHeight, qreal radius, QWidget* parent = nullptr);

    // An empty action shows the button disabled; it then ignores presses.
    void setOnPressed(std::function<void()> onPressed);
    bool hasOnPressed() const { return static_cast<bool>(m_onPressed); }

    qreal radius() const { return m_radius; }
    bool fillsWidth() const { return m_fillsWidth; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    virtual QColor backgroundColor(const AppTheme& theme) const = 0;
    virtual QColor foregroundColor(const AppTheme& theme) const = 0;
    virtual QFont labelFont(const AppTheme& theme) const = 0;
    virtual int elevation(const AppTheme& theme) const { return theme.buttonElevation; }
    // A border drawn around the box; none while invalid.
    virtual QColor outlineColor(const AppTheme&) const { return {}; }

    // Called when the theme changes, and once by the subclass constructor.
    void refreshFromTheme();

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void runAction();
    QSize contentSize() const;

    std::function<void()> m_onPressed;
    qreal m_minimumWidth = 0;
    int m_minimumHeight = 0;
    qreal m_radius = 8;
    bool m_fillsWidth = false;
    bool m_hovered = false;
    // Only focus reached by the keyboard is drawn; a window's first focus is not.
    bool m_keyboardFocus = false;
    static constexpr int kHorizontalPadding = 24;
    static constexpr int kIconGap = 8;
    static constexpr qreal kOutlineWidth = 1.5;
};

} // namespace velora
