#pragma once

#include <QString>
#include <QWidget>

namespace velora {

class ElidedLabel;

// A small icon of the assets followed by a text of at most `maxLines` lines.
class IconTextLine : public QWidget {
    Q_OBJECT
public:
    static inline const QString kRoleIcon = QStringLiteral("assets/icons/major.png");
    static inline const QString kTeamIcon = QStringLiteral("assets/icons/affiliate.png");

    IconTextLine(const QString& iconAsset, const QString& text, int maxLines,
                 QWidget* parent = nullptr);

    ElidedLabel* label() const { return m_label; }

private:
    ElidedLabel* m_label = nullptr;
};

} // namespace velora
