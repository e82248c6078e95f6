#include "presentation/themes/app_fonts.h"

#include "core/assets/asset_paths.h"
#include "core/diagnostics/log_categories.h"
#include "core/ui/font_family.h"

#include <QDebug>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace velora {

namespace {
const char* const kFaceFiles[] = {
    "PlusJakartaSans-Regular.ttf",  "PlusJakartaSans-Italic.ttf",
    "PlusJakartaSans-Medium.ttf",   "PlusJakartaSans-MediumItalic.ttf",
    "PlusJakartaSans-SemiBold.ttf", "PlusJakartaSans-SemiBoldItalic.ttf",
    "PlusJakartaSans-Bold.ttf",     "PlusJakartaSans-BoldItalic.ttf",
};

bool& loaded() {
    static bool done = false;
    return done;
}
} // namespace

QString AppFonts::family() {
    return appFontFamily();
}

QString AppFonts::emojiFamily() {
    return QStringLiteral("Noto Color Emoji");
}

bool AppFonts::load() {
    if (loaded()) {
        return true;
    }
    QStringList realFamilies;
    for (const char* file : kFaceFiles) {
        const QString path =
            AssetPaths::resolve(QStringLiteral("assets/fonts/") + QLatin1String(file));
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            qCWarning(lcUi).noquote() << "Font face not loaded:" << path;
            continue;
        }
        for (const QString& name : QFontDatabase::applicationFontFamilies(id)) {
            if (!realFamilies.contains(name)) {
                realFamilies.append(name);
            }
        }
    }
    if (realFamilies.isEmpty()) {
        return false;
    }
    // The first family is the shared one ("Plus Jakarta Sans"); the others are per-weight aliases.
    // The family has no emoji ("Latihan Selesai🥳"): those come from the colour emoji font
    // the setup installs, when the machine has it.
    QStringList substitutes{realFamilies.first()};
    if (QFontDatabase::families().contains(emojiFamily())) {
        substitutes << emojiFamily();
    } else {
        qCInfo(lcUi).noquote()
            << QStringLiteral("No colour emoji font (%1); emoji show as boxes.").arg(emojiFamily());
    }
    QFont::insertSubstitutions(family(), substitutes);
    loaded() = true;
    return true;
}

} // namespace velora
