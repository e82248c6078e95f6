/*
 * Loads the application's shared library and calls its single entry with a C struct of arguments.
 * load resolves the entry and keeps the library mapped for the life of the process. run must
 * follow a successful load, because it calls the stored entry pointer directly. It builds a
 * null-terminated argv over the given byte arrays and passes the assets path and root view.
 */
#include "app_module.h"

#include "app_entry.h"

#include <QLibrary>
#include <vector>

namespace velora::engine {

bool AppModule::load(const QString& path, const QByteArray& entryPoint, QString* error) {
    QLibrary library(path);
    // The module's objects (state, caches, Qt types it registered) live until the process ends,
    // so its code stays mapped after any controller is gone.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        *error =
            QStringLiteral("cannot load the application module: %1").arg(library.errorString());
        return false;
    }
    const QByteArray symbol =
        entryPoint.isEmpty() ? QByteArray(VELORA_APP_ENTRY_SYMBOL) : entryPoint;
    m_entry = reinterpret_cast<Entry>(library.resolve(symbol.constData()));
    if (m_entry == nullptr) {
        *error = QStringLiteral("the application module has no entry \"%1\"")
                     .arg(QString::fromUtf8(symbol));
        return false;
    }
    return true;
}

int AppModule::run(const QString& assetsPath, const QByteArrayList& arguments,
                   QWidget* rootView) const {
    // Kept in a local so its bytes stay valid for the whole call to the entry.
    const QByteArray assets = assetsPath.toUtf8();
    std::vector<const char*> argv;
    // One extra slot for the terminating null: two arguments give three pointers while argc stays
    // 2.
    argv.reserve(arguments.size() + 1);
    for (const QByteArray& argument : arguments) {
        argv.push_back(argument.constData());
    }
    argv.push_back(nullptr);

    // Value-initialised, so any field not set below is zero.
    VeloraAppEntryArgs args{};
    // Filled with the size of the struct as this host was built.
    args.structSize = sizeof(VeloraAppEntryArgs);
    args.assetsPath = assets.constData();
    args.argc = static_cast<int>(arguments.size());
    args.argv = argv.data();
    args.rootView = rootView;
    return m_entry(&args);
}

} // namespace velora::engine
