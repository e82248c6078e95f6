#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QToolButton;

namespace velora {

class SecondaryButton;

// Stands in for a step of the sign-in road whose screen comes later: it says so, and keeps the
// way out that its host needs (a back control, a button to another sign-in method).
class PendingFeatureView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNotAvailableText = QStringLiteral("Halaman ini belum tersedia.");

    // `title` names the step; `onBack`, when given, puts a back control at the top.
    PendingFeatureView(const QString& title, std::function<void()> onBack,
                       QWidget* parent = nullptr);

    // Puts a back control at the top that runs `onBack`.
    void setOnBack(std::function<void()> onBack);
    // Adds a full-width button under the text.
    SecondaryButton* addAction(const QString& label, std::function<void()> onPressed);

    QToolButton* backButton() const { return m_back; }
    QString title() const { return m_title; }

private:
    QString m_title;
    QToolButton* m_back = nullptr;
};

} // namespace velora
