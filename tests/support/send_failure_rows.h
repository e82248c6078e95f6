#pragma once

#include "data/repositories/reply_texts.h"
#include "support/fault_proxy.h"

#include <QTest>

namespace velora::test {

// The faults of a code request, with the code screens' own refusal text or the outage text.
inline void addSendFailureRows(const QString& refusalText) {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("text");
    QTest::newRow("refused by the service (4xx)") << "422" << refusalText;
    QTest::newRow("service failure 500") << "500" << ReplyTexts::kServerUnreachableText;
    QTest::newRow("service unavailable 503") << "503" << ReplyTexts::kServerUnreachableText;
    QTest::newRow("connection dropped") << "drop" << ReplyTexts::kServerUnreachableText;
    QTest::newRow("connection refused") << "refuse" << ReplyTexts::kServerUnreachableText;
}

// Faults where the service did not refuse anything, with the sentence each failure reads as.
inline void addOutageRows() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("sentence");
    const QString troubled =
        QStringLiteral("Layanan sedang bermasalah. Coba lagi beberapa saat lagi.");
    const QString unreachable = QStringLiteral(
        "Tidak dapat terhubung ke layanan. Periksa koneksi internet Anda lalu coba lagi.");
    QTest::newRow("service failure 500") << "500" << troubled;
    QTest::newRow("service unavailable 503") << "503" << troubled;
    QTest::newRow("connection dropped") << "drop" << unreachable;
    QTest::newRow("connection refused") << "refuse" << unreachable;
}

// Makes the proxy fail `method path` the way `fault` names.
inline void injectSendFailure(FaultProxy& proxy, const QString& fault, const QByteArray& method,
                              const QString& path) {
    if (fault == QLatin1String("drop")) {
        proxy.add(FaultRule::dropReply(method, path));
    } else if (fault == QLatin1String("refuse")) {
        proxy.setRefusing(true);
    } else {
        proxy.add(FaultRule::answer(method, path, fault.toInt(),
                                    R"({"message":"Ditolak oleh layanan"})"));
    }
}

} // namespace velora::test
