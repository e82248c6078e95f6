#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace velora {

class PrimaryButton;
class ProgressSpinner;

// A centred message for a page that has nothing else to show: an optional spinner, a plain
// text line and, when an action is given, a "Coba Lagi" button under it.
class RetryMessageView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kRetryLabel = QStringLiteral("Coba Lagi");

    RetryMessageView(const QString& text, std::function<void()> onRetry, bool busy = false,
                     QWidget* parent = nullptr);

    QString text() const;
    // Null without an action.
    PrimaryButton* retryButton() const { return m_retry; }
    // Null unless busy.
    ProgressSpinner* spinner() const { return m_spinner; }

private:
    QLabel* m_text = nullptr;
    PrimaryButton* m_retry = nullptr;
    ProgressSpinner* m_spinner = nullptr;
};

} // namespace velora
