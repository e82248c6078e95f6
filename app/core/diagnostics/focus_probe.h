#pragma once

#include <QByteArray>
#include <QObject>
#include <functional>

class QWidget;

namespace velora {

// For tests that drive the real program from outside: with VELORA_FOCUS_PROBE set, every move
// of the keyboard focus prints "velora-focus <accessible name>" on the standard error, so a
// test can walk the focus order by name instead of clicking at screen positions. Only the
// name is written, never a field's text.
class FocusProbe : public QObject {
    Q_OBJECT
public:
    using Writer = std::function<void(const QByteArray& line)>;

    // Watches the application's focus and hands each line (with its newline) to `write`.
    explicit FocusProbe(Writer write, QObject* parent = nullptr);

    // Installs a probe writing to the standard error when the variable is set.
    static void installIfAsked();

    // The name assistive technology reads for the widget; its class name when it has none.
    static QString nameOf(QWidget* widget);

private:
    void focusMoved(QWidget* now);

    Writer m_write;
};

} // namespace velora
