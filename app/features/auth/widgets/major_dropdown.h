#pragma once

#include "data/models/major_model.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace velora {

// The choice of a major under the label "Jurusan": the majors sorted by name, each entry's
// value its `major_id`, "Pilih Jurusan" while nothing is chosen, and "Pilih jurusan Anda" under
// it when a form is checked without a choice.
class MajorDropdown : public QWidget {
    Q_OBJECT
public:
    static inline const QString kLabel = QStringLiteral("Jurusan");
    static inline const QString kHint = QStringLiteral("Pilih Jurusan");
    static inline const QString kEmptyText = QStringLiteral("Pilih jurusan Anda");
    static inline const QString kNoMajorsText = QStringLiteral("Belum ada jurusan yang tersedia.");

    explicit MajorDropdown(const QList<MajorModel>& majors, QWidget* parent = nullptr);

    // Replaces the entries; nothing is chosen afterwards.
    void setMajors(const QList<MajorModel>& majors);
    // Why the list could not be loaded, or that it holds no major, under the box with "Coba
    // Lagi"; none hides both.
    void setLoadFailure(const std::optional<QString>& sentence);
    QLabel* loadFailureLabel() const { return m_loadFailure; }
    QPushButton* retryButton() const { return m_retry; }

    std::optional<QString> selectedMajorId() const;
    // Checks that a major was chosen and shows the message under the box or clears it.
    bool validate();
    QString errorText() const { return m_errorText; }
    QComboBox* comboBox() const { return m_combo; }

    // By `major_name` in ascending character-code order (upper case before lower case).
    static QList<MajorModel> sortedByName(QList<MajorModel> majors);

Q_SIGNALS:
    void majorSelected(const QString& majorId);
    // "Coba Lagi" under the box was pressed.
    void retryRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshFromTheme();

    QLabel* m_label = nullptr;
    QComboBox* m_combo = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_loadFailure = nullptr;
    QPushButton* m_retry = nullptr;
    QString m_errorText;
};

} // namespace velora
