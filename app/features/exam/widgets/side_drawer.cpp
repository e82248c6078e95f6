/*
 * Shows a full-size overlay over its parent that dims the parent and holds a side panel. The panel
 * has a patterned header and the body in a vertical-only scroll area. `open` sizes the overlay and
 * panel to the parent and raises it. The parent's event filter re-places it on each resize while
 * it is shown. A press outside the panel, or Escape through `dismiss`, hides it.
 */
#include "features/exam/widgets/side_drawer.h"

#include "core/assets/asset_images.h"
#include "core/ui/escape_actions.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/themes/app_theme.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velora {

namespace {

// The drawer's header: #4361AD covered by the pattern, the title centred in white.
class DrawerHeader : public QLabel {
public:
    // A plain-text label whose height and title font come from `Look`.
    DrawerHeader(const QString& title, const SideDrawer::Look& look, QWidget* parent)
        : QLabel(title, parent) {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        setFixedHeight(look.headerHeight);
        QFont font(AppFonts::family());
        font.setPixelSize(look.titlePixelSize);
        font.setWeight(look.titleWeight);
        setFont(font);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The blue fill goes first, so transparent parts of the pattern show blue.
        painter.fillRect(rect(), QColor(0xFF4361AD));
        const QPixmap pattern = AssetImages::pixmap(QStringLiteral("assets/patterns/Star.png"));
        if (!pattern.isNull()) {
            QSizeF shown = pattern.deviceIndependentSize();
            // The pattern is scaled to cover the whole header and centred, so its overflow is cut
            // off. A 200x100 pattern in a 304x100 header becomes 304x152 and starts at y = -26.
            shown.scale(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
            painter.drawPixmap(QRectF((width() - shown.width()) / 2.0,
                                      (height() - shown.height()) / 2.0, shown.width(),
                                      shown.height()),
                               pattern, QRectF(pattern.rect()));
        }
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

SideDrawer::SideDrawer(const QString& title, QWidget* body, QWidget* parent)
    : SideDrawer(title, body, parent, Look()) {}

SideDrawer::SideDrawer(const QString& title, QWidget* body, QWidget* parent, const Look& look)
    : QWidget(parent)
    , m_edge(look.edge) {
    setAccessibleName(title);
    m_panel = new QWidget(this);
    // The panel fills its own background, so it is opaque over the dimmed ground.
    m_panel->setAutoFillBackground(true);
    QPalette palette = m_panel->palette();
    palette.setColor(QPalette::Window, AppTheme::current().scaffoldBackground);
    m_panel->setPalette(palette);
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new DrawerHeader(title, look, m_panel));
    auto* scroll = new QScrollArea(m_panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of `body`.
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    // `parent` must not be null: its resize events keep the overlay matching its size.
    parent->installEventFilter(this);
    EscapeActions::markDismissible(this);
    // The drawer starts closed.
    hide();
}

void SideDrawer::open() {
    // The geometry is set before showing, since resizes are not tracked while hidden.
    place();
    show();
    // Raising keeps the overlay above siblings added after it.
    raise();
}

void SideDrawer::close() {
    hide();
}

void SideDrawer::place() {
    if (!parentWidget()) {
        return;
    }
    setGeometry(parentWidget()->rect());
    // The panel is 304 px wide but leaves at least 56 px of dimmed ground, never going below zero.
    // A 300 px parent gives 244 px; a 40 px parent gives 0 px.
    const int panelWidth = qMin(kWidth, qMax(0, width() - 56));
    const int left = m_edge == Qt::LeftEdge ? 0 : width() - panelWidth;
    m_panel->setGeometry(left, 0, panelWidth, height());
}

bool SideDrawer::eventFilter(QObject* watched, QEvent* event) {
    // Resizes are ignored while hidden, because `open` places the drawer again.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void SideDrawer::mousePressEvent(QMouseEvent* event) {
    // A press outside the panel closes it. Every press that reaches the overlay is accepted, so
    // none falls through to the parent.
    if (!m_panel->geometry().contains(event->position().toPoint())) {
        close();
    }
    event->accept();
}

void SideDrawer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A translucent black over the whole overlay dims the parent; the opaque panel covers it on
    // its own side.
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

} // namespace velora
