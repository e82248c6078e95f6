/*
 * Holds the sentences the exam jobs show or raise, as shared static strings. Those ending in ": "
 * are prefixes that get a failure sentence appended, as the review and start failures do. The
 * others are whole sentences, such as the ones thrown when the service's reply to creating a
 * submission or a session holds none.
 */
#pragma once

#include <QString>

namespace velora {

// The sentences the exam state and its jobs show or raise; `ExamProvider` exposes them under
// its own name for the pages.
struct ExamTexts {
    static inline const QString kSubmissionsFailedText =
        QStringLiteral("Gagal memuat riwayat pengerjaan: ");
    static inline const QString kSessionsFailedText = QStringLiteral("Gagal memuat data sesi: ");
    static inline const QString kExamsFailedText = QStringLiteral("Gagal memuat latihan: ");
    static inline const QString kStartFailedText = QStringLiteral("Gagal memproses sesi ujian: ");
    // Thrown as an `AppException` by `ExamTry::createNewSession` when the submission reply is
    // empty.
    static inline const QString kSubmissionNotCreatedText =
        QStringLiteral("Gagal membuat submission.");
    // Thrown the same way when the session reply is empty.
    static inline const QString kSessionNotCreatedText =
        QStringLiteral("Gagal membuat sesi ujian.");
    static inline const QString kNoSignedInUserText =
        QStringLiteral("Tidak ada pengguna yang sedang masuk.");
    static inline const QString kFinishFailedText = QStringLiteral("Gagal menyelesaikan ujian: ");
    static inline const QString kNoActiveSessionText =
        QStringLiteral("Tidak ada sesi aktif untuk difinalisasi.");
    static inline const QString kHistoryFailedText = QStringLiteral("Gagal memuat riwayat ujian: ");
    static inline const QString kAnswersNotSentText = QStringLiteral(
        "Jawaban Anda belum terkirim. Periksa koneksi internet Anda lalu coba lagi.");
    static inline const QString kNoQuestionsText =
        QStringLiteral("Latihan ini belum memiliki soal.");
    static inline const QString kDeleteFailedText = QStringLiteral("Gagal menghapus riwayat: ");
};

} // namespace velora
