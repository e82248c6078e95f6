/*
 * Builds the bibliography bottom sheet: a painted header with the handle, the title and the star
 * pattern over blue, above a scroll area listing each entry. Each entry is its own HtmlView with
 * justified text. show creates a sheet from the given list and hands it to the navigator found
 * from context. The sheet asks for a share of its window's height and paints its background with
 * rounded top corners only.
 */
#include "features/book/book_content/widgets/my_bottom_sheet.h"

#include "core/assets/asset_images.h"
#include "core/async/fire_and_forget.h"
#include "core/ui/navigator.h"
#include "presentation/themes/app_theme.h"
#include "presentation/themes/reading_text_style.h"
#include "presentation/widgets/html/html_view.h"
#include "presentation/widgets/pattern_app_bar.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velora {

namespace {

constexpr int kRadius = 16;
const QColor kHeaderColor(0xFF4361AD);

// The style function ignores the element, so every element of an entry is justified and nothing
// else is added.
HtmlStyleMap justified(const HtmlElement&) {
    return {{QStringLiteral("text-align"), QStringLiteral("justify")}};
}

// The sheet's header: the blue under the star pattern with the handle and the title.
class SheetHeader : public QWidget {
public:
    explicit SheetHeader(QWidget* parent)
        : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 10, 16, 14);
        column->setSpacing(10);
        auto* handle = new QWidget(this);
        handle->setFixedSize(100, 3);
        handle->setStyleSheet(QStringLiteral("background: white; border-radius: 1px;"));
        column->addWidget(handle, 0, Qt::AlignHCenter);
        auto* title = new QLabel(MyBottomSheet::kTitle, this);
        title->setTextFormat(Qt::PlainText);
        const AppTheme& theme = AppTheme::current();
        title->setFont(theme.font(theme.displaySmall));
        title->setStyleSheet(QStringLiteral("color: white;"));
        column->addWidget(title, 0, Qt::AlignHCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The rounded rect reaches kRadius below the widget, so its lower corners fall outside and
        // only the top corners are round.
        shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, kRadius), kRadius, kRadius);
        painter.setClipPath(shape);
        painter.fillRect(rect(), kHeaderColor);
        const QPixmap pattern = AssetImages::pixmap(PatternAppBar::kPatternAsset);
        if (!pattern.isNull()) {
            // KeepAspectRatioByExpanding makes the pattern cover the whole header. Centred, its
            // overflow lies outside the widget, and the clip rounds the top corners over it too.
            QRect target(QPoint(), pattern.size().scaled(size(), Qt::KeepAspectRatioByExpanding));
            target.moveCenter(rect().center());
            painter.drawPixmap(target, pattern);
        }
    }
};

} // namespace

MyBottomSheet::MyBottomSheet(QList<BibliographyModel> bibliographies, QWidget* parent)
    : QWidget(parent)
    , m_bibliographies(std::move(bibliographies)) {
    setObjectName(QStringLiteral("bibliographySheet"));
    setAccessibleName(kTitle);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SheetHeader(this));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    auto* items = new QVBoxLayout(list);
    items->setContentsMargins(16, 16, 16, 0);
    items->setSpacing(16);
    const AppTheme& theme = AppTheme::current();
    // Every entry shares one base style at the theme's bodyLarge size.
    const HtmlBaseStyle base = readingTextStyle(theme, theme.bodyLarge.size);
    for (const BibliographyModel& entry : m_bibliographies) {
        auto* view = new HtmlView(list);
        view->setBaseStyle(base);
        view->setStyleFunction(&justified);
        view->setHtml(entry.contentValue);
        items->addWidget(view);
        m_entries.append(view);
    }
    items->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
}

void MyBottomSheet::show(QWidget* context, const QList<BibliographyModel>& bibliographies) {
    if (Navigator* navigator = Navigator::of(context)) {
        // With no navigator found from context, no sheet is made.
        fireAndForget(navigator->showBottomSheet(new MyBottomSheet(bibliographies)));
    }
}

QSize MyBottomSheet::sizeHint() const {
    // Before the sheet sits in a window, window() is the sheet itself and 600 is used as the
    // height. The hint's height is that height times kHeightShare; its width is the layout's own.
    const int screenHeight = window() != this ? window()->height() : 600;
    return {QWidget::sizeHint().width(), static_cast<int>(screenHeight * kHeightShare)};
}

void MyBottomSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Same trick as the header: the lower corners lie below the widget, so the background stays
    // square at the bottom.
    shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, kRadius), kRadius, kRadius);
    painter.fillPath(shape, AppTheme::current().scaffoldBackground);
}

} // namespace velora
