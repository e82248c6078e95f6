#pragma once

#include "presentation/widgets/themed_label.h"

namespace velora {

// A page body that is one centred text: an error or "nothing found".
class CentredMessage : public ThemedLabel {
    Q_OBJECT
public:
    explicit CentredMessage(const QString& text, QWidget* parent = nullptr);
};

} // namespace velora
