/*
 * Builds a one-line search box with an optional magnifier image, a frameless line edit and a clear
 * button drawn as an "x". queryChanged fires for user edits, Enter and the clear button, but not
 * for clear() or other programmatic changes, since textEdited fires only on user edits. The clear
 * button shows whenever there is text.
 */
#include "presentation/widgets/search_field.h"

#include "core/assets/asset_images.h"
#include "presentation/themes/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace velora {

namespace {

// A plain "x" in the icon colour of the theme.
QIcon closeIcon() {
    // Drawn at 48 pixels; the button shows it scaled to its 18-pixel icon size.
    QPixmap pixmap(QSize(48, 48));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = AppTheme::current().icon;
    // An invalid theme colour falls back to dark grey.
    painter.setPen(
        QPen(ink.isValid() ? ink : QColor(Qt::darkGray), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(14, 14), QPointF(34, 34));
    painter.drawLine(QPointF(34, 14), QPointF(14, 34));
    painter.end();
    return QIcon(pixmap);
}

} // namespace

SearchField::SearchField(const QString& hint, bool showMagnifier, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(8);
    if (showMagnifier) {
        auto* magnifier = new QLabel(this);
        magnifier->setPixmap(AssetImages::pixmap(QStringLiteral("assets/icons/search.png"))
                                 .scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        row->addWidget(magnifier);
    }
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(hint);
    m_edit->setAccessibleName(hint);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; }"));
    QFont font(AppTheme::current().fontFamily);
    font.setPixelSize(14);
    m_edit->setFont(font);
    row->addWidget(m_edit, 1);

    m_clear = new QToolButton(this);
    m_clear->setAutoRaise(true);
    m_clear->setIcon(closeIcon());
    m_clear->setIconSize(QSize(18, 18));
    m_clear->setText(kClearName);
    m_clear->setAccessibleName(kClearName);
    m_clear->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->hide();
    row->addWidget(m_clear);

    // textChanged also fires for programmatic changes, so the button hides after clear() too.
    connect(m_edit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });
    connect(m_edit, &QLineEdit::textEdited, this, &SearchField::queryChanged);
    // Enter searches for what the field holds, typed or not.
    connect(m_edit, &QLineEdit::returnPressed, this,
            [this] { Q_EMIT queryChanged(m_edit->text()); });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_edit->clear();
        // Clearing the edit in code emits no textEdited, so the empty query is emitted here
        // explicitly.
        Q_EMIT queryChanged(QString());
    });
}

QString SearchField::text() const {
    return m_edit->text();
}

void SearchField::clear() {
    m_edit->clear();
}

} // namespace velora
