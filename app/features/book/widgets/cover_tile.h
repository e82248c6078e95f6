#pragma once

#include <QAbstractButton>

namespace velora {

class BookCoverImage;
class ElidedLabel;

// The tile of the book grids: a stored picture 130 high across the tile above a centred name of
// at most two lines; 160 wide unless a grid gives it its cell. Pressing it runs `onTapped`.
class CoverTile : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 160;
    static constexpr int kPictureHeight = 130;

    CoverTile(const QString& imageName, const QString& name, QWidget* parent = nullptr);

    BookCoverImage* picture() const { return m_picture; }
    ElidedLabel* nameLabel() const { return m_name; }

    QSize sizeHint() const override;

protected:
    virtual void onTapped() = 0;
    void paintEvent(QPaintEvent* event) override;

private:
    BookCoverImage* m_picture = nullptr;
    ElidedLabel* m_name = nullptr;
};

} // namespace velora
