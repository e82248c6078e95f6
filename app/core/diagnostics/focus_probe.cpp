/*
 * Reports keyboard focus moves for tests that run the program from outside. A probe listens to the
 * application's focusChanged and writes one line per newly focused widget through its writer.
 * installIfAsked creates at most one probe per process and parents it to the application, so it
 * lives as long as the application.
 */
#include "core/diagnostics/focus_probe.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>
#include <cstdio>

namespace velora {

FocusProbe::FocusProbe(Writer write, QObject* parent)
    : QObject(parent)
    , m_write(std::move(write)) {
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusMoved(now); });
}

void FocusProbe::installIfAsked() {
    // Set only once a probe is made, so a call while the variable is unset leaves a later call
    // free to install.
    static bool installed = false;
    if (installed || qEnvironmentVariableIsEmpty("VELORA_FOCUS_PROBE")) {
        return;
    }
    installed = true;
    new FocusProbe(
        [](const QByteArray& line) {
            std::fputs(line.constData(), stderr);
            std::fflush(stderr);
        },
        qApp);
}

QString FocusProbe::nameOf(QWidget* widget) {
    if (widget == nullptr) {
        return QStringLiteral("-");
    }
    QString name = widget->accessibleName();
    if (name.isEmpty()) {
        // The accessibility interface may give a name the widget does not set itself.
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget)) {
            name = accessible->text(QAccessible::Name);
        }
    }
    if (name.isEmpty()) {
        name = QString::fromLatin1(widget->metaObject()->className());
    }
    // One line per move, whatever the name holds.
    return name.simplified();
}

void FocusProbe::focusMoved(QWidget* now) {
    // When focus leaves every widget, the line is "velora-focus -".
    m_write("velora-focus " + nameOf(now).toUtf8() + '\n');
}

} // namespace velora
