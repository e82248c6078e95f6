/*
 * Shows one plain-text label along the bottom edge of the overlay parent, restyles it on each
 * show, and hides it when the countdown expires or hide is called. An event filter on the parent
 * re-places the label on resize and raises it above children added later. A new show replaces the
 * text and colour and restarts the one countdown.
 */
#include "core/ui/snack_bar_host.h"

#include "core/ui/accessible_roles.h"
#include "core/ui/app_scope.h"
#include "core/ui/font_family.h"

#include <QEvent>

namespace velora {

namespace {
// Fully opaque ARGB colour; show uses it whenever it is given an invalid colour.
const QColor kDefaultBackground(0xFF323232);
}

SnackBarHost::SnackBarHost(QWidget* overlayParent)
    : QObject(overlayParent)
    , m_parent(overlayParent) {
    m_label = new QLabel(overlayParent);
    m_label->setObjectName(QStringLiteral("snackBar"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    // Before the name: naming it already makes its accessible interface.
    setAccessibleRole(m_label, QAccessible::AlertMessage);
    m_label->setAccessibleName(QStringLiteral("snack bar"));
    // It carries no action: a press on it belongs to the control it covers.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->hide();
    // Each host starts with a timer countdown; setCountdown can swap it later.
    setCountdown(std::make_unique<TimerSnackBarCountdown>());
    overlayParent->installEventFilter(this);
}

void SnackBarHost::show(const QString& text, QColor background, int durationMs) {
    m_background = background.isValid() ? background : kDefaultBackground;
    m_label->setText(text);
    // The colour is written as #AARRGGBB so a translucent background keeps its alpha; the default
    // becomes "#ff323232".
    m_label->setStyleSheet(
        QStringLiteral("QLabel#snackBar { background: %1; color: white; padding: 14px 16px;"
                       " border-radius: 6px; font-size: 14px;"
                       " font-family: '%2'; }")
            .arg(m_background.name(QColor::HexArgb), appFontFamily()));
    place();
    m_label->show();
    m_label->raise();
    // Restarting here gives a message that arrives while another is showing its own full duration,
    // not the rest of the earlier one.
    m_countdown->start(std::chrono::milliseconds(durationMs));
    Q_EMIT shown(text, m_background);
}

void SnackBarHost::setCountdown(std::unique_ptr<SnackBarCountdown> countdown) {
    if (m_countdown) {
        // The old countdown is stopped before the move destroys it, and destroying it also drops
        // its connection to hide.
        m_countdown->stop();
    }
    m_countdown = std::move(countdown);
    connect(m_countdown.get(), &SnackBarCountdown::expired, this, &SnackBarHost::hide);
}

void SnackBarHost::hide() {
    m_countdown->stop();
    m_label->hide();
}

bool SnackBarHost::isShowing() const {
    return m_label->isVisible();
}

QString SnackBarHost::currentText() const {
    return isShowing() ? m_label->text() : QString();
}

void SnackBarHost::place() {
    if (!m_parent) {
        return;
    }
    const int margin = 16;
    // Example: a parent 400 wide and 300 tall gives width 368, and a label 50 high is placed at y
    // = 300 - 50 - 16 = 234. A parent narrower than 32 pixels clamps the width to 0.
    const int width = std::max(0, m_parent->width() - 2 * margin);
    m_label->setFixedWidth(width);
    // When heightForWidth answers zero or less, the size hint's height is used instead.
    const int height = m_label->heightForWidth(width) > 0 ? m_label->heightForWidth(width)
                                                          : m_label->sizeHint().height();
    m_label->setGeometry(margin, m_parent->height() - height - margin, width, height);
}

bool SnackBarHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_parent && event->type() == QEvent::Resize) {
        place();
    }
    // A child added later stacks above its earlier siblings, so raising the label here keeps the
    // bar visible over it.
    if (watched == m_parent && event->type() == QEvent::ChildAdded && isShowing()) {
        m_label->raise();
    }
    return QObject::eventFilter(watched, event);
}

SnackBarHost* SnackBarHost::of(const QWidget* context) {
    AppScope* scope = AppScope::of(context);
    return scope ? &scope->snackBars() : nullptr;
}

void showSnackBar(const QWidget* context, const QString& text, QColor background) {
    if (SnackBarHost* host = SnackBarHost::of(context)) {
        host->show(text, background);
    }
}

} // namespace velora
