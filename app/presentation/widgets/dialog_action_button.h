#pragma once

#include "presentation/widgets/raised_button.h"

namespace velora {

// A button of the picture dialogs: an equal share of the row, at least 48 high, corner radius
// 10, label 14 regular.
class DialogActionButton : public RaisedButton {
    Q_OBJECT
public:
    enum class Role {
        Cancel,        // scaffold background, body-large text colour
        Confirm,       // blue, white text
        DeleteConfirm, // red, white text
    };

    DialogActionButton(const QString& text, Role role, std::function<void()> onPressed,
                       QWidget* parent = nullptr);

    Role role() const { return m_role; }
    QColor currentBackground() const { return backgroundColor(AppTheme::current()); }

protected:
    QColor backgroundColor(const AppTheme& theme) const override;
    QColor foregroundColor(const AppTheme& theme) const override;
    QFont labelFont(const AppTheme& theme) const override;

private:
    Role m_role;
};

} // namespace velora
