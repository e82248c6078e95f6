/*
 * Seals the store's file with DPAPI for the current Windows user. Each result is copied out of the
 * system-allocated buffer, which is then freed.
 */
#ifdef _WIN32

#include "platform/secure_store_dpapi.h"

// clang-format off
#include <windows.h>
#include <dpapi.h>
// clang-format on

namespace velora {

namespace {

// Encrypts or decrypts for the current Windows user; the key never leaves the system.
QByteArray protect(const QByteArray& plain) {
    DATA_BLOB in{static_cast<DWORD>(plain.size()),
                 reinterpret_cast<BYTE*>(const_cast<char*>(plain.constData()))};
    DATA_BLOB out{};
    // With UI forbidden the call fails instead of showing a prompt, and the failure carries
    // GetLastError's code.
    if (!CryptProtectData(&in, L"velora", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &out)) {
        throw SecureStoreError("CryptProtectData failed: " + std::to_string(GetLastError()));
    }
    // out.pbData is allocated by the system and is released with LocalFree once copied.
    QByteArray sealed(reinterpret_cast<const char*>(out.pbData), static_cast<int>(out.cbData));
    LocalFree(out.pbData);
    return sealed;
}

QByteArray unprotect(const QByteArray& sealed) {
    DATA_BLOB in{static_cast<DWORD>(sealed.size()),
                 reinterpret_cast<BYTE*>(const_cast<char*>(sealed.constData()))};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &out)) {
        throw SecureStoreError("CryptUnprotectData failed: " + std::to_string(GetLastError()));
    }
    QByteArray plain(reinterpret_cast<const char*>(out.pbData), static_cast<int>(out.cbData));
    // The decrypted buffer is wiped before LocalFree so the freed memory keeps no plain text; the
    // returned QByteArray still holds a copy.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return plain;
}

} // namespace

QByteArray DpapiFileSecureStore::seal(const QByteArray& plain) const {
    return protect(plain);
}

QByteArray DpapiFileSecureStore::unseal(const QByteArray& sealed) const {
    return unprotect(sealed);
}

} // namespace velora

#endif
