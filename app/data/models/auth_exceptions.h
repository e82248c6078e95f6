#pragma once

#include "core/errors/service_refusal_exception.h"
#include "data/models/device_model.h"

#include <QList>
#include <exception>

namespace velora {

// The service rejected a one-time code.
class InvalidOtpException : public ServiceRefusalException {
public:
    static QString text() { return QStringLiteral("Kode OTP yang Anda masukkan salah."); }
    InvalidOtpException()
        : ServiceRefusalException(text()) {}
    QString textForm() const override { return message(); }
};

// The phone number belongs to another account.
class PhoneNumberAlreadyExistsException : public ServiceRefusalException {
public:
    static QString text() {
        return QStringLiteral("Nomor WhatsApp sudah terdaftar. Silakan gunakan nomor lain.");
    }
    PhoneNumberAlreadyExistsException()
        : ServiceRefusalException(text()) {}
    QString textForm() const override { return message(); }
};

// A sign-in refused by the two-device limit, with the devices that hold the sessions.
class DeviceLimitExceededException : public std::exception {
public:
    explicit DeviceLimitExceededException(QList<DeviceModel> devices)
        : deviceLists(std::move(devices)) {}
    const char* what() const noexcept override { return "DeviceLimitExceededException"; }

    QList<DeviceModel> deviceLists;
};

} // namespace velora
