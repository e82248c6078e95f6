// A stand-in application module for the engine and host tests: it records how it was started
// on the view (dynamic properties), shows one screen that counts its paints, and stops its
// start-up when asked to with "--fail".

#include "app_entry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

namespace {

class FakeScreen : public QLabel {
public:
    explicit FakeScreen(QWidget* parent)
        : QLabel(QStringLiteral("fake screen"), parent) {
        setObjectName(QStringLiteral("fake_screen"));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        setProperty("paints", property("paints").toInt() + 1);
        QLabel::paintEvent(event);
    }
};

int start(const VeloraAppEntryArgs* args, const char* entryName) {
    auto* view = static_cast<QWidget*>(args->rootView);
    QStringList arguments;
    bool fail = false;
    for (int i = 0; i < args->argc; ++i) {
        arguments.append(QString::fromUtf8(args->argv[i]));
        fail = fail || qstrcmp(args->argv[i], "--fail") == 0;
    }
    view->setProperty("fakeEntry", QString::fromLatin1(entryName));
    view->setProperty("fakeStarts", view->property("fakeStarts").toInt() + 1);
    view->setProperty("fakeAssetsPath", QString::fromUtf8(args->assetsPath));
    view->setProperty("fakeArguments", arguments);
    view->setProperty("fakeArgvEndsWithNull", args->argv[args->argc] == nullptr);
    // For tests that run a whole host program around the module.
    for (int i = 0; i < args->argc; ++i) {
        std::printf("fake module argument: %s\n", args->argv[i]);
    }
    std::fflush(stdout);
    if (fail) {
        return 7;
    }
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new FakeScreen(view));
    auto* input = new QLineEdit(view);
    input->setObjectName(QStringLiteral("fake_input"));
    layout->addWidget(input);
    return 0;
}

} // namespace

extern "C" VELORA_APP_EXPORT int velora_app_main(const VeloraAppEntryArgs* args) {
    return start(args, "default");
}

extern "C" VELORA_APP_EXPORT int fake_app_alternative_main(const VeloraAppEntryArgs* args) {
    return start(args, "alternative");
}
