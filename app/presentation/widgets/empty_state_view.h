#pragma once

#include <QString>
#include <QWidget>

namespace velora {

// A centred "nothing here" view: a picture of the assets at a given height, a gap of 16 and a
// line of text in the theme's large body style.
class EmptyStateView : public QWidget {
    Q_OBJECT
public:
    // The "nothing here" picture most pages show, at its usual height.
    static inline const QString kNoDataPicture = QStringLiteral("assets/images/no_data.png");
    static constexpr int kNoDataPictureHeight = 150;

    EmptyStateView(const QString& imageAsset, int imageHeight, const QString& text,
                   QWidget* parent = nullptr);

    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace velora
