#pragma once

#include "data/models/auth_exceptions.h"
#include "features/profile/account_pages/account_page.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

namespace velora {

class AuthProvider;
class PhoneNumberField;
class PrimaryButton;

// "Ubah Nomor Whatsapp": the signed-in user types a new number; a code is sent to it and the
// code page checks it.
class ChangeWhatsappNumberView : public AccountPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Ubah Nomor Whatsapp");
    static inline const QString kIntro =
        QStringLiteral("Masukkan nomor WhatsApp baru Anda untuk menerima OTP");
    static inline const QString kNumberLabel = QStringLiteral("Masukan nomor baru anda");
    static inline const QString kSendLabel = QStringLiteral("Kirim OTP");
    static inline const QString kEmptyText = QStringLiteral("Nomor WhatsApp tidak boleh kosong");
    static inline const QString kFailureText = PhoneNumberAlreadyExistsException::text();

    explicit ChangeWhatsappNumberView(QWidget* parent = nullptr);

    PhoneNumberField* numberField() const { return m_number; }
    PrimaryButton* sendButton() const { return m_send; }

private:
    QCoro::Task<void> _sendOtp();

    PhoneNumberField* m_number = nullptr;
    PrimaryButton* m_send = nullptr;
};

} // namespace velora
