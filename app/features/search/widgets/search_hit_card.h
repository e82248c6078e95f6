#pragma once

#include "presentation/providers/search_hit.h"
#include "presentation/widgets/tappable_card.h"

namespace velora {

class LabelChip;
class NetworkPicture;

// One hit of the catalogue search as a card that is one tap target: the cover (for an exam
// without one, its name on the exam card's blue), the title in bold, the kind chip and the exam
// type or book category chip, and a chevron at its end.
class SearchHitCard : public TappableCard {
    Q_OBJECT
public:
    static constexpr int kPictureWidth = 200;
    static constexpr int kPictureHeight = 260;
    static inline const QString kBookKind = QStringLiteral("Materi");
    static inline const QString kExamKind = QStringLiteral("Latihan Soal");
    static inline const QColor kBookColor = QColor(0xFF22B146);
    static inline const QColor kExamColor = QColor(0xFF366CF6);
    static inline const QColor kDetailColor = QColor(0xFFFF6E31);

    // `detail`: the exam's type, or the name of the book's category.
    SearchHitCard(const SearchHit& hit, const QString& detail, QWidget* parent = nullptr);

    const SearchHit& hit() const { return m_hit; }
    // The cover picture; null for an exam without one.
    NetworkPicture* picture() const { return m_picture; }
    // What stands in the cover's place: the picture, or the exam's name plate.
    QWidget* cover() const { return m_cover; }
    LabelChip* kindChip() const { return m_kind; }
    LabelChip* detailChip() const { return m_detail; }

private:
    SearchHit m_hit;
    NetworkPicture* m_picture = nullptr;
    QWidget* m_cover = nullptr;
    LabelChip* m_kind = nullptr;
    LabelChip* m_detail = nullptr;
};

} // namespace velora
