#pragma once

#include "presentation/widgets/dialog_card.h"
#include <QPointer>
#include <QString>

#include <QWidget>
#include <functional>

class QLabel;

namespace velora {

class AssetImageView;
class DialogActionButton;
class WindowResizeWatch;

// The body of the picture dialogs (finish or start an exam, delete a history entry, lost
// connection): a picture a fifth of the window high, a title, a message and one or two buttons.
// "Tidak" closes the dialog; the confirm button only runs `onConfirm`, which closes the dialog
// itself when it wants to.
class AlertDialogWidget : public DialogCard {
    Q_OBJECT
public:
    AlertDialogWidget(std::function<void()> onConfirm, const QString& image, const QString& title,
                      const QString& message, bool isDelete, bool closeOnly,
                      QWidget* parent = nullptr);

    // "Hapus" when deleting, else "Tutup" when close-only, else "Ya".
    DialogActionButton* confirmButton() const { return m_confirm; }
    // "Tidak"; null in close-only mode.
    DialogActionButton* cancelButton() const { return m_cancel; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void closeDialog();
    void updateImageHeight();
    int windowHeight() const;

    std::function<void()> m_onConfirm;
    AssetImageView* m_image = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    DialogActionButton* m_cancel = nullptr;
    DialogActionButton* m_confirm = nullptr;
    WindowResizeWatch* m_windowWatch = nullptr;
};

} // namespace velora
