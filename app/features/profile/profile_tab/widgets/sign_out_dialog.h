#pragma once

#include "presentation/widgets/dialog_card.h"

#include <QWidget>
#include <functional>

class QLabel;

namespace velora {

class AssetImageView;
class DialogActionButton;

// The sign-out confirmation: the sign-out picture, "Konfirmasi Keluar", the question, and the
// buttons "Tidak" (closes the dialog) and "Keluar" (runs `onConfirm`).
class SignOutDialog : public DialogCard {
    Q_OBJECT
public:
    static constexpr int kContentHeight = 350;
    static constexpr int kImageHeight = 190;

    explicit SignOutDialog(std::function<void()> onConfirm, QWidget* parent = nullptr);

    DialogActionButton* cancelButton() const { return m_cancel; }
    DialogActionButton* confirmButton() const { return m_confirm; }

    QSize sizeHint() const override;

protected:
private:
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    DialogActionButton* m_cancel = nullptr;
    DialogActionButton* m_confirm = nullptr;
};

} // namespace velora
