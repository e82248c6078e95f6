/*
 * Builds one search hit's card as a single tap target: a fixed-size cover on the left, a column
 * with the bold title and two chips, and a chevron at the right end. The cover is a network
 * picture when `coverAddress` yields an address, otherwise a name plate showing the title. Every
 * child is made transparent to mouse events, so presses reach the `TappableCard` itself. The hit
 * is kept in `m_hit`, and the cover and chips are kept in fields so callers can reach them.
 */
#include "features/search/widgets/search_hit_card.h"

#include "core/assets/storage_image_url.h"
#include "features/search/widgets/label_chip.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/drawn_icons.h"
#include "presentation/widgets/exam_name_plate.h"
#include "presentation/widgets/network_picture.h"
#include "presentation/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velora {

namespace {

// Books and exams alike keep their covers in the book thumbnails' folder; an exam may have none.
std::optional<QString> coverAddress(const SearchHit& hit) {
    // A book always gets an address, even when its thumbnail field is empty. An exam gets none
    // when its thumbnail is absent or empty, so an empty value never becomes an address.
    if (const auto* book = std::get_if<BookModel>(&hit)) {
        return storageImageUrl(book->thumbnail, kBookThumbnailFolder);
    }
    const ExamModel& exam = std::get<ExamModel>(hit);
    if (!exam.examThumbnail || exam.examThumbnail->isEmpty()) {
        return std::nullopt;
    }
    return storageImageUrl(*exam.examThumbnail, kBookThumbnailFolder);
}

constexpr int kCornerRadius = 12;

} // namespace

SearchHitCard::SearchHitCard(const SearchHit& hit, const QString& detail, QWidget* parent)
    : TappableCard(parent)
    , m_hit(hit) {
    const bool isBook = std::holds_alternative<BookModel>(hit);
    const QString& title = searchHitTitle(hit);
    setText(title);
    setAccessibleName(title);
    setCornerRadius(12);

    // Only the right edge has a margin, so the cover sits flush against the card's left, top and
    // bottom edges.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(16);
    const std::optional<QString> cover = coverAddress(hit);
    if (cover) {
        m_picture = new NetworkPicture(this);
        m_picture->setCornerRadius(kCornerRadius);
        m_picture->setAddress(cover);
        m_cover = m_picture;
    } else {
        // Nothing is missing: the exam is shown by its name, as its card shows it.
        auto* plate = new ExamNamePlate(title, kCornerRadius, /*squareBottom=*/false, this);
        plate->column()->setContentsMargins(12, 12, 12, 12);
        m_cover = plate;
    }
    // The cover gets the same fixed size whichever widget was built for it, so cards with and
    // without a picture line up.
    m_cover->setFixedSize(kPictureWidth, kPictureHeight);
    // Without this the cover would take the press, and tapping the picture would not trigger the
    // card.
    m_cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_cover);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    // The stretches above and below the title and chips centre them vertically beside the
    // 260-pixel-high cover.
    texts->addStretch(1);
    auto* titleLabel = new ThemedLabel(
        title, [](const AppTheme& theme) { return theme.bodyLarge.withWeight(QFont::Bold); }, this);
    titleLabel->setWordWrap(true);
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(titleLabel);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    m_kind = new LabelChip(isBook ? kBookKind : kExamKind, isBook ? kBookColor : kExamColor, this);
    m_detail = new LabelChip(detail, kDetailColor, this);
    chips->addWidget(m_kind);
    chips->addWidget(m_detail);
    chips->addStretch(1);
    texts->addLayout(chips);
    texts->addStretch(1);
    // A stretch factor of 1 gives the text column all the width the cover and chevron leave, so a
    // long title wraps instead of pushing the chevron out.
    row->addLayout(texts, 1);

    auto* chevron = new QLabel(this);
    // Falls back to dark gray when the theme defines no valid icon colour.
    chevron->setPixmap(DrawnIcons::arrowForward(AppTheme::current().icon.isValid()
                                                    ? AppTheme::current().icon
                                                    : QColor(Qt::darkGray))
                           .pixmap(20, 20));
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
}

} // namespace velora
