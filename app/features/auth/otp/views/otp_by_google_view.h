#pragma once

#include "data/models/auth_exceptions.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

class QToolButton;

namespace velora {

class AuthProvider;
class OtpStepsForm;
class ThemedLabel;

// The verification page of an account that is not verified yet: the student gives a WhatsApp
// number, receives a one-time code there and types it back; the session then signs in with the
// sign-up's e-mail and password and the authentication page moves on by itself.
class OtpByGoogleView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNumberTitle = QStringLiteral("Verifikasi Nomor WhatsApp");
    static inline const QString kCodeTitle = QStringLiteral("Masukkan Kode OTP");
    static inline const QString kNumberLine =
        QStringLiteral("Masukkan nomor WhatsApp Anda yang aktif untuk menerima kode verifikasi.");
    static inline const QString kCodeLinePrefix =
        QStringLiteral("Kode verifikasi telah dikirimkan melalui WhatsApp ke nomor ");
    static inline const QString kNumberLabel = QStringLiteral("No. Whatsapp");
    static inline const QString kEmptyNumberText =
        QStringLiteral("Nomor WhatsApp tidak boleh kosong");
    static inline const QString kEmptyCodeText = QStringLiteral("Kode OTP tidak boleh kosong");
    static inline const QString kSendLabel = QStringLiteral("Kirim OTP");
    static inline const QString kSendingLabel = QStringLiteral("Mengirim...");
    static inline const QString kVerifyLabel = QStringLiteral("Verifikasi");
    static inline const QString kVerifyingLabel = QStringLiteral("Memverifikasi...");
    static inline const QString kSentPrefix = QStringLiteral("OTP dikirim ke ");
    static inline const QString kNoUserText = QStringLiteral("Error: User tidak ditemukan.");
    static inline const QString kInvalidSessionText =
        QStringLiteral("Error: Sesi pengguna tidak valid.");
    static inline const QString kNumberTakenText = PhoneNumberAlreadyExistsException::text();
    static inline const QString kSendFailedText =
        QStringLiteral("Nomor anda sudah terdaftar. Silahkan gunakan nomor lain.");
    static inline const QString kWrongCodeText = InvalidOtpException::text();
    static inline const QString kVerifyFailedText =
        QStringLiteral("Verifikasi atau login otomatis gagal.");

    explicit OtpByGoogleView(QWidget* parent = nullptr);

    OtpStepsForm* steps() const { return m_steps; }
    QToolButton* backButton() const { return m_back; }
    ThemedLabel* titleLabel() const { return m_title; }
    ThemedLabel* lineLabel() const { return m_line; }
    bool isBusy() const { return m_isBusy; }

private:
    QCoro::Task<void> _sendOtp(bool checkNumber);
    QCoro::Task<void> _verifyOtp();
    void goBack();
    void setBusy(bool busy);
    // Marks the page busy for a request and gives the signed-in student's uuid. Without one
    // it tells `noUserText`, frees the page and gives an empty uuid.
    QString beginRequest(const QString& noUserText);
    void refresh();
    bool isMounted() const;

    QPointer<AuthProvider> m_auth;
    QToolButton* m_back = nullptr;
    ThemedLabel* m_title = nullptr;
    ThemedLabel* m_line = nullptr;
    OtpStepsForm* m_steps = nullptr;
    bool m_isBusy = false;
};

} // namespace velora
