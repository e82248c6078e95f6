#pragma once

#include "data/models/auth_exceptions.h"
#include "features/profile/account_pages/account_page.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

class QPushButton;

namespace velora {

class AuthProvider;
class CustomInputField;
class PrimaryButton;

// "Masukan OTP": checks the code sent to the new number; success keeps the number on the
// account and closes this page and the number page below it. A code the service refuses goes
// back to the number page; after an outage the page stays, the typed code kept.
class OtpVerificationView : public AccountPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Masukan OTP");
    static inline const QString kIntroPrefix =
        QStringLiteral("Masukkan kode OTP yang dikirim ke nomor +62");
    static inline const QString kCodeLabel = QStringLiteral("Kode OTP");
    static inline const QString kCodeHint = QStringLiteral("Masukan 6 digit kode");
    static inline const QString kQuestion = QStringLiteral("Tidak menerima OTP?");
    static inline const QString kResendLabel = QStringLiteral("Kirim Ulang OTP");
    static inline const QString kVerifyLabel = QStringLiteral("Verifikasi & Simpan");
    static inline const QString kEmptyCodeText = QStringLiteral("OTP tidak boleh kosong");
    static inline const QString kResentText = QStringLiteral("OTP berhasil dikirim ulang");
    static inline const QString kResendFailurePrefix = QStringLiteral("Gagal mengirim ulang OTP: ");
    static inline const QString kInvalidCodeText = InvalidOtpException::text();
    static inline const QString kVerifyFailurePrefix = QStringLiteral("Gagal verifikasi OTP: ");
    static QColor resendColor() { return QColor(0xFF4D81E7); }

    // `number`: the national part of the new number, trimmed.
    explicit OtpVerificationView(QString number, QWidget* parent = nullptr);

    const QString& number() const { return m_numberText; }
    CustomInputField* codeField() const { return m_code; }
    QPushButton* resendButton() const { return m_resend; }
    PrimaryButton* verifyButton() const { return m_verify; }

    // "Nomor WhatsApp <number> berhasil diganti!"
    static QString changedText(const QString& number);

private:
    QCoro::Task<void> _resendOtp();
    QCoro::Task<void> _verifyOtp();
    // Closes this page and, when it is right below, the number page.
    void closeWithNumberPage();
    void closeSelf();

    QString m_numberText;
    CustomInputField* m_code = nullptr;
    QPushButton* m_resend = nullptr;
    PrimaryButton* m_verify = nullptr;
};

} // namespace velora
