#pragma once

#include <QString>
#include <QWidget>

namespace velora {

// Shows a picture of the assets scaled to fit its area (aspect kept), centred.
class AssetImageView : public QWidget {
    Q_OBJECT
public:
    explicit AssetImageView(const QString& assetName = {}, QWidget* parent = nullptr);

    void setAssetName(const QString& assetName);
    QString assetName() const { return m_assetName; }
    // The height the picture is shown at; the width follows from its aspect.
    void setImageHeight(int height);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_assetName;
};

} // namespace velora
