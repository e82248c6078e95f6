/*
 * create checks the host's project, makes sure a widget application exists, loads the module from
 * a path resolved against the program folder, builds view and engine, then runs the module's
 * entry. Any failure logs a warning and yields null. The controller owns the engine and deletes
 * the view on destruction, watching it through a QPointer in case the host deleted it first.
 */
#include "view_controller.h"

#include "application_host.h"
#include "engine.h"
#include "engine_log.h"
#include "engine_view.h"

#include <QCoreApplication>
#include <QDir>

namespace velora::engine {

namespace {

QString pathText(const VeloraPathChar* path) {
    if (path == nullptr) {
        return {};
    }
#if defined(_WIN32)
    // On Windows VeloraPathChar is wchar_t holding UTF-16.
    return QString::fromWCharArray(path);
#else
    return QString::fromUtf8(path);
#endif
}

// Relative project paths belong to the program's folder, wherever it was started from.
QString programRelative(const QString& path) {
    if (path.isEmpty() || QDir::isAbsolutePath(path)) {
        return path;
    }
    // With the program in /opt/app/bin, "mods/app.so" becomes /opt/app/bin/mods/app.so; cleanPath
    // also folds "..".
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(path));
}

bool checkProject(const VeloraEngineProject& project, int width, int height) {
    // A host built against a shorter struct passes a smaller struct_size, and reading the later
    // fields would go past what it supplied.
    if (project.struct_size < sizeof(VeloraEngineProject)) {
        qCWarning(lcEngine) << "the project description is from an older interface";
        return false;
    }
    if (project.module_path == nullptr || project.module_path[0] == 0) {
        qCWarning(lcEngine) << "the project names no application module";
        return false;
    }
    // entry_argc 0 with a null entry_argv is accepted.
    if (project.entry_argc < 0 || (project.entry_argc > 0 && project.entry_argv == nullptr)) {
        qCWarning(lcEngine) << "the entry-point arguments are malformed";
        return false;
    }
    // Only the default of each start option is implemented; anything else is refused rather
    // than silently run differently.
    if (project.render_option != 0 || project.thread_option != 0) {
        qCWarning(lcEngine) << "unsupported start options" << project.render_option
                            << project.thread_option;
        return false;
    }
    if (width < 0 || height < 0) {
        qCWarning(lcEngine) << "negative view size" << width << height;
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<ViewController> ViewController::create(int width, int height,
                                                       const VeloraEngineProject& project) {
    if (!checkProject(project, width, height) || !ApplicationHost::ensureWidgetApplication()) {
        return nullptr;
    }

    QByteArrayList arguments;
    for (int i = 0; i < project.entry_argc; ++i) {
        const char* argument = project.entry_argv[i];
        // Null entries in argv become empty arguments instead of failing the start.
        arguments.append(QByteArray(argument != nullptr ? argument : ""));
    }
    // Null becomes empty, which selects the module's default entry.
    const QByteArray entryPoint(project.entry_point != nullptr ? project.entry_point : "");

    AppModule module;
    QString error;
    if (!module.load(programRelative(pathText(project.module_path)), entryPoint, &error)) {
        qCWarning(lcEngine).noquote() << error;
        return nullptr;
    }

    auto* view = new EngineView(QSize(width, height));
    auto engine = std::make_unique<Engine>(module, view);
    const int started = module.run(programRelative(pathText(project.assets_path)), arguments, view);
    if (started != 0) {
        qCWarning(lcEngine) << "the application module stopped its start-up with" << started;
        // The engine's unique_ptr is released on return as well, after the view is gone.
        delete view;
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<ViewController>(new ViewController(std::move(engine), view));
}

ViewController::ViewController(std::unique_ptr<Engine> engine, EngineView* view)
    : m_engine(std::move(engine))
    , m_view(view) {}

ViewController::~ViewController() {
    // A null QPointer makes this a no-op when the host already deleted the view. m_engine is
    // destroyed after this body runs, so by then the engine's own pointer to the view is null.
    delete m_view.data();
}

void ViewController::forceRedraw() {
    if (!m_view.isNull()) {
        m_view->requestFrame();
    }
}

} // namespace velora::engine
