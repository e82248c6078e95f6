/*
 * Base class for a Qt top-level window. Create builds a hidden TopLevelWidget at a DPI-scaled
 * place, and its events go first to the virtual HandleWindowEvent. That handler keeps the content
 * widget filling the client area, gives it the focus on activation and tears the window down on
 * close. window_ and content_ are QPointers, so they read null once their widgets are deleted
 * elsewhere.
 */
#include "host_window.h"

#include "runner_log.h"
#include "top_level_widget.h"
#include "velora_engine.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace velora {

namespace {

int Scale(int value, double scale) {
    // Truncates the product: 1280 at 144 DPI (scale 1.5) gives 1920, and 10 at scale 1.25 gives 12
    // from 12.5.
    return static_cast<int>(value * scale);
}

} // namespace

HostWindow::HostWindow() = default;

HostWindow::~HostWindow() {
    Destroy();
}

bool HostWindow::Create(const QString& title, const QPoint& origin, const QSize& size) {
    Destroy();

    QScreen* screen = QGuiApplication::screenAt(origin);
    // screenAt gives null when no screen holds the point; the primary screen then sets the scale.
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const double scale = VeloraGetMonitorDpi(screen) / 96.0;

    // The widget has no parent, so it is a top-level window, and it stays hidden here until Show.
    auto* window = new TopLevelWidget([this](QEvent* event) { return HandleWindowEvent(event); });
    window->setWindowTitle(title);
    window->move(Scale(origin.x(), scale), Scale(origin.y(), scale));
    window->resize(Scale(size.width(), scale), Scale(size.height(), scale));
    window_ = window;
    qCDebug(lcRunner) << "main window created at" << window->pos() << window->size() << "hidden";
    return OnCreate();
}

void HostWindow::Destroy() {
    OnDestroy();
    if (!window_.isNull()) {
        // Detached before deletion, so no event raised while the widget is being deleted reaches
        // the handler.
        window_->DetachHandler();
        delete window_.data();
        window_ = nullptr;
    }
}

bool HostWindow::Show() {
    if (window_.isNull()) {
        return false;
    }
    window_->show();
    qCDebug(lcRunner) << "main window shown";
    return window_->isVisible();
}

void HostWindow::SetContentWindow(QWidget* content) {
    content_ = content;
    if (window_.isNull() || content == nullptr) {
        return;
    }
    content->setParent(window_);
    content->setGeometry(ClientArea());
    content->show();
    content->setFocus();
}

QRect HostWindow::ClientArea() const {
    return window_.isNull() ? QRect() : window_->rect();
}

QWidget* HostWindow::GetHandle() const {
    return window_.data();
}

bool HostWindow::HandleWindowEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Close: {
        // The widget is inside its own event handler: it goes once the handler is done.
        TopLevelWidget* closing = window_.data();
        closing->DetachHandler();
        closing->hide();
        closing->deleteLater();
        // Cleared before Destroy, so Destroy runs OnDestroy but deletes nothing itself;
        // deleteLater owns the widget now.
        window_ = nullptr;
        Destroy();
        qCDebug(lcRunner) << "main window closed";
        if (quit_when_closed_) {
            QCoreApplication::exit(0);
        }
        return true;
    }
    case QEvent::Resize:
        if (!content_.isNull()) {
            content_->setGeometry(ClientArea());
        }
        // Returning false lets QWidget's own handling run as well.
        return false;
    case QEvent::WindowActivate:
        if (!content_.isNull()) {
            content_->setFocus();
        }
        return false;
    default:
        return false;
    }
}

} // namespace velora
