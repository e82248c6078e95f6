#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QPushButton;

namespace velora {

class ThemedLabel;

// "Tidak menerima kode?" and the resend button of the code step: disabled with the time left
// while the countdown runs, "Kirim Ulang" in blue once it has reached 0.
class ResendCodeRow : public QWidget {
    Q_OBJECT
public:
    static inline const QString kQuestion = QStringLiteral("Tidak menerima kode?");
    static inline const QString kResendLabel = QStringLiteral("Kirim Ulang");
    static QColor resendColor() { return QColor(0xFF2196F3); }

    ResendCodeRow(std::function<void()> onResend, QWidget* parent = nullptr);

    // Shows the seconds left before a new code may be asked for.
    void setCountdown(int seconds);
    QPushButton* resendButton() const { return m_resend; }

    // "Kirim Ulang dalam (mm:ss)" while seconds are left, else "Kirim Ulang".
    static QString labelFor(int seconds);

private:
    QPushButton* m_resend = nullptr;
};

} // namespace velora
