// The focus probe lets a test outside the program walk the focus order by name: each move
// prints the name assistive technology reads, never what a field holds.
#include "core/diagnostics/focus_probe.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace velora;

// Each data row moves focus once, from the Email field to one target widget, and expects exactly
// one probe line for that move. The ternary chain in the test picks the widget by the row's key.
class FocusProbeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachMovePrintsTheNewFocusByName_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("line");
        // The expected line holds the whole written chunk, trailing newline included. The first
        // row has a field whose text is "rahasia123", yet only its accessible name may show.
        QTest::newRow("field: its accessible name, not its text")
            << "password" << QByteArray("velora-focus Password\n");
        // The button has no accessible name set, so the expected name is its caption "Lewati".
        QTest::newRow("button: the name read from its text")
            << "button" << QByteArray("velora-focus Lewati\n");
        QTest::newRow("no name: the class, on one line")
            << "plain" << QByteArray("velora-focus QLineEdit\n");
        QTest::newRow("a name over two lines stays on one")
            << "twoLines" << QByteArray("velora-focus Kode OTP\n");
    }
    void eachMovePrintsTheNewFocusByName() {
        QFETCH(QString, target);
        QFETCH(QByteArray, line);

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* start = new QLineEdit(&window);
        start->setAccessibleName(QStringLiteral("Email"));
        auto* password = new QLineEdit(QStringLiteral("rahasia123"), &window);
        password->setAccessibleName(QStringLiteral("Password"));
        auto* button = new QPushButton(QStringLiteral("Lewati"), &window);
        auto* plain = new QLineEdit(QStringLiteral("isi"), &window);
        auto* twoLines = new QLineEdit(&window);
        twoLines->setAccessibleName(QStringLiteral("Kode\nOTP"));
        for (QWidget* widget : {static_cast<QWidget*>(start), static_cast<QWidget*>(password),
                                static_cast<QWidget*>(button), static_cast<QWidget*>(plain),
                                static_cast<QWidget*>(twoLines)}) {
            layout->addWidget(widget);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus is placed on the start field before the probe exists, so this move is never
        // recorded. QTRY waits because focus arrives through the event loop.
        start->setFocus();
        QTRY_VERIFY(start->hasFocus());

        QByteArrayList lines;
        // The probe hands each written chunk to this callback, so lines holds the output exactly
        // as written.
        FocusProbe probe([&lines](const QByteArray& written) { lines.append(written); });
        QWidget* next = target == "password" ? static_cast<QWidget*>(password)
                        : target == "button" ? static_cast<QWidget*>(button)
                        : target == "plain"  ? static_cast<QWidget*>(plain)
                                             : static_cast<QWidget*>(twoLines);
        // The tab focus reason makes this look like a keyboard move through the focus order.
        next->setFocus(Qt::TabFocusReason);
        // The check polls until lines equals the single expected line. An extra or different line
        // keeps it from matching.
        QTRY_COMPARE(lines, QByteArrayList{line});
        // Neither field's text, "rahasia123" nor "isi", may appear anywhere in the output.
        QVERIFY(!lines.join().contains("rahasia123"));
        QVERIFY(!lines.join().contains("isi"));
    }
};

QTEST_MAIN(FocusProbeTest)
#include "tst_focus_probe.moc"
