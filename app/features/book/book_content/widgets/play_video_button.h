#pragma once

#include "presentation/widgets/raised_button.h"

namespace velora {

// The "Putar Video" button that stands for a video embedded in a book page.
class PlayVideoButton : public RaisedButton {
    Q_OBJECT
public:
    explicit PlayVideoButton(std::function<void()> onPressed, QWidget* parent = nullptr);

protected:
    QColor backgroundColor(const AppTheme& theme) const override;
    QColor foregroundColor(const AppTheme& theme) const override;
    QFont labelFont(const AppTheme& theme) const override;
};

} // namespace velora
