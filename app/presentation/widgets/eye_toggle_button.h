#pragma once

#include <QAbstractButton>

namespace velora {

// The grey show/hide button of a password field: a crossed-out eye while the text is hidden,
// an open eye while it is shown.
class EyeToggleButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit EyeToggleButton(QWidget* parent = nullptr);

    // Whether the field's text is hidden, which the icon shows.
    void setTextHidden(bool hidden);
    bool isTextHidden() const { return m_textHidden; }

    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_textHidden = true;
};

} // namespace velora
