#pragma once

#include <QFrame>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

namespace velora {

// The line above rows that are still shown after reloading them failed: that the rows were not
// brought up to date, why, and "Coba Lagi".
class RefreshFailedBar : public QFrame {
    Q_OBJECT
public:
    static inline const QString kLeadText = QStringLiteral("Data belum diperbarui.");

    explicit RefreshFailedBar(std::function<void()> onRetry, QWidget* parent = nullptr);

    void setFailure(const QString& sentence);
    // The whole line as read out: the lead and the failure's sentence.
    QString text() const;
    QPushButton* retryButton() const { return m_retry; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshFromTheme();

    QLabel* m_text = nullptr;
    QPushButton* m_retry = nullptr;
    bool m_refreshing = false;
};

} // namespace velora
