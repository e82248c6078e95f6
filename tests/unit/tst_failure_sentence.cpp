// Failures as the sentences a student reads: never a class name, an English status text or a
// reply body.
#include "core/errors/app_exception.h"
#include "core/network/transport_failure.h"
#include "data/models/auth_exceptions.h"
#include "data/models/record_read_error.h"
#include "data/repositories/reply_texts.h"

#include <QJsonObject>
#include <QTest>
#include <memory>

using namespace velora;

// Registers the shared pointer to the std::exception base as a metatype, so one data column can
// hold rows of different exception types and `QFETCH` can hand them back by that base.
Q_DECLARE_METATYPE(std::shared_ptr<std::exception>)

class FailureSentenceTest : public QObject {
    Q_OBJECT

    static std::shared_ptr<std::exception> bad(int status) {
        // A BadResponse failure whose message comes from `badResponseMessage(status)` and whose
        // reply body carries server text with "Internal Server Error" and a stack line;
        // `sentences()` later checks that none of that body reaches the sentence.
        return std::make_shared<TransportFailure>(
            TransportFailureKind::BadResponse, badResponseMessage(status),
            ApiReply{status, QJsonObject{{"message", "Internal Server Error: stack at line 3"}}});
    }

private slots:
    void sentences_data() {
        QTest::addColumn<std::shared_ptr<std::exception>>("error");
        QTest::addColumn<QString>("sentence");
        // Each transport failure built here carries the message "raw", and the expected sentences
        // never contain it, so the sentence for these rows depends only on the kind.
        const auto of = [](TransportFailureKind kind) {
            return std::shared_ptr<std::exception>(
                std::make_shared<TransportFailure>(kind, QStringLiteral("raw")));
        };
        // 503 and 500 expect the same sentence, so server errors share one text, while 404, 403,
        // 401 and 422 each get a sentence of their own.
        const QString unavailable = "Layanan sedang bermasalah. Coba lagi beberapa saat lagi.";
        QTest::newRow("503") << bad(503) << unavailable;
        QTest::newRow("500") << bad(500) << unavailable;
        QTest::newRow("404") << bad(404) << "Data yang diminta tidak ditemukan.";
        QTest::newRow("403") << bad(403) << "Akses ditolak oleh layanan.";
        QTest::newRow("401") << bad(401) << "Sesi Anda telah berakhir. Silakan login kembali.";
        QTest::newRow("422") << bad(422) << "Permintaan ditolak oleh layanan.";
        QTest::newRow("receive timeout")
            << of(TransportFailureKind::ReceiveTimeout)
            << "Layanan tidak menjawab tepat waktu. Periksa koneksi internet Anda lalu coba lagi.";
        QTest::newRow("connection timeout")
            << of(TransportFailureKind::ConnectionTimeout)
            << "Layanan tidak menjawab tepat waktu. Periksa koneksi internet Anda lalu coba lagi.";
        QTest::newRow("connection refused")
            << of(TransportFailureKind::ConnectionError)
            << "Tidak dapat terhubung ke layanan. Periksa koneksi internet Anda lalu coba lagi.";
        // An AppException's own message is expected back word for word, unlike the other exception
        // types below.
        QTest::newRow("our own failure")
            << std::shared_ptr<std::exception>(
                   std::make_shared<AppException>(QStringLiteral("Gagal membuat submission.")))
            << "Gagal membuat submission.";
        // The record error's detail about a field's type stays hidden; the student gets only a
        // general sentence that the data could not be read.
        QTest::newRow("an unreadable reply")
            << std::shared_ptr<std::exception>(std::make_shared<RecordReadError>(
                   QStringLiteral("\"exam_duration\" harus number, bukan string")))
            << "Data dari layanan tidak dapat dibaca. Coba lagi beberapa saat lagi.";
        QTest::newRow("the device limit")
            << std::shared_ptr<std::exception>(
                   std::make_shared<DeviceLimitExceededException>(QList<DeviceModel>{}))
            << "Batas perangkat terlampaui.";
        // A type with no sentence of its own, here std::bad_alloc, falls back to the general
        // sentence.
        QTest::newRow("anything else")
            << std::shared_ptr<std::exception>(std::make_shared<std::bad_alloc>())
            << "Terjadi kesalahan. Coba lagi beberapa saat lagi.";
    }

    // A failure passed up through two layers says what failed once: the outer lead replaces
    // the inner one, and the reason stays.
    void aLeadReplacesTheInnerLead_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("inner lead") << "Gagal mengirim laporan: Layanan sedang bermasalah."
                                    << "Gagal mengirim bug report: Layanan sedang bermasalah.";
        QTest::newRow("no inner lead") << "Major ID pengguna tidak ditemukan."
                                       << "Gagal mengirim bug report: Major ID pengguna tidak "
                                          "ditemukan.";
        // "Kode: salah" keeps its prefix and only gains the outer lead, so not every text before a
        // colon counts as a lead.
        QTest::newRow("a colon without a lead") << "Kode: salah"
                                                << "Gagal mengirim bug report: Kode: salah";
    }
    void aLeadReplacesTheInnerLead() {
        QFETCH(QString, message);
        QFETCH(QString, sentence);
        // The outer lead is passed with its trailing ": ", and the expected sentences show no
        // doubled separator.
        QCOMPARE(ReplyTexts::failureSentenceAfter(QStringLiteral("Gagal mengirim bug report: "),
                                                  AppException(message)),
                 sentence);
    }

    // Besides the exact text, three negative checks guard against a class name ("Exception",
    // "Failure") or the reply body from `bad()` ("Server Error") showing through.
    void sentences() {
        QFETCH(std::shared_ptr<std::exception>, error);
        QFETCH(QString, sentence);
        const QString text = ReplyTexts::failureSentence(*error);
        QCOMPARE(text, sentence);
        QVERIFY(!text.contains("Exception"));
        QVERIFY(!text.contains("Failure"));
        QVERIFY(!text.contains("Server Error"));
    }
};

// Only text is built here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(FailureSentenceTest)
#include "tst_failure_sentence.moc"
