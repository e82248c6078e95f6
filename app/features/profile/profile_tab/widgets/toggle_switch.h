#pragma once

#include "presentation/widgets/keyboard_focus_button.h"

namespace velora {

// An on/off switch: a track with a round thumb, in the theme's primary colour when on.
class ToggleSwitch : public KeyboardFocusButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {52, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velora
