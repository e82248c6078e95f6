#pragma once

#include "core/ui/snack_bar_countdown.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

namespace velora {

// Transient messages at the bottom of the window. A new message replaces the one on screen.
class SnackBarHost : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultDurationMs = 4000;

    explicit SnackBarHost(QWidget* overlayParent);

    // An invalid colour means the theme's default snack-bar colour.
    void show(const QString& text, QColor background = QColor(),
              int durationMs = kDefaultDurationMs);
    void hide();

    bool isShowing() const;
    QString currentText() const;
    QColor currentBackground() const { return m_background; }

    // The host of the window that holds `context`; null outside an application scope.
    static SnackBarHost* of(const QWidget* context);

    // Puts another countdown in place of the timer (tests end it themselves).
    void setCountdown(std::unique_ptr<SnackBarCountdown> countdown);

Q_SIGNALS:
    void shown(const QString& text, const QColor& background);

private:
    void place();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<QWidget> m_parent;
    QLabel* m_label = nullptr;
    std::unique_ptr<SnackBarCountdown> m_countdown;
    QColor m_background;
};

// Convenience: the snack bar of the window that holds `context`; does nothing without one.
void showSnackBar(const QWidget* context, const QString& text, QColor background = QColor());

} // namespace velora
