/*
 * Builds a labelled chooser of majors. It holds a label, a DropDownBox whose entries are the
 * majors sorted by name with each major id as item data, an error line, and a load-failure line
 * with a retry link. Choosing an entry restyles the box and emits majorSelected with the id, and
 * validate fills the error line while nothing is chosen. All styling lives in refreshFromTheme,
 * which runs at construction, on each index change, after validate and on palette changes; it
 * picks the border from the error state and the text colour from whether an entry is chosen.
 */
#include "features/auth/widgets/major_dropdown.h"

#include "features/auth/widgets/drop_down_box.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/field_colors.h"
#include "presentation/widgets/retry_message_view.h"
#include "presentation/widgets/text_link_button.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace velora {

namespace {
// A colour as a style-sheet value, its opacity included.
QString css(const QColor& color) {
    // Opacity goes in as QColor's 0–255 integer alpha, so an opaque colour gives rgba(r, g, b,
    // 255).
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}
} // namespace

MajorDropdown::MajorDropdown(const QList<MajorModel>& majors, QWidget* parent)
    : QWidget(parent) {
    // A fixed vertical policy keeps the widget at its hint height, so a stretching layout does not
    // pad it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 0, 5, 0);
    column->setSpacing(0);
    m_label = new QLabel(kLabel, this);
    m_label->setTextFormat(Qt::PlainText);
    column->addWidget(m_label);
    column->addSpacing(8);

    m_combo = new DropDownBox(this);
    m_combo->setObjectName(QStringLiteral("majorDropdown"));
    m_combo->setAccessibleName(kLabel);
    m_combo->setPlaceholderText(kHint);
    m_combo->setCursor(Qt::PointingHandCursor);
    // Long names are cut with an ellipsis instead of widening the form.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Together with the size-adjust policy, this sizes the box for at least 10 characters plus the
    // icon rather than for the longest name.
    m_combo->setMinimumContentsLength(10);
    m_combo->view()->setTextElideMode(Qt::ElideRight);
    // Items drawn by a styled delegate take the sheet's item rules (the text colour); the
    // default menu-like delegate draws them in the disabled-looking hint colour.
    m_combo->setItemDelegate(new QStyledItemDelegate(m_combo));
    // Entries are filled before the signal is connected, so this first reset to index -1 reaches
    // no handler.
    setMajors(majors);
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The restyle comes first so the box text switches between the hint colour and the text
        // colour. An index of -1, as after setMajors, restyles but emits nothing.
        refreshFromTheme();
        if (index >= 0) {
            Q_EMIT majorSelected(m_combo->itemData(index).toString());
        }
    });
    column->addWidget(m_combo);

    m_error = new QLabel(this);
    m_error->setTextFormat(Qt::PlainText);
    // The 16 px left indent lines the message up with the 16 px text padding inside the box.
    m_error->setContentsMargins(16, 6, 0, 0);
    m_error->hide();
    column->addWidget(m_error);

    m_loadFailure = new QLabel(this);
    m_loadFailure->setObjectName(QStringLiteral("majorLoadFailure"));
    m_loadFailure->setTextFormat(Qt::PlainText);
    m_loadFailure->setWordWrap(true);
    m_loadFailure->setContentsMargins(16, 6, 0, 0);
    m_loadFailure->hide();
    auto* failureRow = new QHBoxLayout();
    failureRow->setContentsMargins(0, 0, 0, 0);
    failureRow->addWidget(m_loadFailure, 1);
    // The retry link reuses RetryMessageView's label. It is aligned to the row's bottom so it sits
    // beside the last line of a wrapped message.
    m_retry = new TextLinkButton(RetryMessageView::kRetryLabel, this);
    m_retry->setAccessibleName(RetryMessageView::kRetryLabel);
    m_retry->hide();
    connect(m_retry, &QPushButton::clicked, this, &MajorDropdown::retryRequested);
    failureRow->addWidget(m_retry, 0, Qt::AlignBottom);
    column->addLayout(failureRow);
    // First styling, with the error line and the failure line still hidden.
    refreshFromTheme();
}

void MajorDropdown::setMajors(const QList<MajorModel>& majors) {
    m_combo->clear();
    for (const MajorModel& major : sortedByName(majors)) {
        m_combo->addItem(major.majorName, major.majorId);
    }
    // Adding to an empty combo box makes its first item current, and -1 undoes that so the
    // placeholder hint shows.
    m_combo->setCurrentIndex(-1);
}

void MajorDropdown::setLoadFailure(const std::optional<QString>& sentence) {
    // An empty sentence counts as none, so both the text and the retry link hide.
    const QString text = sentence.value_or(QString());
    m_loadFailure->setText(text);
    m_loadFailure->setAccessibleName(text);
    m_loadFailure->setVisible(!text.isEmpty());
    m_retry->setVisible(!text.isEmpty());
}

QList<MajorModel> MajorDropdown::sortedByName(QList<MajorModel> majors) {
    // stable_sort keeps majors with identical names in their given order. The comparison is by
    // UTF-16 code units, so "Zoologi" sorts before "akuntansi".
    std::stable_sort(majors.begin(), majors.end(), [](const MajorModel& a, const MajorModel& b) {
        return QString::compare(a.majorName, b.majorName, Qt::CaseSensitive) < 0;
    });
    return majors;
}

std::optional<QString> MajorDropdown::selectedMajorId() const {
    // Index -1 means the placeholder is showing and no major is chosen.
    if (m_combo->currentIndex() < 0) {
        return std::nullopt;
    }
    // Returns the id that setMajors stored as the entry's item data.
    return m_combo->currentData().toString();
}

bool MajorDropdown::validate() {
    // refreshFromTheme reads m_errorText as the error state for the border colour, so it must be
    // set before the restyle below.
    m_errorText = selectedMajorId() ? QString() : kEmptyText;
    m_error->setText(m_errorText);
    m_error->setAccessibleName(m_errorText);
    m_error->setVisible(!m_errorText.isEmpty());
    refreshFromTheme();
    return m_errorText.isEmpty();
}

void MajorDropdown::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A palette change, such as a theme switch, redoes all fonts and style sheets.
    if (event->type() == QEvent::PaletteChange) {
        refreshFromTheme();
    }
}

void MajorDropdown::refreshFromTheme() {
    const AppTheme& theme = AppTheme::current();
    m_label->setFont(theme.font(TextStyle{FieldColors::kLabel, 12, QFont::Normal}));
    m_label->setStyleSheet(QStringLiteral("color: %1;").arg(FieldColors::kLabel.name()));
    m_error->setFont(theme.font(TextStyle{FieldColors::kError, 12, QFont::Normal}));
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(FieldColors::kError.name()));
    m_loadFailure->setFont(m_error->font());
    m_loadFailure->setStyleSheet(m_error->styleSheet());
    m_combo->setFont(theme.font(theme.bodyLarge));

    // The dark theme has no border at rest. An error replaces either choice with the error colour.
    QString border = theme.isDark ? QStringLiteral("transparent") : FieldColors::kBorder.name();
    if (!m_errorText.isEmpty()) {
        border = FieldColors::kError.name();
    }
    // Drawn like the text fields: card fill, rounded box, the same borders; the hint in the
    // hint colour, a chosen name in the text colour.
    const QColor text = m_combo->currentIndex() < 0 ? theme.inputHint : theme.bodyLarge.color;
    // The arguments are %1 card fill, %2 border, %3 focus border, %4 list text, %5 selection fill
    // and %6 box text. The 40 px right padding keeps the text clear of the chevron DropDownBox
    // draws 24 px from the edge. The zero-width drop-down and arrow rules hide the platform arrow.
    m_combo->setStyleSheet(
        // A plain list under the box: the menu-like pop-up keeps an empty row for the
        // current item while none is chosen.
        QStringLiteral("QComboBox { background: %1; color: %6; border: 1px solid %2;"
                       " border-radius: 10px; padding: 16px 40px 16px 16px;"
                       " combobox-popup: 0; }"
                       "QComboBox:focus { border-color: %3; }"
                       "QComboBox::drop-down { border: none; width: 0px; }"
                       "QComboBox::down-arrow { image: none; width: 0px; }"
                       "QComboBox QAbstractItemView { background: %1; color: %4;"
                       " selection-background-color: %5; selection-color: white;"
                       " border: none; outline: none; }"
                       "QComboBox QAbstractItemView::item { color: %4; padding: 8px 16px; }"
                       "QComboBox QAbstractItemView::item:selected { background: %5;"
                       " color: white; }")
            .arg(css(theme.cardColor), border, css(FieldColors::kFocusBorder),
                 css(theme.bodyLarge.color), css(theme.primary), css(text)));
}

} // namespace velora
