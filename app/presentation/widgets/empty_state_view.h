#pragma once

#include <QString>
#include <QWidget>

namespace velora {

// A centred "nothing here" view: a picture of the assets at a given height, a gap of 16 and a
// line of text in the theme's large body style.
class EmptyStateView : public QWidget {
    Q_OBJECT
public:
    EmptyStateView(const QString& imageAsset, int imageHeight, const QString& text,
                   QWidget* parent = nullptr);
};

} // namespace velora
