#pragma once

#include "presentation/widgets/inverted_clipper.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace velora {

// A blue header band covered with a pattern picture, its lower edge cut by `InvertedClipper`.
// Children are laid out inside it as in any widget.
class ClippedHeader : public QWidget {
    Q_OBJECT
public:
    explicit ClippedHeader(QWidget* parent = nullptr);
    ClippedHeader(const QString& patternAsset, const QColor& background, QWidget* parent = nullptr);

    QString patternAsset() const { return m_patternAsset; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_patternAsset;
    QColor m_background;
};

} // namespace velora
