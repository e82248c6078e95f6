#pragma once

#include <QString>
#include <QWidget>

namespace velora {

// One block of a contributor's details: a heading above a bordered box that holds `content`.
class DetailBlock : public QWidget {
    Q_OBJECT
public:
    DetailBlock(const QString& heading, QWidget* content, QWidget* parent = nullptr);

    // A box line of an icon of the assets and a plain text.
    static QWidget* iconText(const QString& iconAsset, const QString& text);

    QString heading() const { return m_heading; }

private:
    QString m_heading;
};

} // namespace velora
