#pragma once

#include <QPushButton>

namespace velora {

// A text button in the theme's primary colour, 14 medium, without a box ("Lewati", "Tutup").
// An optional icon follows the text.
class TextLinkButton : public QPushButton {
    Q_OBJECT
public:
    explicit TextLinkButton(const QString& text, QWidget* parent = nullptr);

    // Shows `icon` after the text.
    void setTrailingIcon(const QIcon& icon, int size = 20);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshFromTheme();
    bool m_refreshing = false;
};

} // namespace velora
