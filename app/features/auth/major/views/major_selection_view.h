#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QToolButton;

namespace velora {

class AuthProvider;
class MajorDropdown;
class PrimaryButton;
class ThemedLabel;

// The choice of the major of a signed-in, verified student whose record has none. The choice is
// stored on the service; once the books and exams of that major have loaded the tab shell opens
// (the authentication page usually gets there first from the session's change).
class MajorSelectionView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Pilih Jurusan Anda");
    static inline const QString kLine =
        QStringLiteral("Pilih jurusan Anda sesuai dengan minat Anda");
    static inline const QString kSaveLabel = QStringLiteral("Simpan");
    static inline const QString kSavingLabel = QStringLiteral("Menyimpan...");
    static inline const QString kFailurePrefix = QStringLiteral("Gagal memperbarui jurusan: ");

    explicit MajorSelectionView(QWidget* parent = nullptr);

    QToolButton* backButton() const { return m_back; }
    ThemedLabel* titleLabel() const { return m_title; }
    MajorDropdown* majorDropdown() const { return m_dropdown; }
    PrimaryButton* saveButton() const { return m_save; }
    bool isSaving() const { return m_isSaving; }
    const std::optional<QString>& selectedMajorId() const { return m_selectedMajorId; }

private:
    QCoro::Task<void> _submitMajor();
    void setSaving(bool saving);
    void goBack();
    bool isMounted() const;

    QPointer<AuthProvider> m_auth;
    QToolButton* m_back = nullptr;
    ThemedLabel* m_title = nullptr;
    MajorDropdown* m_dropdown = nullptr;
    PrimaryButton* m_save = nullptr;
    std::optional<QString> m_selectedMajorId;
    bool m_isSaving = false;
};

} // namespace velora
